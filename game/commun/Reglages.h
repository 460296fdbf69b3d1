// SPDX-License-Identifier: GPL-3.0-or-later
// The game's options and best scores: one 180-byte record in options.prm.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>

struct FicheReglages {
    static constexpr int Taille = 180;

    std::array<std::int16_t, 9> ThemesPerso{}; // -1 = in the personalised selection
    std::array<std::int16_t, 2> Ambiance{};    // (0) -1 = no sounds, (1) -1 = no music
    std::uint8_t ModeDelai = 0;                // 0 = no time limit, 1 = personalised
    std::array<QString, 6> NomScore;           // 10 characters each, best first
    std::array<std::uint8_t, 6> PourcentScore{};
    QString MotDePasse;         // 8 characters; blank = not protected
    std::int16_t SansBonus = 0; // -1 = bonus spots switched off
    QString MessageMenu;        // 66 characters
    std::int16_t DelaiRep = 0;
    QString FichierDefaut;        // 12 characters
    std::uint8_t SansConseil = 0; // 1 = no tips window

    // Short input reads as if padded with zero bytes: the all-zero record.
    static FicheReglages decode(QByteArrayView bytes);
    QByteArray encode() const;

    bool operator==(const FicheReglages &) const = default;
};

// The reglages module: owns the in-memory record of the running game.
class Reglages
{
  public:
    explicit Reglages(QString dossierProgramme) : dossier_(std::move(dossierProgramme)) {}

    QString chemin() const;

    // Reads record 1, creating a missing file empty. False (with the reason)
    // when the file can be neither read nor created; the record is then the
    // all-zero one.
    bool LoadSettings(QString *erreur = nullptr);
    // Writes the record durably (scratch file, flush, atomic rename). Two
    // windows of the game may share the file: under a lock, the record is
    // merged into the file as it is now (see `fusionner`) and `fiche`
    // becomes what was written.
    bool SaveSettings(QString *erreur = nullptr);
    // Deletes options.prm; the in-memory record is kept.
    bool ResetSettings();

    // What a window writes over the file another window may have changed
    // since `lu` was read: each field this window changed (`mien` differs
    // from `lu`) takes its value, every other field keeps the file's; the
    // best scores of both are merged, the six highest kept, best first.
    static FicheReglages fusionner(const FicheReglages &lu, const FicheReglages &mien,
                                   const FicheReglages &disque);

    FicheReglages fiche;

  private:
    QString dossier_;
    FicheReglages lu_; // the record as last read from the file or written to it
};
