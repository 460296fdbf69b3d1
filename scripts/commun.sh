# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by jouer.sh and tester.sh: installs the Debian packages that are
# missing, then configures and builds in build/.

# Packages needed to build and run Malvido, then those the tests use.
PAQUETS_CONSTRUCTION="cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev libgtest-dev libgmock-dev libcsv-dev qt6-httpserver-dev qt6-websockets-dev libqrencode-dev libevdev-dev libudev-dev qt6-speech-dev qt6-declarative-dev"
PAQUETS_EXECUTION="qt6-qpa-plugins qt6-translations-l10n libqt6multimedia6 libqt6sql6-sqlite libqt6charts6 gstreamer1.0-plugins-good gstreamer1.0-plugins-bad timgm6mb-soundfont fonts-dejavu-core libqt6texttospeech6 qt6-speech-speechd-plugin"
PAQUETS_TESTS="clang-format poppler-utils xvfb openbox xdotool x11-utils libxcb1-dev chromium espeak-ng speech-dispatcher speech-dispatcher-espeak-ng sox"

installer_paquets() {
    local manquants=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            manquants+=("$p")
    done
    [ ${#manquants[@]} -eq 0 ] && return 0
    echo "Installation des paquets manquants : ${manquants[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}"
}

construire() {
    local racine="$1"
    shift
    cmake -S "$racine" -B "$racine/build" -G Ninja "$@" >/dev/null
    cmake --build "$racine/build"
}

# The browser and third-party reader checks run under Node (tests/node):
# Node and npm from Debian when the machine has none, then the locked
# packages of tests/node.
installer_node() {
    local racine="$1"
    if ! command -v npm >/dev/null 2>&1; then
        installer_paquets nodejs npm
    fi
    if [ ! -d "$racine/tests/node/node_modules" ] ||
        [ "$racine/tests/node/package-lock.json" -nt "$racine/tests/node/node_modules" ]; then
        (cd "$racine/tests/node" && npm ci --no-audit --no-fund --loglevel=error) &&
            touch "$racine/tests/node/node_modules"
    fi
}
