// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reglages.h"

#include "Cp1252.h"
#include "DurableFile.h"
#include "Fichiers.h"
#include "LittleEndian.h"
#include "RaisonErreur.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>
#include <vector>

namespace
{

// Field offsets and widths of options.prm.
constexpr int OffThemesPerso = 0;
constexpr int OffAmbiance = 18;
constexpr int OffModeDelai = 22;
constexpr int OffNomScore = 23, LgNomScore = 10;
constexpr int OffPourcentScore = 83;
constexpr int OffMotDePasse = 89, LgMotDePasse = 8;
constexpr int OffSansBonus = 97;
constexpr int OffMessageMenu = 99, LgMessageMenu = 66;
constexpr int OffDelaiRep = 165;
constexpr int OffFichierDefaut = 167, LgFichierDefaut = 12;
constexpr int OffSansConseil = 179;

// Held while options.prm is read or rewritten: two windows of the game
// never interleave a read and a rewrite. Waits a little for the other
// window; without a lock file (a folder that cannot be written) the file
// is used as before.
class Verrou
{
  public:
    explicit Verrou(const QString &fichier) : verrou_(fichier + QStringLiteral(".lock"))
    {
        verrou_.setStaleLockTime(10'000);
        verrou_.tryLock(2'000);
    }

  private:
    QLockFile verrou_;
};

FicheReglages lireDisque(const QString &chemin, bool *present)
{
    const QFileInfo info(chemin);
    *present = info.exists() && info.isFile();
    if (!*present)
        return {};
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        *present = false;
        return {};
    }
    return FicheReglages::decode(f.read(FicheReglages::Taille));
}

} // namespace

FicheReglages FicheReglages::decode(QByteArrayView bytes)
{
    QByteArray full = bytes.first(qMin<qsizetype>(bytes.size(), Taille)).toByteArray();
    if (full.size() < Taille)
        full.append(Taille - full.size(), '\0');
    const char *p = full.constData();
    auto text = [p](int off, int len) { return cp1252::readField({p + off, len}); };

    FicheReglages s;
    for (int t = 0; t < 9; ++t)
        s.ThemesPerso[t] = le::readI16(p + OffThemesPerso + 2 * t);
    for (int i = 0; i < 2; ++i)
        s.Ambiance[i] = le::readI16(p + OffAmbiance + 2 * i);
    s.ModeDelai = static_cast<std::uint8_t>(p[OffModeDelai]);
    for (int k = 0; k < 6; ++k) {
        s.NomScore[k] = text(OffNomScore + k * LgNomScore, LgNomScore);
        s.PourcentScore[k] = static_cast<std::uint8_t>(p[OffPourcentScore + k]);
    }
    s.MotDePasse = text(OffMotDePasse, LgMotDePasse);
    s.SansBonus = le::readI16(p + OffSansBonus);
    s.MessageMenu = text(OffMessageMenu, LgMessageMenu);
    s.DelaiRep = le::readI16(p + OffDelaiRep);
    s.FichierDefaut = text(OffFichierDefaut, LgFichierDefaut);
    s.SansConseil = static_cast<std::uint8_t>(p[OffSansConseil]);
    return s;
}

QByteArray FicheReglages::encode() const
{
    QByteArray out;
    out.reserve(Taille);
    for (auto f : ThemesPerso)
        le::appendI16(out, f);
    for (auto f : Ambiance)
        le::appendI16(out, f);
    out += static_cast<char>(ModeDelai);
    for (const QString &nom : NomScore)
        out += cp1252::field(nom, LgNomScore);
    for (auto pc : PourcentScore)
        out += static_cast<char>(pc);
    out += cp1252::field(MotDePasse, LgMotDePasse);
    le::appendI16(out, SansBonus);
    out += cp1252::field(MessageMenu, LgMessageMenu);
    le::appendI16(out, DelaiRep);
    out += cp1252::field(FichierDefaut, LgFichierDefaut);
    out += static_cast<char>(SansConseil);
    Q_ASSERT(out.size() == Taille);
    return out;
}

QString Reglages::chemin() const
{
    return fichiers::chercher(dossier_, QStringLiteral("options.prm"));
}

bool Reglages::LoadSettings(QString *erreur)
{
    Verrou verrou(chemin());
    // A folder, a pipe or a device in its place is never opened (a pipe
    // would hold the game up before any window).
    const QFileInfo info(chemin());
    if (info.exists() && !info.isFile()) {
        fiche = {};
        if (erreur)
            *erreur = erreurs::raisonFichier(chemin());
        return false;
    }
    QFile f(chemin());
    if (!f.exists()) {
        fiche = {};
        // Created empty as the record file opening does; a folder that
        // cannot be written only loses that empty file.
        if (!f.open(QIODevice::WriteOnly)) {
            if (erreur)
                *erreur = erreurs::raisonFichier(f, errno);
            return false;
        }
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        fiche = {};
        if (erreur)
            *erreur = erreurs::raisonFichier(f, errno);
        return false;
    }
    fiche = FicheReglages::decode(f.read(FicheReglages::Taille));
    lu_ = fiche;
    return true;
}

FicheReglages Reglages::fusionner(const FicheReglages &lu, const FicheReglages &mien,
                                  const FicheReglages &disque)
{
    FicheReglages r = disque;
    auto prendre = [](auto &champ, const auto &l, const auto &m) {
        if (!(m == l))
            champ = m;
    };
    for (size_t t = 0; t < r.ThemesPerso.size(); ++t)
        prendre(r.ThemesPerso[t], lu.ThemesPerso[t], mien.ThemesPerso[t]);
    for (size_t i = 0; i < r.Ambiance.size(); ++i)
        prendre(r.Ambiance[i], lu.Ambiance[i], mien.Ambiance[i]);
    prendre(r.ModeDelai, lu.ModeDelai, mien.ModeDelai);
    prendre(r.MotDePasse, lu.MotDePasse, mien.MotDePasse);
    prendre(r.SansBonus, lu.SansBonus, mien.SansBonus);
    prendre(r.MessageMenu, lu.MessageMenu, mien.MessageMenu);
    prendre(r.DelaiRep, lu.DelaiRep, mien.DelaiRep);
    prendre(r.FichierDefaut, lu.FichierDefaut, mien.FichierDefaut);
    prendre(r.SansConseil, lu.SansConseil, mien.SansConseil);

    // The best scores: each result (name and percentage) as many times as
    // the more of the two tables holds it, the highest six kept. Among
    // equal percentages this window's order comes first (a new result sits
    // above the equal ones), then what only the file holds.
    using Entree = std::pair<QString, int>;
    std::vector<Entree> tous;
    std::map<Entree, int> miens;
    for (int k = 0; k < 6; ++k) {
        const Entree e{mien.NomScore[size_t(k)].trimmed(), mien.PourcentScore[size_t(k)]};
        if (e.second > 0 || !e.first.isEmpty()) {
            tous.push_back(e);
            ++miens[e];
        }
    }
    for (int k = 0; k < 6; ++k) {
        const Entree e{disque.NomScore[size_t(k)].trimmed(), disque.PourcentScore[size_t(k)]};
        if (e.second == 0 && e.first.isEmpty())
            continue;
        if (miens[e] > 0)
            --miens[e];
        else
            tous.push_back(e);
    }
    std::stable_sort(tous.begin(), tous.end(),
                     [](const Entree &a, const Entree &b) { return a.second > b.second; });
    for (size_t k = 0; k < 6; ++k) {
        r.NomScore[k] = k < tous.size() ? tous[k].first : QString();
        r.PourcentScore[k] = k < tous.size() ? std::uint8_t(tous[k].second) : std::uint8_t(0);
    }
    return r;
}

bool Reglages::SaveSettings(QString *erreur)
{
    Verrou verrou(chemin());
    bool present = false;
    const FicheReglages disque = lireDisque(chemin(), &present);
    const FicheReglages ecrite = present ? fusionner(lu_, fiche, disque) : fiche;
    if (!durable::reecrire(chemin(), ecrite.encode(), erreur))
        return false;
    fiche = ecrite;
    lu_ = ecrite;
    return true;
}

bool Reglages::ResetSettings()
{
    QFile f(chemin());
    return !f.exists() || f.remove();
}
