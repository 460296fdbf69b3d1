// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the history of the games, over a history of 100 000 games of
// 50 questions and two players (5 million answered questions) on a
// 1000-question file: the draw that avoids repeats against today's draw,
// the launch's selection hashing the records for it against the plain
// selection, the main menu's start-up with that history against without one, and the
// Palmarès window against the main menu's start-up.
#include "Bench.h"

#include "ContexteJeu.h"
#include "Empreinte.h"
#include "FichierFiches.h"
#include "FormMAIN.h"
#include "FormPalmares.h"
#include "Historique.h"
#include "Reglages.h"
#include "SelectionQuestions.h"
#include "TirageQuestions.h"
#include "fake/Fakes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

namespace
{

constexpr int NbParties = 100000;
constexpr int NbQuestionsBase = 1000;

// A program directory with the 1000-question file, its themes and reglages.
QString preparerDossier(const QString &nom)
{
    const QString dossier = benchPath(nom);
    QDir().mkpath(dossier);
    const QString base = QDir(dossier).filePath(QStringLiteral("BASE.MVQ"));
    if (!QFile::exists(base)) {
        QFile::copy(benchQuestionFile(NbQuestionsBase), base);
        benchThemes(dossier);
        Reglages s(dossier);
        s.fiche.SansConseil = 1;
        s.fiche.Ambiance = {-1, -1};
        s.SaveSettings();
    }
    return dossier;
}

void echec(const QString &quoi, const QSqlQuery &q)
{
    std::fprintf(stderr, "bench history: %s: %s\n", qPrintable(quoi),
                 qPrintable(q.lastError().text()));
    std::exit(2);
}

// 100 000 games written in one pass of SQL: the schema is the program's own,
// the rows are what the game would have stored (every question of the file
// asked 5000 times, answers right one time in two).
void genererHistorique(const QString &dossier)
{
    const QString chemin = QDir(dossier).filePath(QString::fromLatin1(historique::NomFichier));
    if (QFile::exists(chemin))
        return;
    {
        historique::Historique h(dossier);
        if (!h.disponible()) {
            std::fprintf(stderr, "bench history: %s\n", qPrintable(h.prendreMessage()));
            std::exit(2);
        }
    }
    std::vector<std::int64_t> empreintes;
    FichierFiches f;
    f.open(QDir(dossier).filePath(QStringLiteral("BASE.MVQ")));
    f.forEach([&](qint64, QByteArrayView r) {
        empreintes.push_back(historique::empreinte(r));
        return true;
    });
    const QString nom = QStringLiteral("bench-generation");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nom);
        db.setDatabaseName(chemin);
        db.open();
        QSqlQuery q(db);
        for (const char *o : {"PRAGMA journal_mode = OFF", "PRAGMA synchronous = OFF", "BEGIN",
                              "CREATE TEMP TABLE cartes (k INTEGER PRIMARY KEY, empreinte INTEGER)",
                              "CREATE TEMP TABLE ordres (k INTEGER PRIMARY KEY)"})
            if (!q.exec(QString::fromLatin1(o)))
                echec(QString::fromLatin1(o), q);
        q.prepare(QStringLiteral("INSERT INTO cartes VALUES (?, ?)"));
        for (size_t k = 0; k < empreintes.size(); ++k) {
            q.addBindValue(int(k));
            q.addBindValue(qint64(empreintes[k]));
            if (!q.exec())
                echec(QStringLiteral("cartes"), q);
        }
        const QString ordres[] = {
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < 49) INSERT INTO ordres SELECT i FROM n"),
            QStringLiteral("INSERT INTO themes (id, nom) VALUES (1, 'Géographie'), (2, "
                           "'Histoire'), (3, 'Sciences'), (4, 'Nature'), (5, 'Arts'), (6, "
                           "'Musique'), (7, 'Sport'), (8, 'Cinéma'), (9, 'Langue')"),
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < %1) INSERT INTO parties SELECT i, strftime('%Y-%m-%dT%H:%M:%S', "
                           "'2000-01-01', '+' || (i * 3) || ' hours'), 'BASE.MVQ', 'normal', 50, "
                           "'TOUS LES THEMES', 60, 0, 50 FROM n")
                .arg(NbParties),
            QStringLiteral("INSERT INTO joueurs SELECT id, 0, 'ALICE', abs(random()) % 101, 0, 1 "
                           "FROM parties"),
            QStringLiteral("INSERT INTO joueurs SELECT id, 1, 'BRUNO', abs(random()) % 101, 0, 2 "
                           "FROM parties"),
            QStringLiteral("INSERT INTO questions SELECT p.id, o.k + 1, c.empreinte, 1 + c.k % 9, "
                           "abs(random()) % 2, abs(random()) % 2, -1 FROM parties p, ordres o "
                           "JOIN cartes c ON c.k = (p.id * 50 + o.k) % %1")
                .arg(NbQuestionsBase),
            QStringLiteral("INSERT INTO dernieres_poses SELECT 'BASE.MVQ', empreinte, "
                           "max(partie) FROM questions GROUP BY empreinte"),
            QStringLiteral("INSERT INTO bilan_questions SELECT empreinte, count(*), "
                           "sum((reponse_j1 >= 0) + (reponse_j2 >= 0) + (reponse_j3 >= 0)), "
                           "sum((reponse_j1 = 1) + (reponse_j2 = 1) + (reponse_j3 = 1)) "
                           "FROM questions GROUP BY empreinte"),
            QStringLiteral("COMMIT"),
        };
        for (const QString &o : ordres)
            if (!q.exec(o))
                echec(o.left(60), q);
    }
    QSqlDatabase::removeDatabase(nom);
}

QString dossierAvecHistorique()
{
    const QString d = preparerDossier(QStringLiteral("historique"));
    genererHistorique(d);
    return d;
}

QString dossierSansHistorique()
{
    return preparerDossier(QStringLiteral("sans-historique"));
}

// ---- the draw

// BASE.TMP: the whole file selected (TOUS LES THEMES), as the launch writes it.
QString baseTmp()
{
    const QString chemin = QDir(dossierAvecHistorique()).filePath(QStringLiteral("BASE.TMP"));
    if (!QFile::exists(chemin))
        QFile::copy(QDir(dossierAvecHistorique()).filePath(QStringLiteral("BASE.MVQ")), chemin);
    return chemin;
}

struct Hasard : Chance {
    double uniform() override { return std::uniform_real_distribution<double>(0, 1)(moteur); }
    void reseed() override { moteur.seed(++graine); }
    void beep() override {}
    std::mt19937_64 moteur;
    unsigned graine = 1;
};

// Before the draw, untimed, what the game has done by then: the menu has
// read the last uses of the file's questions while it waited, and the
// launch has hashed the records it selected into BASE.TMP.
historique::Historique *historiqueOuvert = nullptr;
std::vector<std::int64_t> empreintesBase;
Hasard hasard;

BenchRegistrar tirage{{
    QStringLiteral("HistoryDrawAvoidingRepeats"),
    QStringLiteral("today's draw of 50 of 1000 questions (option off); history of 100 000 games "
                   "open"),
    1.5,
    [] {
        const QDir d(dossierAvecHistorique());
        selectionnerQuestions(d.filePath(QStringLiteral("BASE.MVQ")), baseTmp(), ChoixThemes{},
                              &empreintesBase);
        historiqueOuvert = new historique::Historique(d.path());
        historiqueOuvert->dernieresPoses(QStringLiteral("BASE.MVQ"));
    },
    [] { return chrono([] { tirerQuestions(baseTmp(), 50, hasard); }); },
    [] {
        return chrono([] {
            tirerQuestionsPreferees(baseTmp(), 50, hasard,
                                    historiqueOuvert->dernieresPoses(QStringLiteral("BASE.MVQ")),
                                    &empreintesBase);
        });
    },
    {},
}};

// The launch's selection of the whole file, hashing what it selects (the
// draw avoiding repeats) against the same selection without.
BenchRegistrar selection{{
    QStringLiteral("HistoryLaunchSelectionHashes"),
    QStringLiteral("the launch's selection of 1000 questions without their hashes"),
    1.5,
    [] { baseTmp(); },
    [] {
        return chrono([] {
            selectionnerQuestions(
                QDir(dossierAvecHistorique()).filePath(QStringLiteral("BASE.MVQ")), baseTmp(),
                ChoixThemes{});
        });
    },
    [] {
        return chrono([] {
            selectionnerQuestions(
                QDir(dossierAvecHistorique()).filePath(QStringLiteral("BASE.MVQ")), baseTmp(),
                ChoixThemes{}, &empreintesBase);
        });
    },
    {},
}};

// Opening the history, once per run (Qt's SQLite driver, the schema check),
// as the first game of a run does before its draw.
BenchRegistrar ouverture{{
    QStringLiteral("HistoryOpen"),
    QStringLiteral("today's draw of 50 of 1000 questions (option off)"),
    20.0,
    [] { baseTmp(); },
    [] { return chrono([] { tirerQuestions(baseTmp(), 50, hasard); }); },
    [] {
        return chrono([] {
            historique::Historique h(dossierAvecHistorique());
            h.disponible();
        });
    },
    {},
}};

// ---- the main menu and the Palmarès window

struct Menu {
    explicit Menu(const QString &dossier) : ctx(fake.platform(), dossier)
    {
        ctx.menu.mesureEcran = [] { return QSize(1024, 768); };
        ctx.menu.quitter = [] {};
    }
    FakePlatform fake;
    ContexteJeu ctx;
};

// The main menu built and painted once.
double ouvrirMenu(const QString &dossier)
{
    Menu m(dossier);
    std::unique_ptr<FormMAIN> menu;
    const double ms = chrono([&] {
        menu = std::make_unique<FormMAIN>(m.ctx, [] {});
        menu->show();
        menu->repaint();
        QApplication::processEvents();
    });
    menu.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ms;
}

BenchRegistrar menu{{
    QStringLiteral("HistoryMenuStartup"),
    QStringLiteral("the main menu's start-up without a history"),
    1.2,
    [] {
        dossierAvecHistorique();
        dossierSansHistorique();
    },
    [] { return ouvrirMenu(dossierSansHistorique()); },
    [] { return ouvrirMenu(dossierAvecHistorique()); },
    {},
}};

BenchRegistrar palmares{{
    QStringLiteral("HistoryPalmaresWindow"),
    QStringLiteral("the main menu's start-up (history of 100 000 games)"),
    3.0,
    [] { dossierAvecHistorique(); },
    [] { return ouvrirMenu(dossierAvecHistorique()); },
    [] {
        Menu m(dossierAvecHistorique());
        std::unique_ptr<FormPalmares> p;
        const double ms = chrono([&] {
            p = std::make_unique<FormPalmares>(m.ctx);
            p->show();
            p->repaint();
            QApplication::processEvents();
        });
        p.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ms;
    },
    {},
}};

} // namespace
