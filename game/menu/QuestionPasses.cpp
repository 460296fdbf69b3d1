#include "QuestionPasses.h"

#include "QuestionRecord.h"
#include "RecordFile.h"

#include <QFile>

#include <vector>

ComptesQuestions compterQuestions(const QString &chemin)
{
    ComptesQuestions c;
    RecordFile f;
    if (!f.open(chemin)) {
        c.ok = false;
        c.erreur = f.errorString();
        return c;
    }
    c.total = f.count();
    f.forEach([&c](qint64, QByteArrayView rec) {
        const int t = numThemeBrut(rec);
        if (t <= 8)
            ++c.parTheme[t];
        return true;
    });
    return c;
}

ResultatSelection selectionnerQuestions(const QString &source, const QString &cible,
                                        const ChoixThemes &choix)
{
    ResultatSelection res;
    if (QFile::exists(cible) && !QFile::remove(cible)) {
        res.ok = false;
        res.erreur = QStringLiteral("l'ancien fichier ne peut pas être effacé");
        return res;
    }

    // The source is read once, whatever the number of themes ticked.
    {
        RecordFile creation; // a missing file is created empty
        creation.open(source);
    }
    const QByteArray donnees = lireTout(source);
    const qint64 n = donnees.size() / QuestionRecord::Taille;
    const char *p = donnees.constData();
    auto theme = [p](qint64 i) {
        return static_cast<unsigned char>(
            p[i * QuestionRecord::Taille + QuestionRecord::OffNumTheme]);
    };

    QByteArray sortie;
    auto ajouter = [&](qint64 i) {
        sortie.append(p + i * QuestionRecord::Taille, QuestionRecord::Taille);
    };
    switch (choix.genre) {
    case ChoixThemes::Genre::Tous: sortie = donnees.left(n * QuestionRecord::Taille); break;
    case ChoixThemes::Genre::Theme:
        for (qint64 i = 0; i < n; ++i)
            if (theme(i) == choix.theme)
                ajouter(i);
        break;
    case ChoixThemes::Genre::Perso: {
        std::array<std::vector<qint64>, 9> groupes;
        for (qint64 i = 0; i < n; ++i) {
            const int t = theme(i);
            if (t <= 8 && choix.perso[t])
                groupes[t].push_back(i);
        }
        qint64 total = 0;
        for (const auto &g : groupes)
            total += qint64(g.size());
        sortie.reserve(total * QuestionRecord::Taille);
        for (const auto &g : groupes)
            for (qint64 i : g)
                ajouter(i);
        break;
    }
    }

    QFile out(cible);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(sortie) != sortie.size() || !out.flush()) {
        res.ok = false;
        res.erreur = out.errorString();
        out.close();
        QFile::remove(cible);
        return res;
    }
    res.nombre = sortie.size() / QuestionRecord::Taille;
    return res;
}
