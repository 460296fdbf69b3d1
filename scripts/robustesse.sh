#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Les épreuves de robustesse, à la demande :
#   ./scripts/robustesse.sh longues          fichiers hostiles de toutes les longueurs, coupures
#                                            à chaque octet de chaque écriture, des millions
#                                            d'événements au hasard par mode (MALVIDO_LONG=1)
#   ./scripts/robustesse.sh asan [ctest...]  toute la suite construite avec AddressSanitizer et
#                                            UndefinedBehaviorSanitizer, dans build-asan
#   ./scripts/robustesse.sh fuzz [secondes]  chaque cible libFuzzer pendant ce temps (120 s)
#   ./scripts/robustesse.sh tout             les trois
# Les chiffres de chaque épreuve sont les lignes « [robustesse] ».
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
. "$racine/scripts/commun.sh"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

longues() {
    # shellcheck disable=SC2086
    installer_paquets $PAQUETS_CONSTRUCTION $PAQUETS_EXECUTION
    local build="$racine/build"
    cmake -S "$racine" -B "$build" -G Ninja -DMALVIDO_TESTS=ON >/dev/null
    cmake --build "$build" --target tests_robustness robustesse_operation
    local journal="$build/robustesse-longue.log"
    echo "== épreuves longues (journal complet : $journal)"
    local code=0
    MALVIDO_LONG=1 "$build/tests/tests_robustness" >"$journal" 2>&1 || code=$?
    grep -E '^\[robustesse\]|^\[  (PASSED|FAILED)' "$journal" || true
    return $code
}

asan() {
    # shellcheck disable=SC2086
    installer_paquets $PAQUETS_CONSTRUCTION $PAQUETS_EXECUTION $PAQUETS_TESTS
    local build="$racine/build-asan"
    cmake -S "$racine" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DMALVIDO_TESTS=ON -DMALVIDO_SANITIZE=ON >/dev/null
    cmake --build "$build"
    echo "== toute la suite sous AddressSanitizer et UndefinedBehaviorSanitizer"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
    (cd "$build" && ctest --output-on-failure -j "$(nproc)" "$@")
}

fuzz() {
    "$racine/scripts/fuzz.sh" "${1:-120}"
}

case "${1:-longues}" in
longues) longues ;;
asan) shift; asan "$@" ;;
fuzz) shift; fuzz "${1:-120}" ;;
tout)
    longues
    asan
    fuzz 120
    ;;
*)
    sed -n '2,10p' "$0"
    exit 1
    ;;
esac
