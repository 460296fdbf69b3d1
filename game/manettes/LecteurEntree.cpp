// SPDX-License-Identifier: GPL-3.0-or-later
#include "LecteurEntree.h"

#include <QSocketNotifier>

#include <libevdev/libevdev.h>
#include <linux/input.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace manettes
{

// A negative descriptor makes the reader lost from the start, with no notifier, so lireDisponible
// does nothing. If libevdev refuses the descriptor, `dev_` stays null and the raw path is used.
LecteurEntree::LecteurEntree(int fd, Mode mode, QObject *parent) : QObject(parent), fd_(fd)
{
    if (fd_ < 0) {
        perdu_ = true;
        return;
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    if (mode == Mode::Evdev && libevdev_new_from_fd(fd_, &dev_) < 0)
        dev_ = nullptr;
    tour_.reserve(64);
    notifier_ = new QSocketNotifier(qintptr(fd_), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &LecteurEntree::lireDisponible);
}

LecteurEntree::~LecteurEntree()
{
    // The notifier is disabled before its descriptor is closed.
    if (notifier_)
        notifier_->setEnabled(false);
    if (dev_)
        libevdev_free(dev_);
    if (fd_ >= 0)
        ::close(fd_);
}

// Runs once: it stops watching the descriptor and tells surPerte the reason, and later losses are
// ignored.
void LecteurEntree::perdre(const QString &raison)
{
    if (perdu_)
        return;
    perdu_ = true;
    if (notifier_)
        notifier_->setEnabled(false);
    if (surPerte)
        surPerte(raison);
}

// Every event read is counted. Press, release and press of one code in a single turn deliver press
// and release only; the second press still marks the button down in `enfonces_`.
void LecteurEntree::decoder(const input_event &ev)
{
    ++lus_;
    if (ev.type != EV_KEY || ev.code >= NbCodes || ev.value == 2)
        return; // auto-repeat and everything that is not a button
    const bool bas = ev.value != 0;
    if (enfonces_[ev.code] == bas)
        return; // no edge (a second press without release)
    enfonces_[ev.code] = bas;
    if (bas) {
        if (appuyesDuTour_[ev.code])
            return; // a press of the same button in the same turn: one press
        appuyesDuTour_[ev.code] = true;
    }
    tour_.emplace_back(ev.code, bas);
}

void LecteurEntree::livrer()
{
    // Copied out: a handler may end this reader (unplug, window closed).
    const auto aretes = std::move(tour_);
    tour_.clear();
    // Resetting the per-turn merge lets each button's first press of the next turn through.
    appuyesDuTour_.reset();
    if (!surBouton)
        return;
    for (const auto &[code, bas] : aretes)
        surBouton(code, bas);
}

// Reads at most EvenementsParTour events, then delivers the turn's edges before any loss, so edges
// read before a failure still arrive.
void LecteurEntree::lireDisponible()
{
    if (perdu_)
        return;
    int n = 0;
    QString perte;
    if (dev_) {
        input_event ev{};
        unsigned flag = LIBEVDEV_READ_FLAG_NORMAL;
        while (n < EvenementsParTour) {
            const int rc = libevdev_next_event(dev_, flag, &ev);
            if (rc == -EAGAIN) {
                // After a SYNC status libevdev replays the device state in sync mode. EAGAIN there
                // means the replay is done, and normal reading resumes.
                if (flag == LIBEVDEV_READ_FLAG_SYNC) {
                    flag = LIBEVDEV_READ_FLAG_NORMAL; // caught up after a drop
                    continue;
                }
                break;
            }
            if (rc < 0) {
                perte = QString::fromLocal8Bit(std::strerror(-rc));
                break;
            }
            if (rc == LIBEVDEV_READ_STATUS_SYNC)
                flag = LIBEVDEV_READ_FLAG_SYNC; // the kernel dropped events: resync
            decoder(ev);
            ++n;
        }
    } else {
        constexpr int taille = int(sizeof(input_event));
        char tampon[64 * taille];
        while (n < EvenementsParTour) {
            // The partial record kept from the last read is copied to the buffer's front so the
            // new bytes complete it. With records of size t, reading 2t+2 bytes decodes two and
            // keeps 2.
            const qsizetype dejaLa = reste_.size();
            if (dejaLa > 0)
                std::memcpy(tampon, reste_.constData(), size_t(dejaLa));
            const ssize_t lu = ::read(fd_, tampon + dejaLa, sizeof tampon - size_t(dejaLa));
            if (lu < 0) {
                if (errno == EINTR)
                    continue;
                if (errno != EAGAIN)
                    perte = QString::fromLocal8Bit(std::strerror(errno));
                break;
            }
            if (lu == 0) {
                perte = QStringLiteral("la liaison est fermée");
                break;
            }
            const qsizetype total = dejaLa + lu;
            const qsizetype complets = total / taille;
            for (qsizetype i = 0; i < complets; ++i) {
                input_event ev;
                std::memcpy(&ev, tampon + i * taille, size_t(taille));
                decoder(ev);
            }
            n += int(complets);
            const qsizetype reste = total - complets * taille;
            // The remainder is stored when there is one, and an old one is cleared when none is
            // left.
            if (reste > 0 || !reste_.isEmpty())
                reste_ = QByteArray(tampon + complets * taille, reste);
            if (size_t(lu) < sizeof tampon - size_t(dejaLa))
                break; // drained: no second call only to hear EAGAIN
        }
    }
    livrer();
    if (!perte.isEmpty())
        perdre(perte);
}

} // namespace manettes
