// SPDX-License-Identifier: GPL-3.0-or-later
// What the game knows of an input device in the players' hands: who it is
// (the identity the players' choice is saved under), whether it is a quiz
// buzzer set, and what each button of a buzzer handset means.
#pragma once

#include "EntreesJoueurs.h"

#include <QString>

#include <optional>

namespace manettes
{

// BTN_TRIGGER_HAPPY1 of <linux/input-event-codes.h>: the buzzer sets report
// their twenty buttons from there on, handset by handset.
inline constexpr int PremierBoutonBuzz = 0x2c0;
inline constexpr int BoutonsParCombine = 5;
inline constexpr int NbCombines = 4;

struct InfoPeripherique {
    QString noeud; // /dev/input/eventN (or a name standing for a test's pipe)
    int fd = -1;   // >= 0: an already open source of raw input_event records
    QString nom;   // the kernel's name of the device
    quint16 vendeur = 0, produit = 0;
    QString serie;  // the device's serial ("uniq"), often empty
    QString phys;   // the physical path (USB port), used when there is no serial
    QString hid;    // sysfs name of the HID device, prefix of its LED folders
    QString hidraw; // /dev/hidrawN of the same HID device, for the lights
    bool buzz = false;

    // "054c:1000:SERIE" or "054c:0002@usb-0000:00:14.0-2/input0".
    QString identite() const
    {
        const QString base = QStringLiteral("%1:%2")
                                 .arg(vendeur, 4, 16, QLatin1Char('0'))
                                 .arg(produit, 4, 16, QLatin1Char('0'));
        if (!serie.isEmpty())
            return base + u':' + serie;
        return base + u'@' + (phys.isEmpty() ? noeud : phys);
    }
};

// The four-handset quiz buzzer sets: wired 054c:0002, wireless 054c:1000,
// or any device whose name says "Buzz".
inline bool estBuzz(quint16 vendeur, quint16 produit, const QString &nom)
{
    return (vendeur == 0x054c && (produit == 0x0002 || produit == 0x1000)) ||
           nom.contains(QLatin1String("Buzz"), Qt::CaseInsensitive);
}

// The buttons of a handset, in the kernel's order.
enum class Couleur { Rouge, Jaune, Vert, Orange, Bleu };

struct BoutonBuzz {
    int combine = -1; // 0..3
    Couleur couleur = Couleur::Rouge;
    bool valide() const { return combine >= 0; }
};

constexpr BoutonBuzz boutonBuzz(int code)
{
    const int i = code - PremierBoutonBuzz;
    if (i < 0 || i >= NbCombines * BoutonsParCombine)
        return {};
    return {i / BoutonsParCombine, Couleur(i % BoutonsParCombine)};
}
constexpr int codeBuzz(int combine, Couleur c)
{
    return PremierBoutonBuzz + combine * BoutonsParCombine + int(c);
}

// Blue, orange and green are the answers (and bets) 1, 2, 3; red is the
// space bar. Yellow is no press of its own: it arms the target naming of
// the skirmish (see Combine).
inline std::optional<entrees::Geste> gesteCouleur(Couleur c)
{
    switch (c) {
    case Couleur::Bleu: return entrees::Geste::Reponse1;
    case Couleur::Orange: return entrees::Geste::Reponse2;
    case Couleur::Vert: return entrees::Geste::Reponse3;
    case Couleur::Rouge: return entrees::Geste::Espace;
    case Couleur::Jaune: return std::nullopt;
    }
    return std::nullopt;
}

// One handset's presses: in skirmish mode, yellow then blue, orange or
// green names the target player 1, 2 or 3; yellow again, or red, disarms.
class Combine
{
  public:
    std::optional<entrees::Geste> appuyer(Couleur c, bool escarmouche)
    {
        if (c == Couleur::Jaune) {
            arme_ = escarmouche && !arme_;
            return std::nullopt;
        }
        const auto g = gesteCouleur(c);
        if (arme_ && g && *g != entrees::Geste::Espace) {
            arme_ = false;
            return entrees::Geste(int(entrees::Geste::Cible1) + entrees::numeroReponse(*g) - 1);
        }
        arme_ = false;
        return g;
    }
    bool arme() const { return arme_; }

  private:
    bool arme_ = false;
};

// The buttons a gamepad's owner taught the game: answers 1..3 and the
// space bar, 0 where not learned.
struct BoutonsAppris {
    std::array<int, 4> codes{};
    bool complets() const { return codes[0] && codes[1] && codes[2] && codes[3]; }
    std::optional<entrees::Geste> geste(int code) const
    {
        for (int i = 0; i < 4; ++i)
            if (code != 0 && codes[size_t(i)] == code)
                return entrees::Geste(int(entrees::Geste::Reponse1) + i);
        return std::nullopt;
    }
    QString enTexte() const
    {
        return QStringLiteral("%1,%2,%3,%4")
            .arg(codes[0])
            .arg(codes[1])
            .arg(codes[2])
            .arg(codes[3]);
    }
    static BoutonsAppris depuisTexte(const QString &t)
    {
        BoutonsAppris b;
        const QStringList l = t.split(u',');
        if (l.size() == 4)
            for (int i = 0; i < 4; ++i)
                b.codes[size_t(i)] = std::max(0, l[i].trimmed().toInt());
        return b;
    }
};

// What a player plays with.
struct Source {
    enum Type { Clavier, Buzz, Manette };
    Type type = Clavier;
    QString identite; // of the device (none for the keyboard)
    int combine = 0;  // buzzer handset 0..3
    bool operator==(const Source &) const = default;

    // "clavier", "buzz 2 054c:1000:X", "manette 045e:028e@usb-…".
    QString enTexte() const
    {
        switch (type) {
        case Clavier: return QStringLiteral("clavier");
        case Buzz: return QStringLiteral("buzz %1 %2").arg(combine + 1).arg(identite);
        case Manette: return QStringLiteral("manette ") + identite;
        }
        return {};
    }
    static Source depuisTexte(const QString &t)
    {
        Source s;
        if (t.startsWith(QLatin1String("buzz "))) {
            const int espace = t.indexOf(u' ', 5);
            const int c = t.mid(5, espace - 5).toInt();
            if (espace > 0 && c >= 1 && c <= NbCombines) {
                s.type = Buzz;
                s.combine = c - 1;
                s.identite = t.mid(espace + 1);
            }
        } else if (t.startsWith(QLatin1String("manette ")) && t.size() > 8) {
            s.type = Manette;
            s.identite = t.mid(8);
        }
        return s;
    }
};

} // namespace manettes
