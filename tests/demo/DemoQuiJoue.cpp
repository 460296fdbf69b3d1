// SPDX-License-Identifier: GPL-3.0-or-later
// "Qui joue avec quoi ?" with scripted devices pressing, for looking at the
// window under a real window manager (not a test of the suite):
//   demo_quijoue [CAPTURE.png]
// shows the window, plays a few claims and presses through pipes, holds
// some buttons down, saves the window's picture to CAPTURE.png when given,
// prints "pret" and stays open until closed.
#include "ContexteJeu.h"
#include "Factices.h"
#include "Fakes.h"
#include "FormQuiJoue.h"
#include "GestionManettes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace factices;
using namespace manettes;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString capture = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir dossier;
    FakePlatform fake;
    ContexteJeu ctx(fake.platform(), dossier.path());
    const char *noms[3] = {"ALICE", "BRUNO", "CHLOE"};
    for (int p = 0; p < 3; ++p)
        ctx.parametres.Joueurs[size_t(p)].Nom = QString::fromLatin1(noms[p]);

    DossierLeds leds;
    Tube tubeBuzz, tubePad;
    auto m = std::make_unique<MoniteurFactice>();
    m->presents.push_back(buzz(tubeBuzz, leds));
    InfoPeripherique pad = manette(tubePad, QStringLiteral("usb-0000:00:14.0-3/input0"));
    pad.nom = QStringLiteral("USB Gamepad");
    m->presents.push_back(pad);
    VirtualTimers horloge;
    GestionManettes gestion(ctx.entrees, horloge, std::move(m), leds.racine());
    gestion.demarrer();

    FormQuiJoue form(ctx, gestion);
    form.show();

    // The script: one step every 150 ms.
    std::vector<std::function<void()>> pas = {
        [&] { tubeBuzz.presser({codeBuzz(0, Couleur::Bleu)}); }, // ALICE: handset 1
        [&] { tubePad.presser({BTN_SOUTH}); },                   // BRUNO: the gamepad
        [&] { tubePad.presser({BTN_WEST}); },                    // its answer 1
        [&] { tubePad.presser({BTN_NORTH}); },                   // answer 2
        [&] { tubePad.presser({BTN_EAST}); },                    // answer 3
        [&] { tubePad.presser({BTN_START}); },                   // space
        [&] { // CHLOE: the keyboard, with one of her keys
            QKeyEvent e(QEvent::KeyPress, Qt::Key_4, Qt::KeypadModifier, QStringLiteral("4"));
            QApplication::sendEvent(&form, &e);
        },
        // Held down, shown live: ALICE's green and yellow, a gamepad
        // button, a key of BRUNO's and one of CHLOE's.
        [&] {
            tubeBuzz.ecrire({appui(codeBuzz(0, Couleur::Vert)), syn()});
        },
        [&] {
            tubeBuzz.ecrire({appui(codeBuzz(0, Couleur::Jaune)), syn()});
        },
        [&] {
            tubePad.ecrire({appui(BTN_NORTH), syn()});
        },
        [&] {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier, QStringLiteral("o"));
            QApplication::sendEvent(&form, &e);
        },
        [&] {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_2, Qt::KeypadModifier, QStringLiteral("2"));
            QApplication::sendEvent(&form, &e);
        },
        [&] {
            if (!capture.isEmpty())
                form.grab().save(capture);
            std::puts("pret");
            std::fflush(stdout);
        },
    };
    size_t i = 0;
    QTimer t;
    QObject::connect(&t, &QTimer::timeout, [&] {
        if (i == pas.size()) {
            t.stop();
            return;
        }
        pas[i++]();
        if (qEnvironmentVariableIsSet("DEMO_TRACE"))
            std::printf("%zu: %s | %s | %s (courant %d)\n", i,
                        qPrintable(gestion.source(0).enTexte()),
                        qPrintable(gestion.source(1).enTexte()),
                        qPrintable(gestion.source(2).enTexte()), form.courant());
    });
    t.start(150);
    QObject::connect(&form, &QDialog::finished, &app, &QApplication::quit);
    return app.exec();
}
