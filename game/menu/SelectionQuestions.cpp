// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelectionQuestions.h"

#include "Blocs.h"
#include "DurableFile.h"
#include "Empreinte.h"
#include "FicheQuestion.h"
#include "FichierFiches.h"
#include "RaisonErreur.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <vector>

namespace
{

// write() of every byte, a block at a time, as durable::ecrireParBlocs does
// (see there why).
bool ecrireTout(int fd, QByteArrayView octets, QString *erreur)
{
    const char *p = octets.data();
    std::size_t n = std::size_t(octets.size());
    while (n > 0) {
        const ssize_t e = ::write(fd, p, std::min(n, std::size_t(durable::TailleBloc)));
        if (e < 0 && errno == EINTR)
            continue;
        if (e <= 0) {
            *erreur = erreurs::raisonSysteme(e < 0 ? errno : ENOSPC);
            return false;
        }
        p += e;
        n -= std::size_t(e);
    }
    return true;
}

bool ecrireA(int fd, qint64 position, QByteArrayView octets, QString *erreur)
{
    const char *p = octets.data();
    std::size_t n = std::size_t(octets.size());
    while (n > 0) {
        const ssize_t e = ::pwrite(fd, p, n, off_t(position));
        if (e < 0 && errno == EINTR)
            continue;
        if (e <= 0) {
            *erreur = erreurs::raisonSysteme(e < 0 ? errno : ENOSPC);
            return false;
        }
        p += e;
        n -= std::size_t(e);
        position += e;
    }
    return true;
}

// The themes a choice plays, numbered in theme order (-1: not played).
std::array<int, 256> rangs(const ChoixThemes &choix, int &nombre)
{
    std::array<int, 256> rang;
    rang.fill(-1);
    nombre = 0;
    // One theme may be any number a record holds; the ticked ones are 0..8.
    const int themes = choix.genre == ChoixThemes::Genre::Theme ? 256 : 9;
    for (int t = 0; t < themes; ++t) {
        const bool joue = choix.genre == ChoixThemes::Genre::Theme ? choix.theme == t
                                                                   : choix.perso[std::size_t(t)];
        if (joue)
            rang[std::size_t(t)] = nombre++;
    }
    return rang;
}

} // namespace

ComptesQuestions compterQuestions(const QString &chemin)
{
    ComptesQuestions c;
    if (QFileInfo::exists(chemin) && !QFileInfo(chemin).isFile()) {
        // A pipe would never end, a device never stop: neither is a question file.
        c.ok = false;
        c.erreur = erreurs::raisonFichier(chemin);
        return c;
    }
    FichierFiches f;
    if (!f.open(chemin)) {
        c.ok = false;
        c.erreur = erreurs::raisonFichier(chemin, errno, f.errorString());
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
                                        const ChoixThemes &choix,
                                        std::vector<std::int64_t> *empreintes)
{
    ResultatSelection res;
    if (empreintes)
        empreintes->clear();
    if (QFile::exists(cible) && !QFile::remove(cible)) {
        res.ok = false;
        res.erreur = QStringLiteral("l'ancien fichier ne peut pas être effacé");
        return res;
    }

    if (QFileInfo::exists(source) && !QFileInfo(source).isFile()) {
        res.ok = false;
        res.sourceIllisible = true;
        res.erreur = erreurs::raisonFichier(source);
        return res;
    }
    // A missing source is created empty.
    {
        FichierFiches creation;
        creation.open(source);
    }
    // A file that exists but cannot be read is said so; one that could not
    // even be created simply holds no question.
    QFile lecture(source);
    if (!lecture.open(QIODevice::ReadOnly)) {
        if (QFile::exists(source)) {
            res.ok = false;
            res.sourceIllisible = true;
            res.erreur = erreurs::raisonFichier(lecture, errno);
            return res;
        }
    }
    const qint64 n = lecture.isOpen() ? lecture.size() / FicheQuestion::Taille : 0;

    QFile out(cible);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    qint64 nombre = 0;
    if (ok && n > 0 && choix.genre == ChoixThemes::Genre::Tous) {
        // Every whole record, in blocks.
        const blocs::Tampon t;
        blocs::Sortie sortie(
            t, [&](QByteArrayView o) { return ecrireTout(out.handle(), o, &res.erreur); });
        // The blocks end inside records: the hash of a record cut in two
        // is taken once its second part is read.
        constexpr qsizetype T = FicheQuestion::Taille;
        char coupe[T];
        qsizetype dansCoupe = 0;
        const auto noter = [&](QByteArrayView o) {
            if (dansCoupe > 0) {
                const qsizetype suite = qMin(T - dansCoupe, o.size());
                std::memcpy(coupe + dansCoupe, o.data(), std::size_t(suite));
                dansCoupe += suite;
                o = o.sliced(suite);
                if (dansCoupe < T)
                    return;
                empreintes->push_back(historique::empreinte(QByteArrayView(coupe, T)));
                dansCoupe = 0;
            }
            qsizetype k = 0;
            for (; k + T <= o.size(); k += T)
                empreintes->push_back(historique::empreinte(o.sliced(k, T)));
            dansCoupe = o.size() - k;
            std::memcpy(coupe, o.data() + k, std::size_t(dansCoupe));
        };
        if (empreintes)
            empreintes->reserve(std::size_t(n));
        ok = blocs::copier(t, lecture.handle(), 0, n * T,
                           [&](QByteArrayView o) {
                               if (empreintes)
                                   noter(o);
                               return sortie.ajouter(o);
                           }) &&
             sortie.vider();
        nombre = n;
    } else if (ok && n > 0) {
        // The records of each theme played, theme after theme, each written
        // at its place in the new file as its part of the buffer fills.
        int joues = 0;
        const std::array<int, 256> rang = rangs(choix, joues);
        std::vector<std::int64_t> places(empreintes ? std::size_t(n) : 0);
        nombre = joues == 0
                     ? 0
                     : blocs::regrouper(
                           lecture.handle(), FicheQuestion::Taille, n, joues,
                           [&rang](QByteArrayView r) { return rang[std::size_t(numThemeBrut(r))]; },
                           [&](qint64 position, QByteArrayView o) {
                               return ecrireA(out.handle(), position, o, &res.erreur);
                           },
                           [&](qint64, qint64 k, QByteArrayView r) {
                               if (empreintes)
                                   places[std::size_t(k)] = historique::empreinte(r);
                           });
        ok = nombre >= 0;
        if (empreintes && ok) {
            places.resize(std::size_t(nombre));
            *empreintes = std::move(places);
        }
    }
    if (!ok || !out.flush()) {
        res.ok = false;
        if (res.erreur.isEmpty())
            res.erreur = erreurs::raisonFichier(out, errno);
        out.close();
        if (empreintes)
            empreintes->clear();
        QFile::remove(cible);
        return res;
    }
    res.nombre = nombre;
    return res;
}
