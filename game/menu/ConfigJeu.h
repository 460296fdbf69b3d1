// The game's own configuration, MalvidoJeu.ini in the program directory,
// for what options.prm cannot hold: the master password of the options and
// the address of the product's web site. Nothing is written there by the
// game; a missing file or key gives the default.
#pragma once

#include <QString>

namespace configJeu
{

inline constexpr const char *NomFichier = "MalvidoJeu.ini";
inline constexpr const char *CleMotDePasseMaitre = "motDePasseMaitre";
inline constexpr const char *CleAdresseSite = "adresseSite";
inline constexpr const char *MotDePasseMaitreParDefaut = "tilbucho";
inline constexpr const char *AdresseSiteParDefaut = "https://malvido.example.org/";

// The password that opens the options whatever password is in force. An
// empty value in the file switches it off.
QString motDePasseMaitre(const QString &dossierProgramme);
QString adresseSite(const QString &dossierProgramme);

} // namespace configJeu
