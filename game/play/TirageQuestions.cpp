#include "TirageQuestions.h"

#include "Chance.h"
#include "Numbers.h"
#include "RaisonErreur.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

std::vector<int> tirerIndex(int total, int nombre, Chance &chance)
{
    std::vector<int> restants(static_cast<size_t>(std::max(total, 0)));
    for (int i = 0; i < total; ++i)
        restants[static_cast<size_t>(i)] = i;
    std::vector<int> tires;
    tires.reserve(static_cast<size_t>(std::max(nombre, 0)));
    for (int i = 0; i < nombre && !restants.empty(); ++i) {
        chance.reseed();
        const auto r = static_cast<long long>(restants.size());
        auto c = static_cast<long long>(double(r) * chance.uniform());
        c = std::clamp(c, 0LL, r - 1); // a uniform() of exactly 1 would overrun
        tires.push_back(restants[static_cast<size_t>(c)]);
        restants.erase(restants.begin() + c);
    }
    return tires;
}

Tirage tirerQuestions(const QString &chemin, int nombre, Chance &chance)
{
    Tirage t;
    QFile f(chemin);
    if (!QFileInfo::exists(chemin)) {
        t.erreur = QStringLiteral("Le fichier des questions de la partie (%1) est introuvable.")
                       .arg(QFileInfo(chemin).fileName());
        return t;
    }
    if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly)) {
        t.erreur = QStringLiteral("Le fichier des questions de la partie (%1) ne peut pas être "
                                  "lu : %2.")
                       .arg(QFileInfo(chemin).fileName(), erreurs::raisonFichier(f, errno));
        return t;
    }
    const qint64 total = f.size() / QuestionRecord::Taille;
    if (nombre < 1 || total < nombre) {
        t.erreur =
            QStringLiteral("Le fichier des questions de la partie (%1) contient%2 "
                           "question(s) alors que la partie en demande%3.")
                .arg(QFileInfo(chemin).fileName(), nombreMessage(total), nombreMessage(nombre));
        return t;
    }
    const auto tires =
        tirerIndex(static_cast<int>(std::min<qint64>(total, 1 << 30)), nombre, chance);
    t.questions.reserve(tires.size());
    for (int index : tires) {
        QByteArray octets;
        if (f.seek(qint64(index) * QuestionRecord::Taille))
            octets = f.read(QuestionRecord::Taille);
        if (octets.size() != QuestionRecord::Taille) {
            t.questions.clear();
            t.erreur = QStringLiteral("Le fichier des questions de la partie (%1) ne peut pas "
                                      "être lu : %2.")
                           .arg(QFileInfo(chemin).fileName(), erreurs::raisonFichier(f, errno));
            return t;
        }
        t.questions.push_back(QuestionRecord::decode(octets));
    }
    t.ok = true;
    return t;
}
