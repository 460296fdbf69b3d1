// SPDX-License-Identifier: GPL-3.0-or-later
// A crash at any moment of a rewrite: each operation runs in a program of
// its own, which is killed at every file-changing system call of the
// operation in turn. Afterwards every question file, theme file and
// options.prm must hold its old content or its new one, whole.
//
// The rewrites of a whole file go through an unnamed file: for them a write
// is also torn (only its first bytes reach it before the kill; every byte
// in a long run). Nothing of it may stay after a kill, except at the one
// step between its naming and the rename over the old file, where the
// copy, whole, is removed by the start-up cleanup of the editor and the
// game. Storing one card writes its 803 bytes in place in one system call,
// which a kill cannot split.
#include "Coupure.h"
#include "Robustesse.h"

#include "DurableFile.h"
#include "Fichiers.h"

#include "Historique.h"

#include "FicheQuestion.h"
#include "Reglages.h"
#include "TableThemes.h"
#include "TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace
{

using Fichiers = std::map<QString, QByteArray>; // relative path -> content

QByteArray enregistrements(const std::vector<int> &themes, const QString &prefixe)
{
    QByteArray out;
    for (size_t n = 0; n < themes.size(); ++n)
        out += makeQuestion(themes[n], 1 + int(n) % 3, prefixe + QString::number(n + 1)).encode();
    return out;
}

QByteArray nomsThemes()
{
    TableThemes t;
    const char *noms[] = {"Géographie", "Histoire", "Sciences", "Nature", "Arts",
                          "Musique",    "Sport",    "Cinéma",   "Langue"};
    for (int k = 0; k < 9; ++k)
        t.setNom(k, QString::fromUtf8(noms[k]));
    return t.encode();
}

QByteArray reglages(bool avecScores)
{
    FicheReglages s;
    s.SansConseil = 1;
    s.ModeDelai = 1;
    s.DelaiRep = 60;
    s.FichierDefaut = QStringLiteral("BASE.MVQ");
    s.MessageMenu = QStringLiteral("Ancien message");
    if (avecScores) {
        const int pct[6] = {90, 80, 70, 40, 20, 0};
        for (int k = 0; k < 6; ++k) {
            s.NomScore[size_t(k)] = QStringLiteral("JOUEUR%1").arg(k + 1);
            s.PourcentScore[size_t(k)] = std::uint8_t(pct[k]);
        }
    }
    return s.encode();
}

// The folder an operation starts from.
Fichiers depart(const QString &operation, bool grand)
{
    // Themes out of order, a damaged record (theme 12) and, for the
    // editor, a trailing partial record: nothing of them may be lost.
    std::vector<int> themes = {2, 0, 1, 0, 2, 12, 8, 1};
    if (grand)
        for (int i = 0; i < 3000; ++i)
            themes.push_back((i * 7) % 10);
    QByteArray base = enregistrements(themes, QStringLiteral("B"));
    Fichiers f;
    f[QStringLiteral("BASE.prm")] = nomsThemes();
    f[QStringLiteral("options.prm")] = reglages(operation == u"scores");
    if (operation == u"transferer") {
        f[QStringLiteral("BASE.MVQ")] = base;
        f[QStringLiteral("DEST.MVQ")] = enregistrements({0, 3, 5}, QStringLiteral("D"));
    } else if (operation == u"scores" || operation == u"options") {
        f[QStringLiteral("BASE.MVQ")] = base;
        if (operation == u"scores") {
            QByteArray tmp;
            for (int i = 0; i < 50; ++i)
                tmp += makeQuestion(i % 9, 1 + i % 3, QStringLiteral("T%1").arg(i)).encode();
            f[QStringLiteral("BASE.TMP")] = tmp;
        }
    } else {
        base += QByteArray(100, '\x5A');
        f[QStringLiteral("BASE.MVQ")] = base;
    }
    return f;
}

bool estSurveille(const QString &chemin)
{
    return chemin.endsWith(QStringLiteral(".mvq"), Qt::CaseInsensitive) ||
           chemin.endsWith(QStringLiteral(".prm"), Qt::CaseInsensitive);
}

void poser(const QString &dossier, const Fichiers &fichiers)
{
    QDir d(dossier);
    for (const QString &e : d.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        QFileInfo i(d.filePath(e));
        if (i.isDir())
            QDir(i.filePath()).removeRecursively();
        else
            QFile::remove(i.filePath());
    }
    for (const auto &[nom, octets] : fichiers) {
        QFile f(d.filePath(nom));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(octets), octets.size());
    }
}

Fichiers releve(const QString &dossier)
{
    Fichiers out;
    const QDir d(dossier);
    QDirIterator it(dossier, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        if (!estSurveille(chemin))
            continue;
        QFile f(chemin);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << chemin.toStdString();
        out[d.relativeFilePath(chemin)] = f.readAll();
    }
    return out;
}

std::optional<QByteArray> contenu(const Fichiers &f, const QString &nom)
{
    const auto it = f.find(nom);
    if (it == f.end())
        return std::nullopt;
    return it->second;
}

// The bytes a torn write lets through, for a write of `taille` bytes.
std::vector<long> dechirures(long taille)
{
    std::set<long> out;
    if (taille <= 1)
        return {};
    if (!robustesse::longue()) {
        out.insert(taille / 2);
    } else if (taille <= 8192) {
        for (long n = 1; n < taille; ++n) // every byte
            out.insert(n);
    } else {
        for (long n : {1L, 802L, 803L, 804L, 4095L, 4096L, 65536L, taille / 2, taille - 1})
            if (n < taille)
                out.insert(n);
        for (long k = 1; k < 64; ++k)
            out.insert(taille * k / 64);
    }
    return {out.begin(), out.end()};
}

struct Bilan {
    int points = 0, appels = 0, dechirures = 0, anciens = 0, nouveaux = 0;
    // Bytes of scratch copies found right after a kill, over every kill
    // point but those at the rename that follows a naming; and those points.
    qint64 octetsLaisses = 0;
    int entreNomEtRenommage = 0;
};

// The bytes of our scratch copies in the folder and its sub-folders.
qint64 octetsBrouillons(const QString &dossier)
{
    qint64 octets = 0;
    QDirIterator it(dossier, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        if (durable::estBrouillon(it.fileName()))
            octets += it.fileInfo().size();
    }
    return octets;
}

bool estRenommage(long appel)
{
    return coupure::nomAppel(appel).startsWith(QLatin1String("rename"));
}

// Every entry of the folder, hidden ones and those of sub-folders too.
std::set<QString> entrees(const QString &dossier)
{
    std::set<QString> out;
    const QDir d(dossier);
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        out.insert(d.relativeFilePath(it.next()));
    return out;
}

Bilan couperPartout(const QString &operation, bool grand, bool dechirable)
{
    Bilan b;
    QTemporaryDir tmp;
    EXPECT_TRUE(tmp.isValid());
    const QString dossier = tmp.path();
    const QStringList args{operation, dossier};
    const Fichiers initial = depart(operation, grand);

    poser(dossier, initial);
    const Fichiers ancien = releve(dossier);
    const coupure::Execution ref = coupure::executer(QStringLiteral(ROBUSTESSE_OPERATION), args);
    EXPECT_TRUE(ref.termine && ref.code == 0)
        << operation.toStdString() << ": the operation itself failed (" << ref.code << ") "
        << ref.erreur.toStdString();
    const Fichiers nouveau = releve(dossier);
    std::set<QString> attendues = entrees(dossier);
    poser(dossier, initial);
    attendues.merge(entrees(dossier));
    EXPECT_NE(ancien, nouveau) << operation.toStdString() << " changed nothing";
    EXPECT_FALSE(ref.appels.empty());

    std::set<QString> noms;
    for (const auto &[n, _] : ancien)
        noms.insert(n);
    for (const auto &[n, _] : nouveau)
        noms.insert(n);

    std::vector<coupure::Point> points;
    for (size_t k = 1; k <= ref.appels.size(); ++k) {
        points.push_back({int(k), -1});
        if (dechirable)
            for (long o : dechirures(ref.tailles[k - 1]))
                points.push_back({int(k), o});
    }
    points.push_back({int(ref.appels.size()) + 1, -1});
    for (const coupure::Point &p : points) {
        poser(dossier, initial);
        const coupure::Execution ex =
            coupure::executer(QStringLiteral(ROBUSTESSE_OPERATION), args, p);
        const bool aLaFin = p.etape > int(ref.appels.size());
        const std::string ou =
            operation.toStdString() + " killed " +
            (aLaFin ? std::string("after the last step")
                    : "at step " + std::to_string(p.etape) + " (" +
                          coupure::nomAppel(ref.appels[size_t(p.etape - 1)]).toStdString() +
                          (p.octets >= 0 ? ", " + std::to_string(p.octets) + " bytes" : "") + ")");
        EXPECT_TRUE(ex.tue) << ou << ": the program ran another way";
        const Fichiers apres = releve(dossier);
        bool toutAncien = true, toutNouveau = true;
        for (const QString &n : noms) {
            const auto a = contenu(apres, n);
            const bool commeAvant = a == contenu(ancien, n);
            const bool commeApres = a == contenu(nouveau, n);
            EXPECT_TRUE(commeAvant || commeApres)
                << ou << ": " << n.toStdString() << " is neither the old file nor the new one ("
                << (a ? std::to_string(a->size()) + " bytes" : std::string("missing")) << ")";
            toutAncien = toutAncien && commeAvant;
            toutNouveau = toutNouveau && commeApres;
        }
        for (const auto &[n, _] : apres)
            EXPECT_TRUE(noms.count(n)) << ou << ": a stray file " << n.toStdString();
        // Nothing stays of an unnamed file. Between its naming and the
        // rename a whole copy has a name: the cleanup that the editor and
        // the game run at start-up removes it. Nothing else may stay but
        // the lock of the killed editor, which the next one takes over,
        // and the history's journal, which its next opening rolls back.
        const qint64 laisses = octetsBrouillons(dossier);
        const bool nomme =
            !aLaFin && p.octets < 0 && p.etape >= 2 &&
            estRenommage(ref.appels[size_t(p.etape - 1)]) &&
            coupure::nomAppel(ref.appels[size_t(p.etape - 2)]) == QLatin1String("linkat");
        if (nomme)
            ++b.entreNomEtRenommage;
        else
            b.octetsLaisses += laisses;
        EXPECT_TRUE(laisses == 0 || nomme) << ou << ": " << laisses << " bytes of scratch left";
        fichiers::enleverBrouillons(dossier);
        EXPECT_EQ(octetsBrouillons(dossier), 0) << ou << ": the start-up cleanup left a copy";
        for (const QString &e : entrees(dossier))
            EXPECT_TRUE(attendues.count(e) || e.endsWith(QLatin1String(".lock")) ||
                        e.endsWith(QLatin1String("-journal")))
                << ou << ": " << e.toStdString() << " stays once the files are opened again";
        ++b.points;
        if (p.octets >= 0)
            ++b.dechirures;
        else if (!aLaFin)
            ++b.appels;
        b.anciens += toutAncien ? 1 : 0;
        b.nouveaux += toutNouveau && !toutAncien ? 1 : 0;
    }
    robustesse::rapport(
        QStringLiteral(
            "coupure %1%2 : %3 points de coupure (%4 appels système, "
            "%5 écritures déchirées, 1 après la dernière) ; %6 fois l'ancien fichier, %7 "
            "fois le nouveau, rien de perdu ; %8 octets de copie de travail laissés ; %9 "
            "coupure(s) entre le nommage et le renommage, copie enlevée au démarrage")
            .arg(operation, grand ? QStringLiteral(" (grand fichier)") : QString())
            .arg(b.points)
            .arg(b.appels)
            .arg(b.dechirures)
            .arg(b.anciens)
            .arg(b.nouveaux)
            .arg(b.octetsLaisses)
            .arg(b.entreNomEtRenommage));
    return b;
}

struct Operation {
    const char *nom;
    bool rerecriture; // the whole file is rewritten through a scratch file
};

void PrintTo(const Operation &o, std::ostream *os)
{
    *os << o.nom;
}

class Coupure : public ::testing::TestWithParam<Operation>
{
  protected:
    void SetUp() override
    {
        QString pourquoi;
        if (!coupure::disponible(&pourquoi))
            GTEST_SKIP() << pourquoi.toStdString();
    }
};

TEST_P(Coupure, ChaqueFichierResteAncienOuNouveau)
{
    const QString operation = QString::fromLatin1(GetParam().nom);
    const Bilan b = couperPartout(operation, false, GetParam().rerecriture);
    // Both outcomes are reached: the kill points span the whole write.
    EXPECT_GT(b.anciens, 0);
    EXPECT_GT(b.nouveaux, 0);
    // No kill of a rewrite leaves a byte behind; the kill between the
    // naming and the rename is met, and only there a copy has a name.
    EXPECT_EQ(b.octetsLaisses, 0);
    if (GetParam().rerecriture) {
        EXPECT_GT(b.entreNomEtRenommage, 0);
    }
    if (robustesse::longue() && operation != u"scores" && operation != u"options")
        couperPartout(operation, true, GetParam().rerecriture);
}

INSTANTIATE_TEST_SUITE_P(Operations, Coupure,
                         ::testing::Values(Operation{"supprimer", true}, Operation{"trier", true},
                                           Operation{"stocker", false}, Operation{"ajouter", false},
                                           Operation{"transferer", true},
                                           Operation{"options", true}, Operation{"scores", true}),
                         [](const auto &info) { return std::string(info.param.nom); });

// The history of the games: killed at any step of the end-of-game write
// (torn writes too), the database opens with the old history, or with the
// old one plus the whole game; never damaged, never half a game.
QByteArray historiqueDeDepart(int parties)
{
    QTemporaryDir tmp;
    {
        historique::Historique h(tmp.path());
        for (int n = 0; n < parties; ++n) {
            historique::Partie p;
            p.debut = QDateTime(QDate(2026, 12, 1 + n), QTime(20, 0));
            p.fichier = QStringLiteral("BASE.MVQ");
            p.mode = QStringLiteral("normal");
            p.nbQuestions = 20;
            p.themes = QStringLiteral("TOUS LES THEMES");
            for (int i = 0; i < 20; ++i)
                p.questions.push_back({1000 * n + i,
                                       QStringLiteral("Thème %1").arg(i % 4),
                                       {historique::Reponse::Juste, historique::Reponse::Fausse,
                                        historique::Reponse::Absent}});
            p.joueurs = {{QStringLiteral("ALICE"), 50, 0, 1}, {QStringLiteral("BRUNO"), 40, 0, 2}};
            EXPECT_TRUE(h.enregistrer(p));
        }
    }
    QFile f(QDir(tmp.path()).filePath(QString::fromLatin1(historique::NomFichier)));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

struct EtatHistorique {
    int parties = -1;
    int posees = -1;  // questions of the last game
    int joueurs = -1; // players of the last game
    int lignes = -1;  // question rows in all
    int bilan = -1;   // sum of the questions' totals: one per row
    QString integrite;
    QString endommagee;
};

EtatHistorique lireHistorique(const QString &dossier)
{
    EtatHistorique e;
    {
        historique::Historique h(dossier);
        if (!h.disponible())
            return e;
        e.endommagee = h.copieEndommagee();
        e.parties = h.nombreParties();
        const auto dernieres = h.dernieresParties(1);
        if (!dernieres.empty()) {
            e.posees = dernieres[0].posees;
            e.joueurs = int(dernieres[0].joueurs.size());
        }
        int somme = 0;
        for (const auto &[empreinte, b] : h.bilanQuestions())
            somme += b.posee;
        e.bilan = somme;
    }
    const QString nom = QStringLiteral("coupure-historique");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(QDir(dossier).filePath(QString::fromLatin1(historique::NomFichier)));
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
                e.integrite = q.value(0).toString();
            if (q.exec(QStringLiteral("SELECT count(*) FROM questions")) && q.next())
                e.lignes = q.value(0).toInt();
        }
    }
    QSqlDatabase::removeDatabase(nom);
    return e;
}

TEST(CoupureHistorique, LaBaseGardeLAncienHistoriqueOuLeNouveau)
{
    QString pourquoi;
    if (!coupure::disponible(&pourquoi))
        GTEST_SKIP() << pourquoi.toStdString();
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dossier = tmp.path();
    const QStringList args{QStringLiteral("historique"), dossier};
    Fichiers initial = depart(QStringLiteral("scores"), false);
    initial[QString::fromLatin1(historique::NomFichier)] = historiqueDeDepart(3);

    poser(dossier, initial);
    const coupure::Execution ref = coupure::executer(QStringLiteral(ROBUSTESSE_OPERATION), args);
    ASSERT_TRUE(ref.termine && ref.code == 0) << ref.erreur.toStdString();
    const EtatHistorique apres = lireHistorique(dossier);
    ASSERT_EQ(apres.parties, 4);
    ASSERT_EQ(apres.posees, 50);

    std::vector<coupure::Point> points;
    for (size_t k = 1; k <= ref.appels.size(); ++k) {
        points.push_back({int(k), -1});
        for (long o : dechirures(ref.tailles[k - 1]))
            points.push_back({int(k), o});
    }
    points.push_back({int(ref.appels.size()) + 1, -1});
    int anciens = 0, nouveaux = 0;
    for (const coupure::Point &p : points) {
        poser(dossier, initial);
        const coupure::Execution ex =
            coupure::executer(QStringLiteral(ROBUSTESSE_OPERATION), args, p);
        const std::string ou =
            "killed at step " + std::to_string(p.etape) +
            (p.etape <= int(ref.appels.size())
                 ? " (" + coupure::nomAppel(ref.appels[size_t(p.etape - 1)]).toStdString() +
                       (p.octets >= 0 ? ", " + std::to_string(p.octets) + " bytes" : "") + ")"
                 : std::string(" (after the last)"));
        EXPECT_TRUE(ex.tue) << ou;
        const EtatHistorique e = lireHistorique(dossier);
        EXPECT_TRUE(e.endommagee.isEmpty()) << ou << ": the database was found damaged";
        EXPECT_EQ(e.integrite, QStringLiteral("ok")) << ou;
        EXPECT_TRUE(e.parties == 3 || e.parties == 4) << ou << ": " << e.parties << " games";
        if (e.parties == 4) {
            EXPECT_EQ(e.posees, 50) << ou;
            EXPECT_EQ(e.joueurs, 2) << ou;
            ++nouveaux;
        } else {
            ++anciens;
        }
        EXPECT_EQ(e.lignes, e.bilan) << ou << ": the totals follow the rows";
        EXPECT_EQ(e.lignes, 3 * 20 + (e.parties == 4 ? 50 : 0)) << ou;
    }
    EXPECT_GT(anciens, 0);
    EXPECT_GT(nouveaux, 0);
    robustesse::rapport(QStringLiteral("coupure historique : %1 points de coupure (%2 appels "
                                       "système) ; %3 fois l'ancien historique, %4 fois "
                                       "l'ancien plus la partie entière")
                            .arg(points.size())
                            .arg(ref.appels.size())
                            .arg(anciens)
                            .arg(nouveaux));
}

} // namespace
