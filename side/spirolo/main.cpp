// SPDX-License-Identifier: GPL-3.0-or-later
// Spirolo: the spiral of the main menu's first bonus spot.
#include "Spirolo.h"
#include "Traductions.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    chargerTraductionsQt(app);
    QApplication::setApplicationName(QStringLiteral("Spirolo"));
    Spirolo fenetre;
    // Full screen; the geometry also holds where no window manager does it.
    if (const QScreen *ecran = QGuiApplication::primaryScreen())
        fenetre.setGeometry(ecran->geometry());
    fenetre.showFullScreen();
    return app.exec();
}
