// SPDX-License-Identifier: GPL-3.0-or-later
#include "TirageQuestions.h"

#include "Chance.h"
#include "Empreinte.h"
#include "Numbers.h"
#include "RaisonErreur.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <numeric>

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

std::vector<int> tirerIndexPreferes(const std::vector<std::int64_t> &derniere, int nombre,
                                    Chance &chance)
{
    const int total = int(derniere.size());
    nombre = std::clamp(nombre, 0, total);
    std::vector<int> ordre(size_t(total), 0);
    std::iota(ordre.begin(), ordre.end(), 0);
    std::stable_sort(ordre.begin(), ordre.end(),
                     [&](int a, int b) { return derniere[size_t(a)] < derniere[size_t(b)]; });
    std::vector<int> choisis;
    choisis.reserve(size_t(nombre));
    size_t debut = 0;
    bool unSeulGroupe = false;
    while (int(choisis.size()) < nombre) {
        size_t fin = debut;
        while (fin < ordre.size() && derniere[size_t(ordre[fin])] == derniere[size_t(ordre[debut])])
            ++fin;
        const int taille = int(fin - debut);
        const int manque = nombre - int(choisis.size());
        if (taille <= manque) {
            choisis.insert(choisis.end(), ordre.begin() + qsizetype(debut),
                           ordre.begin() + qsizetype(fin));
        } else {
            unSeulGroupe = choisis.empty();
            for (int k : tirerIndex(taille, manque, chance))
                choisis.push_back(ordre[debut + size_t(k)]);
        }
        debut = fin;
    }
    if (unSeulGroupe)
        return choisis;
    std::vector<int> melange;
    melange.reserve(choisis.size());
    for (int k : tirerIndex(int(choisis.size()), int(choisis.size()), chance))
        melange.push_back(choisis[size_t(k)]);
    return melange;
}

namespace
{

QString nomDe(const QString &chemin)
{
    return QFileInfo(chemin).fileName();
}

// Opens the game's file and checks that it holds `nombre` records.
bool ouvrir(QFile &f, int nombre, Tirage &t, qint64 &total)
{
    const QString chemin = f.fileName();
    if (!QFileInfo::exists(chemin)) {
        t.erreur = QStringLiteral("Le fichier des questions de la partie (%1) est introuvable.")
                       .arg(nomDe(chemin));
        return false;
    }
    if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly)) {
        t.erreur = QStringLiteral("Le fichier des questions de la partie (%1) ne peut pas être "
                                  "lu : %2.")
                       .arg(nomDe(chemin), erreurs::raisonFichier(f, errno));
        return false;
    }
    total = f.size() / FicheQuestion::Taille;
    if (nombre < 1 || total < nombre) {
        t.erreur = QStringLiteral("Le fichier des questions de la partie (%1) contient%2 "
                                  "question(s) alors que la partie en demande%3.")
                       .arg(nomDe(chemin), nombreMessage(total), nombreMessage(nombre));
        return false;
    }
    return true;
}

QString erreurLecture(const QFile &f)
{
    return QStringLiteral("Le fichier des questions de la partie (%1) ne peut pas être lu : %2.")
        .arg(nomDe(f.fileName()), erreurs::raisonFichier(f, errno));
}

// Reads the records drawn, in the order drawn.
bool lireTires(QFile &f, const std::vector<int> &tires, Tirage &t)
{
    t.questions.reserve(tires.size());
    t.empreintes.reserve(tires.size());
    for (int index : tires) {
        QByteArray octets;
        if (f.seek(qint64(index) * FicheQuestion::Taille))
            octets = f.read(FicheQuestion::Taille);
        if (octets.size() != FicheQuestion::Taille) {
            t.questions.clear();
            t.empreintes.clear();
            t.erreur = erreurLecture(f);
            return false;
        }
        t.questions.push_back(FicheQuestion::decode(octets));
        t.empreintes.push_back(historique::empreinte(octets));
    }
    t.ok = true;
    return true;
}

} // namespace

Tirage tirerQuestions(const QString &chemin, int nombre, Chance &chance)
{
    Tirage t;
    QFile f(chemin);
    qint64 total = 0;
    if (!ouvrir(f, nombre, t, total))
        return t;
    lireTires(f, tirerIndex(static_cast<int>(std::min<qint64>(total, 1 << 30)), nombre, chance), t);
    return t;
}

Tirage tirerQuestionsPreferees(const QString &chemin, int nombre, Chance &chance,
                               const std::unordered_map<std::int64_t, std::int64_t> &dernieresPoses,
                               const std::vector<std::int64_t> *empreintes)
{
    if (dernieresPoses.empty())
        return tirerQuestions(chemin, nombre, chance);
    Tirage t;
    QFile f(chemin);
    qint64 total = 0;
    if (!ouvrir(f, nombre, t, total))
        return t;
    total = std::min<qint64>(total, 1 << 24);
    std::vector<std::int64_t> derniere(size_t(total), 0);
    auto noter = [&](qint64 i, std::int64_t h) {
        const auto it = dernieresPoses.find(h);
        if (it != dernieresPoses.end())
            derniere[size_t(i)] = it->second;
    };
    if (empreintes && qint64(empreintes->size()) == total) {
        for (qint64 i = 0; i < total; ++i)
            noter(i, (*empreintes)[size_t(i)]);
    } else {
        // Every record's hash, read in blocks through one buffer.
        constexpr qint64 ParBloc = 512;
        QByteArray bloc(int(ParBloc * FicheQuestion::Taille), Qt::Uninitialized);
        for (qint64 i = 0; i < total; i += ParBloc) {
            const qint64 n = std::min(ParBloc, total - i);
            const qint64 attendu = n * FicheQuestion::Taille;
            if (f.read(bloc.data(), attendu) != attendu) {
                t.erreur = erreurLecture(f);
                return t;
            }
            for (qint64 k = 0; k < n; ++k)
                noter(i + k,
                      historique::empreinte(QByteArrayView(
                          bloc.constData() + k * FicheQuestion::Taille, FicheQuestion::Taille)));
        }
    }
    lireTires(f, tirerIndexPreferes(derniere, nombre, chance), t);
    return t;
}
