// The editor's tools on a 32767-record file: a transfer of every card into
// an empty file against one durable copy of the file, and a text search
// that finds nothing against one sequential read.
#include "Bench.h"

#include "DurableFile.h"
#include "Recherche.h"
#include "RecordFile.h"
#include "Transfert.h"

#include <QDir>
#include <QFile>

namespace
{

QString cible(const QString &nom)
{
    return QDir(benchFolder()).filePath(nom);
}

BenchRegistrar transfertComplet{{
    QStringLiteral("TransferAllCards"),
    QStringLiteral("one durable copy of a 32767-record file"),
    2.0,
    [] { benchQuestionFile(); },
    [] {
        QFile::remove(cible(QStringLiteral("COPIE.MVQ")));
        durable::reecrire(cible(QStringLiteral("COPIE.MVQ")), lireTout(benchQuestionFile()));
    },
    [] {
        QFile::remove(cible(QStringLiteral("DEST.MVQ")));
        transfert::transferer(benchQuestionFile(), cible(QStringLiteral("DEST.MVQ")),
                              transfert::Choix::Toutes);
    },
    {},
}};

BenchRegistrar rechercheVaine{{
    QStringLiteral("TextSearchNotFound"),
    QStringLiteral("one sequential read of a 32767-record file"),
    2.0,
    [] { benchQuestionFile(); },
    [] { lireTout(benchQuestionFile()); },
    [] {
        recherche::suivante(benchQuestionFile(), 1, 32767,
                            recherche::texteDansQuestion(QStringLiteral("Éléphant rose")));
    },
    {},
}};

} // namespace
