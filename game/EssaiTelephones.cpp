// SPDX-License-Identifier: GPL-3.0-or-later
#include "EssaiTelephones.h"

#include "AppliJeu.h"
#include "ContexteJeu.h"
#include "ServeurTelephones.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cstdio>
#include <cstring>

namespace essai
{

namespace
{

// Flushed at once, so that a program reading the standard output through a pipe sees each line as
// soon as it is written.
void ecrire(const QString &ligne)
{
    std::fputs((ligne + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

} // namespace

int portDemande(int argc, char *argv[])
{
    // i + 1 < argc makes sure a value follows the switch; a value that is not a number gives 0,
    // the same as no switch.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--essai-telephones") == 0)
            return std::atoi(argv[i + 1]);
    return 0;
}

Answer BoitesEcrites::message(const QString &text, Buttons buttons, Icon, const QString &title,
                              int defaultButton)
{
    // Carriage returns become spaces before the text is printed.
    ecrire(QStringLiteral("BOITE %1 : %2")
               .arg(title, QString(text).replace(QLatin1Char('\r'), QLatin1Char(' '))));
    // One row for each Buttons value, indexed by that value, so the rows must keep the enum's
    // order.
    static const std::vector<std::vector<Answer>> reponses = {
        {Answer::Ok},
        {Answer::Ok, Answer::Cancel},
        {Answer::Yes, Answer::No},
        {Answer::Yes, Answer::No, Answer::Cancel},
        {Answer::Retry, Answer::Cancel},
        {Answer::Abort, Answer::Retry, Answer::Ignore}};
    const auto &liste = reponses[size_t(buttons)];
    // The default button is clamped to the row: YesNo with defaultButton 5 gives No, and with -1
    // gives Yes.
    return liste[size_t(std::clamp(defaultButton, 0, int(liste.size()) - 1))];
}

int BoitesEcrites::executer(QDialog &fenetre)
{
    ecrire(QStringLiteral("FENETRE %1").arg(fenetre.objectName()));
    // Every window is left as Rejected, as if Escape had been pressed.
    fenetre.setResult(QDialog::Rejected);
    return QDialog::Rejected;
}

std::optional<QString> BoitesEcrites::input(const QString &prompt, const QString &, const QString &)
{
    ecrire(QStringLiteral("SAISIE %1").arg(prompt));
    // Every prompt gets the same fixed answer.
    return QStringLiteral("ESSAI");
}

EssaiTelephones::EssaiTelephones(ContexteJeu &contexte, AppliJeu &appli, int port)
    : ctx_(contexte), appli_(appli)
{
    telephones::ServeurTelephones &serveur = *ctx_.telephones;
    // Only loopback is listened on.
    serveur.fixerAdresses({QHostAddress(QHostAddress::LocalHost)});
    serveur.activer(true, port);
    connect(&ctx_.entrees, &EntreesJoueurs::instant_, this,
            [this](const entrees::InstantPartie &i) {
                // finie_ makes sure the ranking is printed only once, even if the state changes
                // again while the phase is still Fin.
                if (i.phase == entrees::Phase::Fin && !finie_) {
                    finie_ = true;
                    // One line per player: its index, its percentage of good answers and its rank.
                    for (int p = 0; p < i.nbJoueurs; ++p)
                        ecrire(QStringLiteral("FIN %1 %2 %3")
                                   .arg(p)
                                   .arg(i.joueurs[size_t(p)].pourcentage)
                                   .arg(i.joueurs[size_t(p)].rang));
                }
                // After the game is over and the game window has closed, the program quits 300 ms
                // later.
                if (i.phase == entrees::Phase::HorsPartie && finie_)
                    QTimer::singleShot(300, qApp, [] { QApplication::exit(0); });
            });
    // Polls every 100 ms until the game has been launched.
    veille_.setInterval(100);
    connect(&veille_, &QTimer::timeout, this, &EssaiTelephones::surveiller);
    veille_.start();
}

void EssaiTelephones::surveiller()
{
    QWidget *menu = appli_.fenetreCourante();
    // Does nothing unless the menu is the current window and no game has been launched yet.
    if (!menu || menu->objectName() != u"FormMAIN" || lancee_)
        return;
    telephones::ServeurTelephones &serveur = *ctx_.telephones;
    // The tips window holds the menu while it is open.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"FormConseil" && w->isVisible())
            w->close();
    if (!panneau_) {
        auto *b = menu->findChild<QPushButton *>(QStringLiteral("CommandTelephones"));
        if (!menu->isVisible() || !b)
            return;
        // panneau_ is set only once the server listens, so a failed attempt is tried again on the
        // next tick.
        b->click();
        if (!serveur.ecoute())
            return;
        panneau_ = true;
        // Prints the token and the port for the phones under test.
        ecrire(QStringLiteral("JETON %1 PORT %2").arg(serveur.salle().jeton()).arg(serveur.port()));
        return;
    }
    for (int p = 0; p < 3; ++p) {
        const auto *nom = menu->findChild<QLineEdit *>(QStringLiteral("TextNomJoueur(%1)").arg(p));
        // Waits until all three places are connected and each of their names holds more than
        // blanks.
        if (!serveur.salle().place(p).connectee || !nom || nom->text().trimmed().isEmpty())
            return;
    }
    // Set before anything is clicked, so later ticks do nothing even if the menu is still showing.
    lancee_ = true;
    menu->findChild<QRadioButton *>(QStringLiteral("OptionNbJoueurs(2)"))->click();
    menu->findChild<QRadioButton *>(QStringLiteral("OptNbQUESTION(3)"))->click();
    menu->findChild<QScrollBar *>(QStringLiteral("VScroll1"))->setValue(10);
    // Printed before the click, which may replace the menu with the game window.
    ecrire(QStringLiteral("PARTIE"));
    menu->findChild<QPushButton *>(QStringLiteral("CommandRUN"))->click();
}

} // namespace essai
