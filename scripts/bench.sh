#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Construit et lance les mesures de performance : ./scripts/bench.sh [tours] [filtre]
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
. "$racine/scripts/commun.sh"
# shellcheck disable=SC2086
installer_paquets $PAQUETS_CONSTRUCTION $PAQUETS_EXECUTION
cmake -S "$racine" -B "$racine/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DMALVIDO_TESTS=OFF -DMALVIDO_BENCH=ON >/dev/null
cmake --build "$racine/build-bench" --target malvido_bench
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
exec "$racine/build-bench/bench/malvido_bench" "$@"
