#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Construit les cibles libFuzzer avec clang et lance chacune un temps donné :
#   ./scripts/fuzz.sh [secondes par cible] [cible...]
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
. "$racine/scripts/commun.sh"
# shellcheck disable=SC2086
installer_paquets $PAQUETS_CONSTRUCTION $PAQUETS_EXECUTION clang libclang-rt-14-dev
duree="${1:-60}"
shift || true
build="$racine/build-fuzz"
CC=clang CXX=clang++ cmake -S "$racine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DMALVIDO_FUZZ=ON -DMALVIDO_TESTS=OFF >/dev/null
cibles=("$@")
if [ ${#cibles[@]} -eq 0 ]; then
    mapfile -t cibles < <(cd "$racine/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//')
fi
cmake --build "$build" --target "${cibles[@]}"
export QT_QPA_PLATFORM=offscreen
for c in "${cibles[@]}"; do
    corpus="$build/corpus/$c"
    mkdir -p "$corpus"
    [ -d "$racine/fuzz/seeds/$c" ] && cp -n "$racine/fuzz/seeds/$c"/* "$corpus/" 2>/dev/null || true
    echo "== $c : $duree s"
    "$build/fuzz/$c" -max_total_time="$duree" -print_final_stats=1 "$corpus" 2>&1 |
        grep -E 'stat::number_of_executed_units|stat::peak_rss|ERROR|SUMMARY|Done' || true
done
