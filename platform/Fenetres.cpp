// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fenetres.h"

#include <QWidget>
#include <QWindow>

namespace fenetres
{

QString nomTableau(const char *nom, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(nom)).arg(i);
}

void garderAuDessus(QWidget *fenetre, QWidget *proprietaire)
{
    QWidget *dessous = proprietaire->window();
    // Changing the flags of a shown window hides it: a window already shown
    // was given its relation before.
    if (fenetre->windowType() != Qt::Dialog && !fenetre->isVisible())
        fenetre->setWindowFlags((fenetre->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    fenetre->winId();
    dessous->winId();
    if (QWindow *w = fenetre->windowHandle())
        w->setTransientParent(dessous->windowHandle());
}

void centrerSur(QWidget *fenetre, QWidget *proprietaire)
{
    fenetre->adjustSize();
    const QRect zone = proprietaire->window()->frameGeometry();
    fenetre->move(zone.center() - QPoint(fenetre->width() / 2, fenetre->height() / 2));
}

} // namespace fenetres
