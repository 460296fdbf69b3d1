#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Construit Malvido puis lance le jeu sur la base de questions livrée.
set -euo pipefail
racine="$(cd "$(dirname "$0")" && pwd)"
. "$racine/scripts/commun.sh"
# shellcheck disable=SC2086
installer_paquets $PAQUETS_CONSTRUCTION $PAQUETS_EXECUTION
construire "$racine" -DMALVIDO_TESTS=OFF
exec "$racine/build/Malvido/MalvidoJeu" "$@"
