// The editor on a 32767-record file: deleting a card and the sort on
// quitting against one durable copy of the file, opening the file against
// one sequential read.
#include "Bench.h"

#include "DurableFile.h"
#include "Fakes.h"
#include "Fiches.h"
#include "FormEdit.h"
#include "RecordFile.h"

#include <QDir>
#include <QFile>

#include <memory>

namespace
{

// A program directory of its own, holding a copy of the bench file.
QString dossierAvecBase(const QString &nom)
{
    const QString dossier = QDir(benchFolder()).filePath(nom);
    QDir().mkpath(dossier);
    const QString base = QDir(dossier).filePath(QStringLiteral("BASE.MVQ"));
    QFile::remove(base);
    QFile::copy(benchQuestionFile(), base);
    return dossier;
}

// One durable copy: read the file, write it to a new file, flush it to
// disk and rename it into place.
void copieDurable()
{
    const QByteArray contenu = lireTout(benchQuestionFile());
    durable::reecrire(QDir(benchFolder()).filePath(QStringLiteral("COPIE.MVQ")), contenu);
}

struct Editeur {
    FakePlatform plateforme{QStringLiteral("MalvidoEdit")};
    std::unique_ptr<FormEdit> fenetre;
};

Editeur &editeur(const QString &nom)
{
    static std::map<QString, std::unique_ptr<Editeur>> tous;
    if (tous.empty())
        benchTeardowns().push_back([] { tous.clear(); });
    auto &e = tous[nom];
    if (!e) {
        e = std::make_unique<Editeur>();
        e->fenetre = std::make_unique<FormEdit>(e->plateforme.platform(), dossierAvecBase(nom));
    }
    return *e;
}

BenchRegistrar suppression{{
    QStringLiteral("EditorDeleteCard"),
    QStringLiteral("one durable copy of a 32767-record file"),
    2.0,
    [] { editeur(QStringLiteral("suppression")); },
    copieDurable,
    [] {
        FormEdit &f = *editeur(QStringLiteral("suppression")).fenetre;
        f.etat.FicheCourante = 2;
        f.Lit();
        f.Supprimer_Click();
    },
    {},
}};

BenchRegistrar tri{{
    QStringLiteral("EditorSortOnQuit"),
    QStringLiteral("one durable copy of a 32767-record file"),
    2.0,
    [] { dossierAvecBase(QStringLiteral("tri")); },
    copieDurable,
    [] {
        fiches::trierParTheme(QDir(QDir(benchFolder()).filePath(QStringLiteral("tri")))
                                  .filePath(QStringLiteral("BASE.MVQ")));
    },
    {},
}};

BenchRegistrar ouverture{{
    QStringLiteral("EditorInitialisation"),
    QStringLiteral("one sequential read of a 32767-record file"),
    1.5,
    [] { editeur(QStringLiteral("ouverture")); },
    [] { lireTout(benchQuestionFile()); },
    [] { editeur(QStringLiteral("ouverture")).fenetre->Initialisation(); },
    {},
}};

} // namespace
