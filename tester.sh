#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Construit Malvido avec ses tests et les passe tous (sans écran).
set -euo pipefail
racine="$(cd "$(dirname "$0")" && pwd)"
. "$racine/scripts/commun.sh"
# shellcheck disable=SC2086
installer_paquets $PAQUETS_CONSTRUCTION $PAQUETS_EXECUTION $PAQUETS_TESTS
construire "$racine" -DMALVIDO_TESTS=ON
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "$racine/build"
ctest --output-on-failure -j "$(nproc)" "$@"
