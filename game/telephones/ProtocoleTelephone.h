// SPDX-License-Identifier: GPL-3.0-or-later
// What a phone may say to the game, read by one strict parser, and what the
// game says back. A phone's message is a flat JSON object of at most
// `TailleMaxMessage` bytes, whose fields are checked one by one: the type
// `t` names the only fields allowed beside it, each of a fixed kind and
// range. Anything else (a field too many or missing, a float, an escape
// giving a control character, bad UTF-8, text after the object) is refused.
//
//   {"t":"bonjour","secret":"<32 hex digits>"}  takes (or takes back) the place
//   {"t":"nom","nom":"<at most 30 characters>"}  the player's name, at the menu
//   {"t":"appui","geste":1..7}                   a press (entrees::Geste)
//   {"t":"pong","h":<the ping's number>}         answer to a ping
#pragma once

#include "EntreesJoueurs.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace telephones
{

inline constexpr int TailleMaxMessage = 256;
inline constexpr int LongueurMaxNom = 30; // characters, before the menu's own checks
inline constexpr int LongueurJeton = 32;  // hex digits: 128 bits

enum class TypeMessage { Bonjour, Nom, Appui, Pong };

struct Message {
    TypeMessage type = TypeMessage::Pong;
    QString texte;     // bonjour: the secret; nom: the name
    qint64 nombre = 0; // appui: the gesture; pong: the ping's number
    bool operator==(const Message &) const = default;
};

// nullopt for anything that is not exactly one of the messages above.
std::optional<Message> lireMessage(QByteArrayView octets);

// 32 lower-case hex digits: a game's token or a phone's secret.
bool estCle(QStringView texte);
// A fresh token from the system's random source (128 bits).
QString nouvelleCle();

// The names of the phases as the page knows them.
const char *nomPhase(entrees::Phase phase);

} // namespace telephones
