// SPDX-License-Identifier: GPL-3.0-or-later
#include "Reglages.h"

#include "Cp1252.h"
#include "DurableFile.h"
#include "Fichiers.h"
#include "LittleEndian.h"
#include "RaisonErreur.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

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
    return true;
}

bool Reglages::SaveSettings(QString *erreur)
{
    return durable::reecrire(chemin(), fiche.encode(), erreur);
}

bool Reglages::ResetSettings()
{
    QFile f(chemin());
    return !f.exists() || f.remove();
}
