// SPDX-License-Identifier: GPL-3.0-or-later
#include "Hostile.h"

#include "AppliJeu.h"
#include "ContexteJeu.h"
#include "Fakes.h"
#include "FicheQuestion.h"
#include "FormConseil.h"
#include "FormEdit.h"
#include "FormJEU.h"
#include "FormMAIN.h"
#include "FormOPTIONS.h"
#include "Reglages.h"
#include "TableThemes.h"
#include "TestSupport.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace hostile
{

// Works in its own temporary directory. EXPECT is used rather than ASSERT because ASSERT cannot
// stop a test from inside a constructor.
Dossier::Dossier()
{
    EXPECT_TRUE(tmp_.isValid());
    racine_ = tmp_.path();
    preparer();
}

Dossier::Dossier(const QString &racine) : racine_(racine)
{
    preparer();
}

// Builds root/prog for the programs and root/voisin/temoin.txt as a neighbour that must stay
// untouched; dehors() watches everything under root except prog.
void Dossier::preparer()
{
    QDir r(racine_);
    r.mkpath(QStringLiteral("prog"));
    r.mkpath(QStringLiteral("voisin"));
    prog_ = r.filePath(QStringLiteral("prog"));
    QFile temoin(r.filePath(QStringLiteral("voisin/temoin.txt")));
    if (temoin.open(QIODevice::WriteOnly))
        temoin.write("rien ne doit changer ici\n");
}

QString Dossier::fichier(const QString &nom) const
{
    return QDir(prog_).filePath(nom);
}

// Creates parent folders first, so nested names such as "BASE/photo.jpg" work. A failed ASSERT
// leaves only this function, not the whole test.
void Dossier::ecrire(const QString &nom, const QByteArray &octets) const
{
    const QString chemin = fichier(nom);
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << nom.toStdString();
    ASSERT_EQ(f.write(octets), octets.size());
}

// Empty bytes on failure, the same result as an empty file.
QByteArray Dossier::lire(const QString &nom) const
{
    QFile f(fichier(nom));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray{};
}

// Maps each path relative to root to its size, or -1 for a directory, hidden entries included.
// prog and its contents are skipped, and so is lost+found, which some filesystems keep at their
// root.
std::map<QString, qint64> Dossier::dehors() const
{
    std::map<QString, qint64> out;
    const QDir r(racine_);
    QDirIterator it(racine_, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        const QString rel = r.relativeFilePath(chemin);
        if (rel == u"prog" || rel.startsWith(QStringLiteral("prog/")) || rel == u"lost+found")
            continue;
        out[rel] = it.fileInfo().isDir() ? -1 : it.fileInfo().size();
    }
    return out;
}

// Themes cycle from 0 to 8 and the second argument from 1 to 3; each card's text is numbered from
// 1.
QByteArray cartesValides(int nombre)
{
    QByteArray out;
    for (int i = 0; i < nombre; ++i)
        out += makeQuestion(i % 9, 1 + i % 3, QString::number(i + 1)).encode();
    return out;
}

QByteArray nomsDesThemes()
{
    TableThemes t;
    const char *noms[] = {"Géographie", "Histoire", "Sciences", "Nature", "Arts & lettres",
                          "Musique",    "Sport",    "Cinéma",   "Langue"};
    // Fills slots 0 to 8; later slots stay as TableThemes leaves them.
    for (int k = 0; k < 9; ++k)
        t.setNom(k, QString::fromUtf8(noms[k]));
    return t.encode();
}

QByteArray reglagesValides()
{
    FicheReglages s;
    s.ModeDelai = 1;
    s.DelaiRep = 60;
    s.FichierDefaut = QStringLiteral("BASE.MVQ");
    s.MessageMenu = QStringLiteral("Bienvenue");
    return s.encode();
}

// Overwrites the usual files and creates Import and BASE with a small real JPEG and a WAV stub.
// The explicit length 12 keeps the embedded zero bytes, which would otherwise end the string after
// 4 bytes.
void Dossier::poserBase() const
{
    ecrire(QStringLiteral("BASE.MVQ"), cartesValides());
    ecrire(QStringLiteral("BASE.prm"), nomsDesThemes());
    ecrire(QStringLiteral("options.prm"), reglagesValides());
    ecrire(QStringLiteral("conseils.txt"), "Premier conseil\r\nDeuxième\r\nTroisième\r\n");
    QDir(prog_).mkpath(QStringLiteral("Import"));
    QDir(prog_).mkpath(QStringLiteral("BASE"));
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    image.save(fichier(QStringLiteral("BASE/photo.jpg")), "JPG");
    ecrire(QStringLiteral("BASE/son.wav"), QByteArray("RIFF\0\0\0\0WAVE", 12));
}

namespace
{

// Runs pending events and then deletes deferred objects, so a window closed by a click is gone
// before fenetreCourante() is read.
void vider()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList textes(const FakeDialogs &d)
{
    QStringList out;
    for (const FakeDialogs::Shown &s : d.shown)
        out << s.text;
    return out;
}

// The tips window, when it opens, is stepped through and closed.
void fermerConseils(FormMAIN &menu)
{
    // Advances the virtual timers by 20 so the tips window can open; it is clicked through only if
    // it did open.
    static_cast<VirtualTimers &>(menu.minuteries()).advance(20);
    if (FormConseil *c = menu.conseil()) {
        for (int i = 0; i < 4; ++i)
            control<QPushButton>(*c, "Command2")->click();
        control<QPushButton>(*c, "Command3")->click();
    }
    vider();
}

} // namespace

// Drives the game from the menu through one full game, recording whether it started and ended,
// every box text, and every picture, sound and music path used.
Issue jeu(const Dossier &d)
{
    Issue issue;
    FakePlatform fake(QStringLiteral("MalvidoJeu"));
    ContexteJeu ctx(fake.platform(), d.prog());
    // A fixed screen size and a quit that does nothing keep the run headless and stop it from
    // exiting the process.
    ctx.menu.mesureEcran = [] { return QSize(1024, 768); };
    ctx.menu.quitter = [] {};
    {
        AppliJeu app(ctx);
        app.afficherMenu();
        auto *menu = qobject_cast<FormMAIN *>(app.fenetreCourante());
        EXPECT_NE(menu, nullptr);
        // Without a menu, the result has lancee false and no messages.
        if (!menu)
            return issue;
        fermerConseils(*menu);

        // The options, opened and left: the settings are saved.
        if (FormOPTIONS *o = menu->options())
            control<QPushButton>(*o, "CommandQuit")->click();
        vider();

        control<QRadioButton>(*menu, "OptNbQUESTION(3)")->click(); // "Personnalisé :" 10 questions
        control<QLineEdit>(*menu, "TextNomJoueur(0)")->setText(QStringLiteral("alice"));
        control<QComboBox>(*menu, "ComboThemes")->setCurrentIndex(0);
        control<QPushButton>(*menu, "CommandRUN")->click();
        vider();

        if (auto *jeu = qobject_cast<FormJEU *>(app.fenetreCourante())) {
            issue.lancee = true;
            VirtualTimers *timers = fake.lastTimers();
            CycleJeu &cycle = jeu->cycle();
            cycle.demarrer();
            // At most 200000 steps, so a stuck game fails instead of hanging. Key 233 is sent
            // while the jingle timer runs and space otherwise, the shown picture is recorded, and
            // the next timer fires.
            for (int i = 0; i < 200000 && !cycle.termine(); ++i) {
                if (timers->isActive(CycleJeu::TimerJingle))
                    cycle.key(233); // player 1 answers 2
                else
                    cycle.key(32);
                if (!cycle.ecran().imageChemin.isEmpty())
                    issue.chemins << cycle.ecran().imageChemin;
                timers->fireNext();
            }
            const bool terminee = cycle.termine(); // the window goes at the next vider()
            EXPECT_TRUE(terminee) << "a game that does not end";
            vider();
            issue.finie = terminee && qobject_cast<FormMAIN *>(app.fenetreCourante());
            if (auto *retour = qobject_cast<FormMAIN *>(app.fenetreCourante()))
                fermerConseils(*retour);
        }
        // Deletes whatever window remains before the application goes out of scope.
        delete app.fenetreCourante();
    }
    vider();
    issue.messages = textes(fake.dialogs);
    // Paths are collected after the platform fakes have been used, then duplicates and empty
    // entries are dropped, so each real path is checked once.
    for (const FakeSounds::Played &p : fake.sounds.played)
        issue.chemins << p.path;
    issue.chemins << fake.sounds.musicFile;
    issue.chemins.removeDuplicates();
    issue.chemins.removeAll(QString());
    return issue;
}

// Drives the editor: deletes card 2 when possible, steps through every card, adds one new card
// with three answers, then quits. Records boxes and played sound paths.
Issue editeur(const Dossier &d)
{
    Issue issue;
    FakePlatform fake(QStringLiteral("MalvidoEdit"));
    {
        FormEdit f(fake.platform(), d.prog());
        f.surFin = [] {};
        // Card 2 is deleted (card 1 is stored on the way, with a good answer).
        if (f.etat.NbFiches >= 2) {
            if (!f.session().bonneReponseChoisie())
                control<QRadioButton>(f, "OptionBonneReponse(0)")->setChecked(true);
            f.Suivant_Click();
            const int avant = f.etat.NbFiches;
            // Deletion is tried only if Suivant reached card 2; otherwise supprimee stays false.
            if (f.etat.FicheCourante == 2) {
                f.Supprimer_Click();
                issue.supprimee = f.etat.NbFiches == avant - 1;
            }
        }
        // At most 400 steps. A card that refuses to move even with a good answer ends the walk.
        for (int pas = 0; pas < 400 && f.etat.FicheCourante < f.etat.NbFiches; ++pas) {
            const int avant = f.etat.FicheCourante;
            f.Suivant_Click();
            if (f.etat.FicheCourante == avant) { // no good answer: the user chooses one
                control<QRadioButton>(f, "OptionBonneReponse(0)")->setChecked(true);
                f.Suivant_Click();
                if (f.etat.FicheCourante == avant)
                    break; // the card cannot be stored: said by a message
            }
        }
        // The current card gets a good answer, so that moving on to the new card is not refused.
        if (f.etat.NbFiches > 0 && !f.session().bonneReponseChoisie())
            control<QRadioButton>(f, "OptionBonneReponse(0)")->setChecked(true);
        // The new card gets a question, three answers and answer 3 as the good one, so it can be
        // stored when the editor quits.
        f.Nouveau_Click();
        control<ZoneTexte>(f, "TextQuestion")->setText(QStringLiteral("Une question ajoutée ?"));
        for (int i = 0; i < 3; ++i)
            control<ZoneTexte>(f, "TextReponse", i)
                ->setText(QStringLiteral("Réponse %1").arg(i + 1));
        control<QRadioButton>(f, "OptionBonneReponse(2)")->setChecked(true);
        f.Quitter_Click();
        vider();
    }
    vider();
    issue.messages = textes(fake.dialogs);
    for (const FakeSounds::Played &p : fake.sounds.played)
        issue.chemins << p.path;
    return issue;
}

} // namespace hostile
