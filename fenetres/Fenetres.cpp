// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fenetres.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace fenetres
{

QString nomTableau(const char *nom, int i)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(nom)).arg(i);
}

namespace
{

// Watches an owner window: activated while greyed (the window manager gave
// it the focus on a click), it passes the activation on to the visible,
// enabled window kept above it. A greyed window takes no key, so without
// this the keys (Escape, Return) would go nowhere.
class RenvoiActivation : public QObject
{
  public:
    explicit RenvoiActivation(QWidget *proprietaire) : QObject(proprietaire)
    {
        setObjectName(QStringLiteral("RenvoiActivation"));
        proprietaire->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        auto *proprietaire = static_cast<QWidget *>(parent());
        if (objet == proprietaire && event->type() == QEvent::WindowActivate &&
            !proprietaire->isEnabled())
            QTimer::singleShot(0, this, [proprietaire] {
                if (QWidget *dessus = fenetreAuDessus(proprietaire))
                    dessus->activateWindow();
            });
        return QObject::eventFilter(objet, event);
    }

  private:
    // The enabled window above a greyed one, through a chain of greyed
    // ones (the editor, the transfer window, its destination chooser).
    static QWidget *fenetreAuDessus(QWidget *proprietaire, int profondeur = 0)
    {
        if (proprietaire->isEnabled() || !proprietaire->windowHandle() || profondeur > 8)
            return nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != proprietaire && w->isVisible() && w->windowHandle() &&
                w->windowHandle()->transientParent() == proprietaire->windowHandle()) {
                if (w->isEnabled())
                    return w;
                if (QWidget *dessus = fenetreAuDessus(w, profondeur + 1))
                    return dessus;
            }
        return nullptr;
    }
};

// Presses a window's cancel button on Escape.
class Echap : public QObject
{
  public:
    Echap(QWidget *fenetre, QAbstractButton *annuler) : QObject(fenetre), annuler_(annuler)
    {
        fenetre->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject *objet, QEvent *event) override
    {
        if (objet == parent() && event->type() == QEvent::KeyPress) {
            const auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Escape && k->modifiers() == Qt::NoModifier && annuler_ &&
                annuler_->isEnabled() && static_cast<QWidget *>(parent())->isEnabled()) {
                annuler_->click();
                return true;
            }
        }
        return QObject::eventFilter(objet, event);
    }

  private:
    QPointer<QAbstractButton> annuler_;
};

} // namespace

void fermerParEchap(QWidget *fenetre, QAbstractButton *annuler)
{
    new Echap(fenetre, annuler);
}

void garderAuDessus(QWidget *fenetre, QWidget *proprietaire)
{
    QWidget *dessous = proprietaire->window();
    if (!dessous->findChild<RenvoiActivation *>(QStringLiteral("RenvoiActivation"),
                                                Qt::FindDirectChildrenOnly))
        new RenvoiActivation(dessous);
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
