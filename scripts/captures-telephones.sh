#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Photographie le panneau « Rejoindre avec un téléphone » du vrai MalvidoJeu
# sous Xvfb et openbox, dans un espace réseau isolé qui a une adresse de
# réseau local (192.168.1.20), sans rien changer au réseau de la machine :
#   sudo ./scripts/captures-telephones.sh LARGEUR HAUTEUR SORTIE.png [DOSSIER_PROGRAMME]
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
largeur="$1" hauteur="$2" sortie="$(realpath -m "$3")"
programme="${4:-$racine/build/Malvido}"
dossier="$(mktemp -d)"
trap 'rm -rf "$dossier"' EXIT
cp -r "$programme"/. "$dossier"/
printf '[General]\ntelephones=1\n' > "$dossier/MalvidoJeu.ini"
# Where the menu puts "3 joueurs" and the first name box on these two screens.
if [ "$largeur" -ge 1280 ]; then trois="251 285" nom="120 357"; else trois="244 232" nom="180 304"; fi
cat > "$dossier/capture.sh" <<FIN
set -e
openbox & sleep 1
cd "$dossier"
QT_MEDIA_BACKEND=gstreamer ./MalvidoJeu >/dev/null 2>&1 &
sleep 5
xdotool key Escape; sleep 1   # the tips window
xdotool mousemove $trois click 1; sleep 0.5   # 3 joueurs
xdotool mousemove $nom click 1
xdotool type --delay 60 Anne; xdotool key Tab
xdotool type --delay 60 Bruno; xdotool key Tab
xdotool type --delay 60 Clara; sleep 0.3
xdotool key alt+t; sleep 2
import -window root "$sortie"
FIN
unshare -n bash -c "ip link set lo up
ip link add veth0 type veth peer name veth1
ip addr add 192.168.1.20/24 dev veth0
ip link set veth0 up; ip link set veth1 up
xvfb-run -a -s '-screen 0 ${largeur}x${hauteur}x24' bash '$dossier/capture.sh'"
echo "$sortie"
