// SPDX-License-Identifier: GPL-3.0-or-later
#include "Lumieres.h"

#include <QDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace manettes
{

// A non-negative fdHidraw is taken over and closed with this object.
SortieLumieres::SortieLumieres(QString racineLeds, QString hid, QString hidraw, int fdHidraw)
    : racine_(std::move(racineLeds)), hid_(std::move(hid)), hidraw_(std::move(hidraw)),
      fd_(fdHidraw)
{
}

SortieLumieres::~SortieLumieres()
{
    if (fd_ >= 0)
        ::close(fd_);
}

QString SortieLumieres::prendreProbleme()
{
    // The pending message is handed out once, then cleared.
    return std::exchange(probleme_, QString());
}

// Writes "1\n" or "0\n" to the brightness file of each of the four lamps hid::buzz1..4 under the
// root. The first failed open or write stops there, with earlier lamps already set.
bool SortieLumieres::ecrireFichiers(const EtatLumieres &etat)
{
    if (hid_.isEmpty())
        return false;
    for (int i = 0; i < 4; ++i) {
        const QByteArray chemin =
            QDir(racine_)
                .filePath(QStringLiteral("%1::buzz%2/brightness").arg(hid_).arg(i + 1))
                .toLocal8Bit();
        const int fd = ::open(chemin.constData(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return false;
        const char *v = etat[size_t(i)] ? "1\n" : "0\n";
        const bool ok = ::write(fd, v, 2) == 2;
        ::close(fd);
        if (!ok)
            return false;
    }
    return true;
}

bool SortieLumieres::ecrireHidraw(const EtatLumieres &etat)
{
    // The hidraw node is opened lazily, and again after a failed write.
    if (fd_ < 0 && !hidraw_.isEmpty())
        fd_ = ::open(hidraw_.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        return false;
    // An 8-byte report: bytes 2 to 5 carry the four lamps as 0xff or 0x00, and the rest stays
    // zero.
    unsigned char rapport[8] = {};
    for (int i = 0; i < 4; ++i)
        rapport[2 + i] = etat[size_t(i)] ? 0xff : 0x00;
    if (::write(fd_, rapport, sizeof rapport) == ssize_t(sizeof rapport))
        return true;
    ::close(fd_);
    fd_ = -1; // opened again at the next try (the set may have come back)
    return false;
}

bool SortieLumieres::ecrire(const EtatLumieres &etat)
{
    // The LED files are tried until hidraw has once succeeded, then hidraw is used alone. A hidraw
    // failure sends the next call back to the files first.
    if (!parHidraw_ && ecrireFichiers(etat))
        return true;
    if (ecrireHidraw(etat)) {
        parHidraw_ = true;
        return true;
    }
    parHidraw_ = false;
    // The message is prepared only at the first total failure in this object's life.
    if (!dit_) {
        dit_ = true;
        probleme_ =
            QStringLiteral("Les lumières des buzzers ne peuvent pas être commandées (fichiers "
                           "%1/%2::buzz1 à 4 "
                           "et %3 non accessibles en écriture) : le jeu continue sans elles.")
                .arg(QDir::toNativeSeparators(racine_), hid_.isEmpty() ? QStringLiteral("?") : hid_,
                     hidraw_.isEmpty() ? QStringLiteral("hidraw") : hidraw_);
    }
    return false;
}

// For each player below nbJoueurs clamped to 0..3: Reponses lights those who may answer, Pari
// lights everyone, Resultat lights right answers in the lit blink half, and Fin lights rank 1.
// Other phases leave all dark. Two players in Pari give {true, true, false}.
std::array<bool, 3> lumieresJoueurs(const entrees::InstantPartie &i, bool allume)
{
    using entrees::Phase;
    std::array<bool, 3> l{};
    for (int p = 0; p < std::clamp(i.nbJoueurs, 0, 3); ++p) {
        const entrees::InstantJoueur &j = i.joueurs[size_t(p)];
        switch (i.phase) {
        case Phase::Reponses: l[size_t(p)] = j.peutRepondre; break;
        case Phase::Pari: l[size_t(p)] = true; break;
        case Phase::Resultat: l[size_t(p)] = j.juste && allume; break;
        case Phase::Fin: l[size_t(p)] = j.rang == 1; break;
        default: break;
        }
    }
    return l;
}

} // namespace manettes
