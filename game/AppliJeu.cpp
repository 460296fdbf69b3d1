// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppliJeu.h"

#include "ConfigJeu.h"
#include "FormJEU.h"
#include "FormMAIN.h"
#include "FormQuiJoue.h"
#include "GestionManettes.h"
#include "Timers.h"

#include <QLabel>
#include <QTimer>

// The context is only referenced, never owned: it must outlive this object, and the lambdas stored
// in it capture this.
AppliJeu::AppliJeu(ContexteJeu &contexte) : ctx_(contexte) {}

AppliJeu::~AppliJeu()
{
    // The context outlives this object and its quiJoue lambda captures this, so the lambda is
    // emptied before the window goes.
    ctx_.quiJoue = nullptr;
    // quiJoue_ is a QPointer that becomes null once the window closed itself (WA_DeleteOnClose),
    // so this delete then does nothing.
    delete quiJoue_;
}

void AppliJeu::remplacer(QWidget *next)
{
    if (current_) {
        current_->hide();
        // The swap may be requested from inside the old window's own callback, so the old window
        // is only hidden here and destroyed once control returns to the event loop.
        current_->deleteLater();
    }
    current_ = next;
}

void AppliJeu::afficherMenu()
{
    // Each window is given the callback that builds the other, so menu and game keep alternating
    // through remplacer.
    auto *menu = new FormMAIN(ctx_, [this] { afficherJeu(); });
    remplacer(menu);
    menu->show();
    // Queued so that the offer of new devices comes after the menu is shown and its start-up has
    // run; only done when devices are driven.
    if (manettes_)
        QMetaObject::invokeMethod(
            menu, [this] { proposerNouveaux(); }, Qt::QueuedConnection);
}

void AppliJeu::afficherJeu()
{
    auto *jeu = new FormJEU(ctx_, [this] { afficherMenu(); });
    remplacer(jeu);
    jeu->show();
}

// ---- buzzers and gamepads

void AppliJeu::brancherManettes(std::unique_ptr<manettes::MoniteurPeripheriques> moniteur,
                                const QString &racineLeds)
{
    // The timers are made first because GestionManettes keeps a reference to them; timersManettes_
    // is declared before manettes_, so it is destroyed after it.
    timersManettes_ = ctx_.platform.makeTimers();
    manettes_ = std::make_unique<manettes::GestionManettes>(ctx_.entrees, *timersManettes_,
                                                            std::move(moniteur), racineLeds);
    const configJeu::ChoixManettes choix = configJeu::lireManettes(ctx_.dossierProgramme);
    manettes_->charger(choix.joueurs, choix.boutons, choix.connus);
    // Announcements and problems both end up in the same short overlay.
    QObject::connect(manettes_.get(), &manettes::GestionManettes::annonce,
                     [this](const QString &t) { annoncer(t); });
    QObject::connect(manettes_.get(), &manettes::GestionManettes::probleme,
                     [this](const QString &t) { annoncer(t); });
    // A device never seen before, plugged in while the menu shows.
    QObject::connect(manettes_.get(), &manettes::GestionManettes::branchements, [this] {
        // Acts only while the menu is current; current_ is the context of the queued call, so the
        // call is dropped if that window is destroyed first.
        if (qobject_cast<FormMAIN *>(current_.data()))
            QMetaObject::invokeMethod(
                current_, [this] { proposerNouveaux(); }, Qt::QueuedConnection);
    });
    // Set only here, so the menu offers the "Qui joue avec quoi ?" button only once devices are
    // driven.
    ctx_.quiJoue = [this](QWidget *parent) { ouvrirQuiJoue(parent); };
    // Started after every connection, so no signal sent at start is missed.
    manettes_->demarrer();
}

QWidget *AppliJeu::ouvrirQuiJoue(QWidget *parent)
{
    if (!manettes_)
        return nullptr;
    // A second request returns the window already open instead of opening another.
    if (quiJoue_)
        return quiJoue_;
    auto *f = new manettes::FormQuiJoue(ctx_, *manettes_, parent);
    // With this attribute, closing deletes the window and clears quiJoue_, which lets
    // proposerNouveaux offer devices again.
    f->setAttribute(Qt::WA_DeleteOnClose);
    quiJoue_ = f;
    f->open();
    return f;
}

void AppliJeu::enregistrerConnus()
{
    // The file is read again so that only the known-device list changes and the player and button
    // choices stay as stored.
    configJeu::ChoixManettes c = configJeu::lireManettes(ctx_.dossierProgramme);
    // Marked before asking, so a device the user declines is not offered again.
    manettes_->marquerConnus();
    c.connus = manettes_->connus();
    configJeu::ecrireManettes(ctx_.dossierProgramme, c); // only spares asking again
}

void AppliJeu::proposerNouveaux()
{
    // propositionEnCours_ stops a second offer while the box of the first one is still waiting for
    // its answer.
    if (!manettes_ || quiJoue_ || propositionEnCours_ || !current_)
        return;
    const QStringList nouveaux = manettes_->nouveaux();
    if (nouveaux.isEmpty())
        return;
    propositionEnCours_ = true;
    enregistrerConnus();
    const Answer r = ctx_.platform.dialogs.message(
        QStringLiteral("Nouveau buzzer ou manette branché : %1.\n\nVoulez-vous choisir qui joue "
                       "avec quoi ?")
            .arg(nouveaux.join(QStringLiteral(", "))),
        Buttons::YesNo, Icon::Question);
    propositionEnCours_ = false;
    // current_ is checked again because the window may have been replaced while the box was open.
    if (r == Answer::Yes && current_)
        ouvrirQuiJoue(current_);
}

// A short message over the current window that goes away by itself:
// nothing waits for it, the game's clock runs on.
void AppliJeu::annoncer(const QString &texte)
{
    // The overlay goes over the device dialog when it is open, otherwise over the current window.
    QWidget *w = quiJoue_ ? quiJoue_.data() : current_.data();
    if (!w)
        return;
    auto *l = new QLabel(texte, w);
    l->setObjectName(QStringLiteral("AnnonceManettes"));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    // Clicks pass through to the window beneath.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    l->setStyleSheet(QStringLiteral("background: rgba(20, 20, 40, 225); color: #ffe07a;"
                                    " font: bold 16px 'DejaVu Sans'; border: 2px solid #ffe07a;"
                                    " border-radius: 10px; padding: 8px;"));
    // 40 pixels of margin, at most 620 wide: a window 500 wide gives 460, one 1000 wide gives 620.
    const int largeur = std::min(620, w->width() - 40);
    l->setFixedWidth(largeur);
    l->adjustSize();
    // Stacks under the announcements already shown: one whose bottom edge is at 60 puts the new
    // one at 68, and with none the label sits at 12.
    int y = 12;
    for (const QLabel *autre :
         w->findChildren<QLabel *>(QStringLiteral("AnnonceManettes"), Qt::FindDirectChildrenOnly))
        if (autre != l)
            y = std::max(y, autre->geometry().bottom() + 8);
    l->move((w->width() - largeur) / 2, y);
    l->show();
    l->raise();
    // The timer uses the label as its context; if the window goes first, the label goes with it.
    QTimer::singleShot(5000, l, &QObject::deleteLater);
}
