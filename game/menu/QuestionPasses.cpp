// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuestionPasses.h"

#include "QuestionRecord.h"
#include "RaisonErreur.h"
#include "RecordFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <sys/uio.h>

#include <vector>

namespace
{

// Records to write, in order, as runs of neighbouring records of the source.
struct Morceau {
    qint64 debut = 0;
    qint64 nombre = 0;
};

// Writes the runs straight from the source's bytes, many at a time.
bool ecrireMorceaux(int fd, const char *source, const std::vector<Morceau> &morceaux,
                    QString *erreur)
{
    std::vector<iovec> lot;
    lot.reserve(IOV_MAX);
    auto vider = [&]() {
        std::size_t premier = 0;
        while (premier < lot.size()) {
            const int nb = int(std::min<std::size_t>(lot.size() - premier, IOV_MAX));
            const ssize_t n = ::writev(fd, lot.data() + premier, nb);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                *erreur = erreurs::raisonSysteme(errno);
                return false;
            }
            // A short write: skip what went out, then go on.
            std::size_t reste = std::size_t(n);
            while (premier < lot.size() && reste >= lot[premier].iov_len)
                reste -= lot[premier++].iov_len;
            if (reste > 0) {
                lot[premier].iov_base = static_cast<char *>(lot[premier].iov_base) + reste;
                lot[premier].iov_len -= reste;
            }
        }
        lot.clear();
        return true;
    };
    for (const Morceau &m : morceaux) {
        lot.push_back({const_cast<char *>(source + m.debut * QuestionRecord::Taille),
                       std::size_t(m.nombre * QuestionRecord::Taille)});
        if (lot.size() == IOV_MAX && !vider())
            return false;
    }
    return vider();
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
    RecordFile f;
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
                                        const ChoixThemes &choix)
{
    ResultatSelection res;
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
        RecordFile creation; // a missing file is created empty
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
    const QByteArrayView donnees = lecture.enregistrements();
    const qint64 n = donnees.size() / QuestionRecord::Taille;
    const char *p = donnees.data();
    auto theme = [p](qint64 i) {
        return static_cast<unsigned char>(
            p[i * QuestionRecord::Taille + QuestionRecord::OffNumTheme]);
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
    return res;
}
