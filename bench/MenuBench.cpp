// Figures of the game's menu: the per-theme count, the start-up of the
// game to its main menu, and the launch selection.
#include "Bench.h"

#include "FormMAIN.h"
#include "GameContext.h"
#include "QuestionPasses.h"
#include "QuestionRecord.h"
#include "RecordFile.h"
#include "Settings.h"
#include "ThemeFile.h"
#include "fake/Fakes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{

QString chemin(const QString &nom)
{
    return QDir(benchFolder()).filePath(nom);
}

// A program directory holding the 32767-record file as the delivered base.
QString dossierMenu()
{
    const QString dossier = chemin(QStringLiteral("menu"));
    if (QFile::exists(QDir(dossier).filePath(QStringLiteral("BASE.MVQ"))))
        return dossier;
    QDir().mkpath(dossier);
    QFile::copy(benchQuestionFile(), QDir(dossier).filePath(QStringLiteral("BASE.MVQ")));
    ThemeTable t;
    const char *noms[] = {"Géographie", "Histoire", "Sciences", "Nature", "Arts",
                          "Musique",    "Sport",    "Cinéma",   "Langue"};
    for (int k = 0; k < 9; ++k)
        t.setNom(k, QString::fromUtf8(noms[k]));
    themes::ecrire(QDir(dossier).filePath(QStringLiteral("BASE.prm")), t);
    Settings s(dossier);
    s.record.SansConseil = 1;
    s.SaveSettings();
    return dossier;
}

// ---- AffichageNBQuestions through the real menu

struct MenuOuvert {
    FakePlatform fake;
    GameContext ctx{fake.platform(), dossierMenu()};
    std::unique_ptr<FormMAIN> menu;
};
MenuOuvert *menuOuvert = nullptr;

BenchRegistrar comptage{{
    QStringLiteral("AffichageNBQuestions"),
    QStringLiteral("one sequential read of a 32767-record file"),
    1.5,
    [] {
        if (!menuOuvert) {
            menuOuvert = new MenuOuvert;
            menuOuvert->ctx.menu.mesureEcran = [] { return QSize(1024, 768); };
            menuOuvert->menu = std::make_unique<FormMAIN>(menuOuvert->ctx, [] {});
        }
    },
    [] { lireTout(QDir(dossierMenu()).filePath(QStringLiteral("BASE.MVQ"))); },
    [] { menuOuvert->menu->AffichageNBQuestions(); },
    {},
}};

// ---- start-up of the game, as a process, to the main menu shown

QString programmeJeu()
{
    // The game runs from a program directory of its own, beside its data.
    const QString copie = QDir(dossierMenu()).filePath(QStringLiteral("MalvidoJeu"));
    if (!QFile::exists(copie)) {
        const QString construit = QDir(QCoreApplication::applicationDirPath())
                                      .filePath(QStringLiteral("../Malvido/MalvidoJeu"));
        if (!QFile::copy(construit, copie)) {
            std::fprintf(stderr, "MalvidoJeu introuvable : %s\n", qPrintable(construit));
            std::exit(2);
        }
        QFile::setPermissions(copie, QFile::permissions(construit));
    }
    return copie;
}

void demarrer(const QString &programme)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MALVIDO_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(programme, {});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s did not start and stop cleanly\n", qPrintable(programme));
        std::exit(2);
    }
}

BenchRegistrar demarrage{{
    QStringLiteral("StartupMalvidoJeu"),
    QStringLiteral("start-up of a minimal Qt Widgets program showing one window"),
    3.0,
    [] { programmeJeu(); },
    [] {
        demarrer(QDir(QCoreApplication::applicationDirPath())
                     .filePath(QStringLiteral("bench_minimal_window")));
    },
    [] { demarrer(programmeJeu()); },
    {},
}};

// ---- the launch selection: CHOIX PERSONNALISE with all nine themes

ChoixThemes tousCoches()
{
    ChoixThemes c;
    c.genre = ChoixThemes::Genre::Perso;
    c.perso.fill(true);
    return c;
}

// The selection as one pass per ticked theme over the file, record by
// record: what the fast selection must reproduce byte for byte.
QByteArray selectionParPasses(const QString &source)
{
    QByteArray out;
    RecordFile f;
    f.open(source);
    for (int t = 0; t < 9; ++t)
        for (qint64 n = 1; n <= f.count(); ++n) {
            const QByteArray r = f.readRaw(n);
            if (numThemeBrut(r) == t)
                out += r;
        }
    return out;
}

BenchRegistrar selection{{
    QStringLiteral("LaunchSelectionPersonalised"),
    QStringLiteral("one plain copy of a 32767-record file"),
    1.5,
    [] {
        const QString source = benchQuestionFile();
        const ResultatSelection r =
            selectionnerQuestions(source, chemin(QStringLiteral("BASE.TMP")), tousCoches());
        QFile f(chemin(QStringLiteral("BASE.TMP")));
        f.open(QIODevice::ReadOnly);
        if (!r.ok || f.readAll() != selectionParPasses(source)) {
            std::fprintf(stderr, "LaunchSelectionPersonalised: BASE.TMP differs from the "
                                 "per-theme passes\n");
            std::exit(2);
        }
    },
    [] {
        const QByteArray tout = lireTout(benchQuestionFile());
        QFile f(chemin(QStringLiteral("COPIE.MVQ")));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(tout);
    },
    [] {
        selectionnerQuestions(benchQuestionFile(), chemin(QStringLiteral("BASE.TMP")),
                              tousCoches());
    },
    {},
}};

} // namespace
