# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by jouer.sh and tester.sh: installs the Debian packages that are
# missing, then configures and builds in build/.

# Packages needed to build and run Malvido, then those the tests use.
PAQUETS_CONSTRUCTION="cmake ninja-build g++ qt6-base-dev qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev libgtest-dev libgmock-dev libcsv-dev"
PAQUETS_EXECUTION="qt6-qpa-plugins qt6-translations-l10n libqt6multimedia6 libqt6sql6-sqlite libqt6charts6 gstreamer1.0-plugins-good gstreamer1.0-plugins-bad timgm6mb-soundfont fonts-dejavu-core"
PAQUETS_TESTS="clang-format poppler-utils xvfb openbox xdotool x11-utils libxcb1-dev"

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
