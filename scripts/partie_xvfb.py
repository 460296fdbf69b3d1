#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the game as a family would, under Xvfb with openbox and a French
# keyboard, and takes screenshots: menu and tips, options, a three-player
# game with ten-letter names, the results screen; then, with a timed answer,
# a help box held open mid-answer (the answer must still be taken), the
# window closed with Alt+F4 (it asks, Space does not answer, Return keeps
# the game), Caps Lock on (the players' keys still count), then left.
#
#   xvfb-run -a -s "-screen 0 1024x768x24 -noreset" dbus-run-session -- \
#       /usr/bin/python3 scripts/partie_xvfb.py build/Malvido captures/
import os, re, shutil, struct, subprocess, sys, tempfile, time

import pyatspi

SOURCE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/Malvido")
CAPTURES = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else "captures")
os.makedirs(CAPTURES, exist_ok=True)
ECRAN = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
TAILLE = next(l.split()[1] for l in ECRAN.splitlines() if "dimensions:" in l)
defauts = []


def verifier(condition, quoi):
    print(("ok      " if condition else "DEFAUT  ") + quoi, flush=True)
    if not condition:
        defauts.append(quoi)


def sh(*args):
    return subprocess.run(list(args), capture_output=True, text=True).stdout


def touche(*k):
    sh("xdotool", "key", "--delay", "60", *k)
    time.sleep(0.4)


def taper(texte):
    sh("xdotool", "type", "--delay", "60", texte)
    time.sleep(0.3)


def capture(nom):
    chemin = os.path.join(CAPTURES, f"{TAILLE}-{nom}.png")
    sh("import", "-window", "root", chemin)
    print("capture " + chemin, flush=True)


def reglages(chemin, mode_delai, delai, sans_conseil):
    r = bytearray(180)
    struct.pack_into("<hh", r, 18, -1, -1)  # no sounds, no music
    r[22] = mode_delai
    for k in range(6):
        r[23 + 10 * k : 33 + 10 * k] = b" " * 10
    r[89:97] = b" " * 8
    r[99:165] = b"Bonne soiree en famille !".ljust(66)
    struct.pack_into("<h", r, 165, delai)
    r[167:179] = b"BASE.MVQ".ljust(12)
    r[179] = sans_conseil
    open(chemin, "wb").write(bytes(r))


def appli():
    bureau = pyatspi.Registry.getDesktop(0)
    for i in range(bureau.childCount):
        a = bureau.getChildAtIndex(i)
        if a is not None and a.name == "MalvidoJeu":
            return a
    return None


def tous(noeud, profondeur=0):
    if noeud is None or profondeur > 30:
        return
    yield noeud
    for i in range(noeud.childCount):
        try:
            yield from tous(noeud.getChildAtIndex(i), profondeur + 1)
        except Exception:
            pass


def chercher(role=None, nom=None, contient=None):
    out = []
    for n in tous(appli()):
        try:
            if role and n.getRoleName() != role:
                continue
            if nom is not None and n.name != nom:
                continue
            if contient is not None and contient not in (n.name or ""):
                continue
            if not n.getState().contains(pyatspi.STATE_SHOWING):
                continue
            out.append(n)
        except Exception:
            pass
    return out


def attendre(f, delai=20.0):
    fin = time.time() + delai
    while time.time() < fin:
        try:
            v = f()
            if v:
                return v
        except Exception:
            pass
        time.sleep(0.2)
    return None


def clic(n):
    e = n.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    sh("xdotool", "mousemove", str(e.x + min(10, e.width // 2)), str(e.y + e.height // 2), "click", "1")
    time.sleep(0.4)


def fenetres(nom):
    return [w for w in sh("xdotool", "search", "--onlyvisible", "--name", nom).split() if w]


def texte_focalise():
    for n in tous(appli()):
        try:
            if n.getState().contains(pyatspi.STATE_FOCUSED) and n.getRoleName() == "text":
                return n
        except Exception:
            pass
    return None


def lancer(dossier):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb")
    return subprocess.Popen([os.path.join(dossier, "MalvidoJeu")], env=env)


def preparer():
    d = tempfile.mkdtemp(prefix="malvido-partie-")
    dossier = os.path.join(d, "Malvido")
    shutil.copytree(SOURCE, dossier, symlinks=True,
                    ignore=shutil.ignore_patterns("options.prm", "BASE.TMP", "MalvidoJeu.ini"))
    return dossier


def noms_trois_joueurs():
    clic(attendre(lambda: chercher("radio button", "3 joueurs")[0]))
    boites = sorted(chercher("text"), key=lambda n: (n.queryComponent().getExtents(0).y))
    boites = [b for b in boites if b.queryComponent().getExtents(0).width > 150][:3]
    for b, nom in zip(boites, ["MAXIMILIEN", "GWENDOLINE", "MARIE-ANNE"]):
        clic(b)
        touche("ctrl+a")
        taper(nom)


# ---- setting up the desktop
sh("setxkbmap", "fr")
wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
time.sleep(1.0)
if re.search(r"Num Lock:\s+off", sh("xset", "q")):
    touche("Num_Lock")
print("Verr Num : " + ("allumé" if re.search(r"Num Lock:\s+on", sh("xset", "q")) else "éteint"))

# ---- 1. no time limit: tips, menu, options, a whole game and its ranking
dossier = preparer()
reglages(os.path.join(dossier, "options.prm"), 0, 60, 0)
jeu = lancer(dossier)
verifier(attendre(lambda: fenetres("Malvido Info")) is not None, "la fenêtre des conseils s'ouvre")
time.sleep(1.5)
capture("1-conseils")
clic(attendre(lambda: chercher("push button", "OK")[0]))
time.sleep(0.8)
taper("zoe")
boite = attendre(lambda: chercher("text"))
premiere = sorted(chercher("text"), key=lambda n: n.queryComponent().getExtents(0).y)
nom = [b for b in premiere if b.queryComponent().getExtents(0).width > 150]
verifier(bool(nom) and nom[0].queryText().getText(0, -1) == "zoe",
         "après OK des conseils, le nom se tape dans la première case")
capture("2-menu")

touche("alt+o")
verifier(attendre(lambda: fenetres("Options de Malvido")) is not None, "les options s'ouvrent")
time.sleep(1.0)
capture("3-options")
wid = fenetres("Options de Malvido")[0]
geo = sh("xdotool", "getwindowgeometry", wid)
print(geo.strip())
touche("alt+r")
verifier(attendre(lambda: not fenetres("Options de Malvido"), 5) is not None, "Retour au Menu principal ferme les options")

noms_trois_joueurs()
clic(attendre(lambda: chercher("radio button", "Personnalisé :")[0]))  # 10 questions
capture("4-menu-trois-joueurs")
touche("alt+d")
verifier(attendre(lambda: chercher("alert")) is not None, "la règle s'affiche")
time.sleep(0.8)
capture("5-regle")
touche("Return")
time.sleep(0.8)
for q in range(10):
    touche("space")
    # every player answers as soon as the answers are typed: the question
    # ends when all three have answered
    attendre(lambda: chercher("label", contient="ESPACE") == [], 5)
    for essai in range(60):
        sh("xdotool", "key", "ampersand", "o", "KP_1")
        time.sleep(0.25)
        if chercher("label", contient="ESPACE"):
            break
    if q == 2:
        capture("6-partie-trois-joueurs")
touche("space")
verifier(attendre(lambda: fenetres("^Classement des joueurs")) is not None,
         "l'écran des résultats s'affiche")
time.sleep(0.8)
capture("7-resultats")
verifier(bool(chercher("push button", "Rejouer")), "l'écran des résultats propose Rejouer")
touche("Return")  # "Menu principal", the default
verifier(attendre(lambda: fenetres("^MALVIDO$")) is not None, "le menu revient après les résultats")
time.sleep(1.0)
capture("8-menu-apres-partie")
jeu.terminate()
jeu.wait(10)

# ---- 2. a timed answer: a help box held open, then Alt+F4
dossier = preparer()
reglages(os.path.join(dossier, "options.prm"), 1, 200, 1)  # 30 steps of 200 ms: 6 s to answer
jeu = lancer(dossier)
attendre(lambda: fenetres("^MALVIDO$"))
time.sleep(1.0)
noms_trois_joueurs()
touche("alt+d")
attendre(lambda: chercher("alert"))
touche("Return")
time.sleep(0.5)
touche("space")
# the answers are typed; the answer phase opens after the third
attendre(lambda: len([l for l in chercher("label") if l.name and l.name.startswith("Réponse")]) >= 0, 1)
time.sleep(0.5)
debut = time.time()
# wait for the jingle: typing at 167 ms a character takes a while
def reponses_tapees():
    return chercher("push button", "Touches")
attendre(reponses_tapees)
# the answer phase: the explanation is not there yet and "*" can appear;
# wait until the typing is over (the question label stops growing)
precedent, stable = None, 0
while stable < 6 and time.time() - debut < 120:
    textes = sorted((l.name or "") for l in chercher("label"))
    stable = stable + 1 if textes == precedent else 0
    precedent = textes
    time.sleep(0.3)
time.sleep(1.0)  # one second into the six seconds of the answer phase
touche("alt+t")
verifier(attendre(lambda: chercher("alert"), 5) is not None, "la boîte des touches s'ouvre en pleine réponse")
capture("9-touches-en-pleine-reponse")
time.sleep(9.0)  # longer than the whole answer time
touche("Return")
time.sleep(0.5)
taper("i")
verifier(bool(chercher("label", "*")), "après 9 s de boîte, la réponse de GWENDOLINE est encore prise (*)")
verifier(not chercher("label", contient="passer à la question suivante"),
         "le temps de réponse n'a pas été mangé par la boîte")
capture("10-reponse-apres-la-boite")

touche("alt+F4")
verifier(attendre(lambda: fenetres("^Abandon"), 5) is not None, "Alt+F4 demande l'abandon")
capture("11-abandon")
# The keys a player presses out of habit never answer it: "Annuler" is
# the default, Space and the players' keys are ignored.
touche("space")
touche("ampersand")
time.sleep(0.5)
verifier(bool(fenetres("^Abandon")), "ESPACE et les touches des joueurs ne répondent pas à l'abandon")
touche("Return")
time.sleep(0.8)
verifier(not fenetres("^Abandon") and bool(fenetres("Fenêtre de jeu de MALVIDO")),
         "Entrée : Annuler, choisi d'avance ; la partie continue")
# Caps Lock on: the players' keys still count (read by their place).
touche("Caps_Lock")
attendre(lambda: chercher("label", contient="ESPACE"), 20)
touche("space")
time.sleep(0.5)
for essai in range(60):
    sh("xdotool", "key", "ampersand", "o")
    time.sleep(0.25)
    if len(chercher("label", "*")) >= 2:
        break
verifier(len(chercher("label", "*")) >= 2, "Verr Maj allumé : les joueurs 1 et 2 répondent")
touche("Caps_Lock")
touche("alt+F4")
attendre(lambda: fenetres("^Abandon"), 5)
clic(attendre(lambda: chercher("push button", "OK")[0], 5))
verifier(attendre(lambda: fenetres("^MALVIDO$"), 10) is not None, "OK : le menu revient")
verifier(jeu.poll() is None, "le programme tourne toujours")
time.sleep(1.0)
capture("12-menu-apres-abandon")
jeu.terminate()
jeu.wait(10)
wm.terminate()
print("DEFAUTS : " + (", ".join(defauts) if defauts else "aucun"))
sys.exit(1 if defauts else 0)
