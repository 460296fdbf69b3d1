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

// Records to write, in order, as runs of neighbouring records of the source.
struct Morceau {
    qint64 debut = 0;
    qint64 nombre = 0;
};

// The runs go out through one buffer kept for the whole program: short runs
// (a personalised choice takes its records one at a time, theme after theme)
// are gathered into it and written a buffer at a time; a run longer than the
// buffer is written straight from the source.
class Rassembleur
{
  public:
    Rassembleur(int fd, QString *erreur) : fd_(fd), erreur_(erreur) {}

    bool ajouter(const char *p, std::size_t n)
    {
        if (n >= TailleTampon)
            return vider() && ecrire(p, n);
        if (plein_ + n > TailleTampon && !vider())
            return false;
        std::memcpy(tampon() + plein_, p, n);
        plein_ += n;
        return true;
    }

    bool vider()
    {
        const std::size_t n = plein_;
        plein_ = 0;
        return n == 0 || ecrire(tampon(), n);
    }

  private:
    static constexpr std::size_t TailleTampon = std::size_t(durable::TailleBloc);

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
            const ssize_t e = ::write(fd_, p, std::min(n, TailleTampon));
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

bool ecrireMorceaux(int fd, const char *source, const std::vector<Morceau> &morceaux,
                    QString *erreur)
{
    Rassembleur sortie(fd, erreur);
    for (const Morceau &m : morceaux)
        if (!sortie.ajouter(source + m.debut * FicheQuestion::Taille,
                            std::size_t(m.nombre * FicheQuestion::Taille)))
            return false;
    return sortie.vider();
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
    auto theme = [p](qint64 i) {
        return static_cast<unsigned char>(
            p[i * FicheQuestion::Taille + FicheQuestion::OffNumTheme]);
    };

    std::vector<Morceau> morceaux;
    auto ajouter = [&morceaux](qint64 i) {
        if (!morceaux.empty() && morceaux.back().debut + morceaux.back().nombre == i)
            ++morceaux.back().nombre;
        else
            morceaux.push_back({i, 1});
    };
    switch (choix.genre) {
    case ChoixThemes::Genre::Tous:
        if (n > 0)
            morceaux.push_back({0, n});
        break;
    case ChoixThemes::Genre::Theme:
        for (qint64 i = 0; i < n; ++i)
            if (theme(i) == choix.theme)
                ajouter(i);
        break;
    case ChoixThemes::Genre::Perso: {
        // Grouped by theme in theme order, each group in file order.
        std::array<std::vector<qint64>, 9> groupes;
        for (qint64 i = 0; i < n; ++i) {
            const int t = theme(i);
            if (t <= 8 && choix.perso[t])
                groupes[t].push_back(i);
        }
        for (const auto &g : groupes)
            for (qint64 i : g)
                ajouter(i);
        break;
    }
    }

    QFile out(cible);
    bool ok = out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (ok)
        ok = ecrireMorceaux(out.handle(), p, morceaux, &res.erreur);
    qint64 ecrits = 0;
    for (const Morceau &m : morceaux)
        ecrits += m.nombre;
    if (!ok || !out.flush()) {
        res.ok = false;
        if (res.erreur.isEmpty())
            res.erreur = erreurs::raisonFichier(out, errno);
        out.close();
        QFile::remove(cible);
        return res;
    }
    res.nombre = ecrits;
    if (empreintes) {
        // From the mapped source, while its pages are still at hand.
        empreintes->reserve(std::size_t(ecrits));
        for (const Morceau &m : morceaux)
            for (qint64 i = m.debut; i < m.debut + m.nombre; ++i)
                empreintes->push_back(historique::empreinte(
                    QByteArrayView(p + i * FicheQuestion::Taille, FicheQuestion::Taille)));
    }
    return res;
}
