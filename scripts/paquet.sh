#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Construit le paquet Debian de Malvido : ./scripts/paquet.sh
# Le paquet, malvido_<version>_<architecture>.deb, est écrit dans
# build-paquet/ ; l'installer avec : sudo apt-get install ./build-paquet/malvido_*.deb
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
. "$racine/scripts/commun.sh"
# shellcheck disable=SC2086
installer_paquets $PAQUETS_CONSTRUCTION $PAQUETS_EXECUTION dpkg-dev file
# Toujours un dossier neuf : les fichiers créés en jouant sur place
# (réglages, scores, questions modifiées) ne doivent pas entrer dans le paquet.
sortie="$racine/build-paquet"
rm -rf "$sortie"
lanceur=()
command -v ccache >/dev/null && lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$racine" -B "$sortie" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMALVIDO_TESTS=OFF "${lanceur[@]}" >/dev/null
cmake --build "$sortie" --parallel "$(nproc)"
(cd "$sortie" && cpack)
ls -l "$sortie"/malvido_*.deb
