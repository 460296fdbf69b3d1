#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# sous-openbox.sh PROGRAMME [ARGUMENTS...]: runs a test program on a virtual
# X screen (Xvfb, 1280x1024) managed by openbox, then stops both. Exit code
# 77 (test skipped) when Xvfb, openbox or xdotool is missing or Xvfb cannot
# start here; otherwise the program's own exit code.
set -u
for outil in Xvfb openbox xdotool; do
    if ! command -v "$outil" >/dev/null 2>&1; then
        echo "$outil est absent : test ignoré"
        exit 77
    fi
done
dossier=$(mktemp -d)
xvfb=""
wm=""
finir() {
    [ -n "$wm" ] && kill "$wm" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    [ -n "$wm" ] && wait "$wm" 2>/dev/null
    [ -n "$xvfb" ] && wait "$xvfb" 2>/dev/null
    rm -rf "$dossier"
}
trap finir EXIT
# Xvfb picks a free display and writes its number when it accepts
# connections; the read waits for that (or for Xvfb's end).
mkfifo "$dossier/affichage"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$dossier/affichage" >"$dossier/xvfb.log" 2>&1 &
xvfb=$!
numero=""
read -r numero <"$dossier/affichage" || true
if [ -z "$numero" ]; then
    echo "Xvfb ne démarre pas ici : test ignoré"
    cat "$dossier/xvfb.log"
    exit 77
fi
DISPLAY=":$numero"
export DISPLAY
openbox --sm-disable >"$dossier/openbox.log" 2>&1 &
wm=$!
# The program itself waits for openbox to manage the screen.
QT_QPA_PLATFORM=xcb "$@"
code=$?
[ $code -ne 0 ] && cat "$dossier/openbox.log"
exit $code
