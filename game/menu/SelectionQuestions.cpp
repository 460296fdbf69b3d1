// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelectionQuestions.h"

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
#include <memory>
#include <unistd.h>

#include <vector>

namespace
{

// The records a choice plays, in the order they are written, as runs of
// neighbouring records of the source. For a choice of themes, the theme of
// every record is read once into a small table, and each theme's records
// are then found there, theme after theme: no list of records is built.
class Plan
{
  public:
    Plan(const char *source, qint64 n, const ChoixThemes &choix) : n_(n)
    {
        if (choix.genre == ChoixThemes::Genre::Tous) {
            nombre_ = n;
            return;
        }
        tous_ = false;
        if (choix.genre == ChoixThemes::Genre::Theme) {
            if (choix.theme >= 0 && choix.theme < int(joues_.size()))
                joues_[std::size_t(choix.theme)] = true;
        } else {
            for (std::size_t t = 0; t < choix.perso.size(); ++t)
                joues_[t] = choix.perso[t];
        }
        themes_.resize(std::size_t(n));
        for (qint64 i = 0; i < n; ++i) {
            const auto t = static_cast<unsigned char>(
                source[i * FicheQuestion::Taille + FicheQuestion::OffNumTheme]);
            themes_[std::size_t(i)] = t;
            nombre_ += joues_[t] ? 1 : 0;
        }
    }

    qint64 nombre() const { return nombre_; }

    // Calls visiter(debut, nombre) for each run, in order, while it returns true.
    template <class Visiteur> bool parcourir(Visiteur &&visiter) const
    {
        if (tous_)
            return n_ == 0 || visiter(qint64(0), n_);
        const unsigned char *themes = themes_.data();
        for (std::size_t t = 0; t < joues_.size(); ++t) {
            if (!joues_[t])
                continue;
            for (qint64 i = 0; i < n_;) {
                const auto *trouve = static_cast<const unsigned char *>(
                    std::memchr(themes + i, int(t), std::size_t(n_ - i)));
                if (!trouve)
                    break;
                i = trouve - themes;
                qint64 fin = i + 1;
                while (fin < n_ && themes[fin] == t)
                    ++fin;
                if (!visiter(i, fin - i))
                    return false;
                i = fin;
            }
        }
        return true;
    }

  private:
    qint64 n_;
    bool tous_ = true;
    qint64 nombre_ = 0;
    std::array<bool, 256> joues_{};     // the themes played, by number
    std::vector<unsigned char> themes_; // the theme of every record
};

// The runs go out through one small buffer kept for the whole program:
// short runs (a personalised choice takes its records one at a time, theme
// after theme) are gathered into it and written a whole buffer at a time;
// what a long run holds of whole buffers is written straight from the
// source. Every write but the last thus starts and ends on a page boundary
// of the new file: a write that ends inside a page leaves that page to be
// finished by the next one, and the system then takes a third longer to
// write the file. A quarter of a block is enough to keep the writes large,
// and it stays in the processor's cache between the copy into it and the
// write out of it (a buffer of a whole block, new in the process, made the
// personalised selection a fifth slower).
class Rassembleur
{
  public:
    Rassembleur(int fd, QString *erreur) : fd_(fd), erreur_(erreur) {}

    bool ajouter(const char *p, std::size_t n)
    {
        while (n > 0) {
            if (plein_ == 0 && n >= TailleTampon) {
                const std::size_t direct = n - n % TailleTampon;
                if (!ecrire(p, direct))
                    return false;
                p += direct;
                n -= direct;
                continue;
            }
            const std::size_t morceau = std::min(n, TailleTampon - plein_);
            std::memcpy(tampon() + plein_, p, morceau);
            plein_ += morceau;
            p += morceau;
            n -= morceau;
            if (plein_ == TailleTampon && !vider())
                return false;
        }
        return true;
    }

    bool vider()
    {
        const std::size_t n = plein_;
        plein_ = 0;
        return n == 0 || ecrire(tampon(), n);
    }

  private:
    static constexpr std::size_t TailleTampon = std::size_t(durable::TailleBloc) / 4;

    // Allocated on the first selection and kept: later selections write
    // through memory already in place.
    static char *tampon()
    {
        thread_local const std::unique_ptr<char[]> t(new char[TailleTampon]);
        return t.get();
    }

    // A block at a time, as durable::ecrireParBlocs does (see there why).
    bool ecrire(const char *p, std::size_t n)
    {
        while (n > 0) {
            const ssize_t e = ::write(fd_, p, std::min(n, std::size_t(durable::TailleBloc)));
            if (e < 0 && errno == EINTR)
                continue;
            if (e <= 0) {
                *erreur_ = erreurs::raisonSysteme(e < 0 ? errno : ENOSPC);
                return false;
            }
            p += e;
            n -= std::size_t(e);
        }
        return true;
    }

    int fd_;
    QString *erreur_;
    std::size_t plein_ = 0;
};

bool ecrirePlan(int fd, const char *source, const Plan &plan, QString *erreur)
{
    Rassembleur sortie(fd, erreur);
    return plan.parcourir([&](qint64 debut, qint64 nombre) {
        return sortie.ajouter(source + debut * FicheQuestion::Taille,
                              std::size_t(nombre * FicheQuestion::Taille));
    }) && sortie.vider();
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
    // The source is read once, whatever the number of themes ticked.
    {
        FichierFiches creation; // a missing file is created empty
        creation.open(source);
    }
    // A file that exists but cannot be read is said so; one that could not
    // even be created simply holds no question.
    // Mapped, not read into a fresh buffer: the records go from the page
    // cache to the new file without another copy.
    VueFichier lecture;
    QString erreurLecture;
    if (!lecture.ouvrir(source, &erreurLecture) && QFile::exists(source)) {
        res.ok = false;
        res.sourceIllisible = true;
        res.erreur = erreurLecture;
        return res;
    }
    lecture.chargerPages();
    const QByteArrayView donnees = lecture.enregistrements();
    const qint64 n = donnees.size() / FicheQuestion::Taille;
    const char *p = donnees.data();
    const Plan plan(p, n, choix);

    QFile out(cible);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok)
        ok = ecrirePlan(out.handle(), p, plan, &res.erreur);
    if (!ok || !out.flush()) {
        res.ok = false;
        if (res.erreur.isEmpty())
            res.erreur = erreurs::raisonFichier(out, errno);
        out.close();
        QFile::remove(cible);
        return res;
    }
    res.nombre = plan.nombre();
    if (empreintes) {
        // From the mapped source, while its pages are still at hand.
        empreintes->reserve(std::size_t(plan.nombre()));
        plan.parcourir([&](qint64 debut, qint64 nombre) {
            for (qint64 i = debut; i < debut + nombre; ++i)
                empreintes->push_back(historique::empreinte(
                    QByteArrayView(p + i * FicheQuestion::Taille, FicheQuestion::Taille)));
            return true;
        });
    }
    return res;
}
