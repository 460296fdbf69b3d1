// SPDX-License-Identifier: GPL-3.0-or-later
// The phones at the menu: the option and its port in MalvidoJeu.ini, the
// menu's button and joining panel, and a name typed on a phone.
#include "MenuFixture.h"
#include "PanneauTelephones.h"
#include "ServeurTelephones.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTcpServer>

namespace
{

class TelephonesMenu : public MenuTest
{
  protected:
    TelephonesMenu()
    {
        serveur.fixerAdresses({QHostAddress(QHostAddress::LocalHost)});
        ctx.telephones = &serveur;
        // A free pair of ports for the option.
        for (int essai = 0; essai < 50 && port == 0; ++essai) {
            QTcpServer a, b;
            if (a.listen(QHostAddress::LocalHost, 0) && a.serverPort() < 65000 &&
                b.listen(QHostAddress::LocalHost, quint16(a.serverPort() + 1)))
                port = a.serverPort();
        }
    }
    telephones::ServeurTelephones serveur{ctx.entrees};
    int port = 0;
};

} // namespace

TEST_F(TelephonesMenu, TheOptionIsStoredWithItsPortAndOpensThePanel)
{
    baseParDefaut();
    reglages([](FicheReglages &) {});
    FormMAIN &m = ouvrir();
    EXPECT_FALSE(c<QPushButton>("CommandTelephones")->isVisibleTo(&m)); // off by default

    clic(c<QPushButton>("CommandOptions"));
    FormOPTIONS *o = m.optionsChargees();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(control<QCheckBox>(*o, "CheckTelephones")->isChecked());
    EXPECT_EQ(control<QSpinBox>(*o, "TextPortTelephones")->value(), 8765);
    clic(control<QCheckBox>(*o, "CheckTelephones"));
    // A port taken: the options say which one the phones will use.
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::LocalHost, quint16(port)));
    control<QSpinBox>(*o, "TextPortTelephones")->setValue(port);
    EXPECT_EQ(control<QLabel>(*o, "LabelPortTelephones")->text(),
              QStringLiteral("Port %1 occupé : le port %2 sera utilisé.").arg(port).arg(port + 1));
    occupant.close();
    control<QSpinBox>(*o, "TextPortTelephones")->setValue(port + 2);
    control<QSpinBox>(*o, "TextPortTelephones")->setValue(port);
    EXPECT_TRUE(control<QLabel>(*o, "LabelPortTelephones")->text().contains(QString::number(port)));
    clic(control<QCheckBox>(*o, "CheckReponsesTelephones"));
    clic(control<QPushButton>(*o, "CommandQuit"));

    QSettings ini(dir.file("MalvidoJeu.ini"), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("telephones")).toInt(), 1);
    EXPECT_EQ(ini.value(QStringLiteral("portTelephones")).toInt(), port);
    EXPECT_EQ(ini.value(QStringLiteral("reponsesSurTelephones")).toInt(), 0);
    EXPECT_TRUE(serveur.actif());
    EXPECT_FALSE(serveur.ecoute()); // not before the panel opens

    // The panel: one card per player of the next game, each with its address.
    auto *bouton = c<QPushButton>("CommandTelephones");
    ASSERT_TRUE(bouton->isVisibleTo(&m));
    clic(bouton);
    auto *panneau =
        m.findChild<telephones::PanneauTelephones *>(QStringLiteral("PanneauTelephones"));
    ASSERT_NE(panneau, nullptr);
    EXPECT_TRUE(panneau->isVisible());
    EXPECT_TRUE(serveur.ecoute());
    EXPECT_EQ(serveur.port(), port);
    EXPECT_TRUE(
        panneau->findChild<QFrame *>(QStringLiteral("CartePlace(0)"))->isVisibleTo(panneau));
    EXPECT_FALSE(
        panneau->findChild<QFrame *>(QStringLiteral("CartePlace(1)"))->isVisibleTo(panneau));
    clic(c<QRadioButton>("OptionNbJoueurs(2)"));
    EXPECT_TRUE(
        panneau->findChild<QFrame *>(QStringLiteral("CartePlace(2)"))->isVisibleTo(panneau));
    EXPECT_EQ(control<QLabel>(*panneau, "AdressePlace(2)")->text(),
              QStringLiteral("http://127.0.0.1:%1/j/%2/2").arg(port).arg(serveur.salle().jeton()));
    EXPECT_FALSE(control<QLabel>(*panneau, "CodePlace(2)")->pixmap().isNull());
    EXPECT_EQ(control<QLabel>(*panneau, "Probleme")->text().left(26),
              QStringLiteral("Aucun réseau local n'a été"));

    // A name typed on a phone goes into the name box, as if typed there.
    emit serveur.nomRecu(1, QStringLiteral("Bérénice-Louise"));
    EXPECT_EQ(c<QLineEdit>("TextNomJoueur(1)")->text(), QStringLiteral("Bérénice-L"));
    EXPECT_EQ(control<QLabel>(*panneau, "TitrePlace(1)")->text(),
              QStringLiteral("Joueur 2 : Bérénice-L"));
    // The menu's command word is not a name.
    emit serveur.nomRecu(0, QStringLiteral("PURGEDEBUT"));
    EXPECT_EQ(c<QLineEdit>("TextNomJoueur(0)")->text(), QString());

    // Hidden, the panel stops the listening.
    clic(control<QPushButton>(*panneau, "BoutonMasquer"));
    EXPECT_FALSE(panneau->isVisible());
    EXPECT_FALSE(serveur.ecoute());
}
