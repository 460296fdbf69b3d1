// SPDX-License-Identifier: GPL-3.0-or-later
// Vortexa: the tunnel of the main menu's second bonus spot.
#include "Traductions.h"
#include "Vortexa.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    chargerTraductionsQt(app);
    QApplication::setApplicationName(QStringLiteral("Vortexa"));
    Vortexa fenetre;
    // Full screen; the geometry also holds where no window manager does it.
    if (const QScreen *ecran = QGuiApplication::primaryScreen())
        fenetre.setGeometry(ecran->geometry());
    fenetre.showFullScreen();
    return app.exec();
}
