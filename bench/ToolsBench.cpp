// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's tools on a 32767-record file: a transfer of every card into
// a new file against one durable copy of the file (the destination's new
// size), and a text search that finds nothing against one read.
#include "Bench.h"

#include "Recherche.h"
#include "Transfert.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace
{

BenchRegistrar transfertComplet{{
    QStringLiteral("TransferAllCards"),
    QStringLiteral("one durable copy of a 32767-record file"),
    1.3,
    [] {
        benchQuestionFile();
        QFile::remove(benchPath(QStringLiteral("COPIE.MVQ")));
        QFile::remove(benchPath(QStringLiteral("DEST.MVQ")));
    },
    [] {
        return chrono([] {
            plancher::copieDurable(benchQuestionFile(), benchPath(QStringLiteral("COPIE.MVQ")));
        });
    },
    [] {
        transfert::Resultat r;
        const double ms = chrono([&] {
            r = transfert::transferer(benchQuestionFile(), benchPath(QStringLiteral("DEST.MVQ")),
                                      transfert::Choix::Toutes);
        });
        if (!r.ok || r.nombre != 32767) {
            std::fprintf(stderr, "TransferAllCards failed: %s\n", qPrintable(r.erreur));
            std::exit(2);
        }
        return ms;
    },
    {},
}};

BenchRegistrar rechercheVaine{{
    QStringLiteral("TextSearchNotFound"),
    QStringLiteral("one read of a 32767-record file"),
    1.5,
    [] { benchQuestionFile(); },
    [] { return chrono([] { plancher::lecture(benchQuestionFile()); }); },
    [] {
        std::optional<int> trouvee;
        const double ms = chrono([&] {
            trouvee =
                recherche::suivante(benchQuestionFile(), 1, 32767,
                                    recherche::texteDansQuestion(QStringLiteral("Éléphant rose")));
        });
        if (trouvee) {
            std::fprintf(stderr, "TextSearchNotFound found a card\n");
            std::exit(2);
        }
        return ms;
    },
    {},
}};

} // namespace
