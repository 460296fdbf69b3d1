#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Essai du paquet Debian sur la machine où il tourne (en root, ou par sudo) :
#   1. construit le paquet (scripts/paquet.sh) et le vérifie (lintian,
#      appstreamcli, desktop-file-validate) ;
#   2. l'installe avec apt-get install --no-install-recommends ;
#   3. lance le jeu et l'éditeur sous Xvfb et vérifie que leur fenêtre
#      apparaît (une capture d'écran chacun), lance les programmes bonus ;
#   4. le désinstalle (purge, puis les dépendances qu'il a amenées) et vérifie
#      que rien de lui ne reste hors du dossier de données de l'utilisateur.
# Les captures et le rapport sont écrits dans build-paquet/essai/.
set -euo pipefail
racine="$(cd "$(dirname "$0")/.." && pwd)"
. "$racine/scripts/commun.sh"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

installer_paquets lintian appstream desktop-file-utils xvfb xauth x11-utils imagemagick

"$racine/scripts/paquet.sh"
deb="$(ls "$racine"/build-paquet/malvido_*.deb | head -1)"
essai="$racine/build-paquet/essai"
rm -rf "$essai"
mkdir -p "$essai"

echo "== Vérifications du paquet"
# lintian : aucune erreur admise ; les avertissements sont listés.
lintian --tag-display-limit 0 "$deb" | tee "$essai/lintian.txt" || true
if grep -q '^E:' "$essai/lintian.txt"; then
    echo "ÉCHEC : lintian signale des erreurs" >&2
    exit 1
fi
extrait="$essai/contenu"
dpkg-deb -x "$deb" "$extrait"
appstreamcli validate --no-net "$extrait"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$extrait"/usr/share/applications/*.desktop
if grep -rIl 'example\.\(org\|com\|net\)' "$extrait" >/dev/null; then
    echo "ÉCHEC : une adresse d'exemple reste dans le paquet :" >&2
    grep -rIl 'example\.\(org\|com\|net\)' "$extrait" >&2
    exit 1
fi
dpkg-deb -f "$deb" Depends | tee "$essai/depends.txt"

# Ce qui existe avant l'installation, pour vérifier qu'il n'en reste rien.
instantane() {
    find /usr /etc /opt -xdev 2>/dev/null | grep -v -e '^/etc/ld.so.cache$' \
        -e '^/usr/share/applications/mimeinfo.cache$' -e '^/usr/share/icons/hicolor/icon-theme.cache$' |
        sort
}
instantane >"$essai/avant.txt"
paquets() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }
paquets >"$essai/paquets-avant.txt"

echo "== Installation sans les paquets recommandés"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$deb"

maison="$(mktemp -d)"
export HOME="$maison" XDG_DATA_HOME="$maison/.local/share" XDG_RUNTIME_DIR="$maison/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

echo "== Version"
MalvidoJeu --version | tee "$essai/version.txt"
MalvidoEdit --version | tee -a "$essai/version.txt"

# Lance un programme sous un Xvfb de 1024x768, attend que sa fenêtre
# apparaisse sous le titre attendu, fait une capture, puis le ferme.
essayer_fenetre() {
    local programme="$1" titre="$2" capture="$3"
    xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
        "$1" & pid=$!
        for _ in $(seq 1 100); do
            if xwininfo -root -tree | grep -qF -- "\"$2"; then
                sleep 1
                import -window root "$3"
                kill "$pid"; wait "$pid" 2>/dev/null || true
                exit 0
            fi
            kill -0 "$pid" 2>/dev/null || { echo "le programme s est arrêté" >&2; exit 1; }
            sleep 0.2
        done
        echo "aucune fenêtre" >&2; kill "$pid"; exit 1
    ' _ "$programme" "$titre" "$capture"
}

echo "== Fenêtres"
essayer_fenetre MalvidoJeu "MALVIDO" "$essai/MalvidoJeu.png"
echo "MalvidoJeu : fenêtre ouverte, capture $essai/MalvidoJeu.png"
essayer_fenetre MalvidoEdit "Editeur de QCM" "$essai/MalvidoEdit.png"
echo "MalvidoEdit : fenêtre ouverte, capture $essai/MalvidoEdit.png"
for bonus in Spirolo Vortexa; do
    essayer_fenetre "/usr/libexec/malvido/$bonus" "$bonus" "$essai/$bonus.png"
    echo "$bonus : fenêtre ouverte, capture $essai/$bonus.png"
done
[ -d "$XDG_DATA_HOME/malvido" ] && echo "Dossier de l'utilisateur : $XDG_DATA_HOME/malvido"

echo "== Désinstallation"
# Malvido, puis exactement les paquets que son installation a amenés (et pas
# ceux qu'apt-get autoremove trouverait d'autre sur la machine).
paquets >"$essai/paquets-pendant.txt"
amenes=$(comm -13 "$essai/paquets-avant.txt" "$essai/paquets-pendant.txt" | tr '\n' ' ')
echo "Paquets amenés par l'installation : $amenes"
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get purge -y -qq $amenes
instantane >"$essai/apres.txt"
if ! diff "$essai/avant.txt" "$essai/apres.txt" >"$essai/reste.txt"; then
    echo "ÉCHEC : des fichiers restent après la désinstallation :" >&2
    cat "$essai/reste.txt" >&2
    exit 1
fi
rm -rf "$maison"
echo "Essai du paquet réussi : rien ne reste hors du dossier de l'utilisateur."
