#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Construit Malvido avec ses tests (et le programme de mesures, pour qu'il
# reste compilable) et passe tous les tests (sans écran).
set -euo pipefail
racine="$(cd "$(dirname "$0")" && pwd)"
. "$racine/scripts/commun.sh"
# shellcheck disable=SC2086
installer_paquets $PAQUETS_CONSTRUCTION $PAQUETS_EXECUTION $PAQUETS_TESTS
installer_node "$racine"
# MALVIDO_WERROR=ON (set by CI): a warning in the product code fails the build.
construire "$racine" -DMALVIDO_TESTS=ON -DMALVIDO_BENCH=ON -DMALVIDO_WERROR="${MALVIDO_WERROR:-OFF}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "$racine/build"
ctest --output-on-failure -j "$(nproc)" "$@"
