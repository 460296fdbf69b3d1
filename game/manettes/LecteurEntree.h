// SPDX-License-Identifier: GPL-3.0-or-later
// Reads one input device's events from a file descriptor, as the event
// loop finds data there: through libevdev for a real /dev/input/eventN, or
// as raw `struct input_event` records from any other descriptor (a pipe),
// both through the same decoding. Only button edges come out: auto-repeat
// is dropped, a flood is read a bounded number of events per turn of the
// loop and the presses of one turn are merged per button, a short read
// waits for the record's end, and a failed read or a removed device
// (ENODEV) ends the reading once, with the reason.
#pragma once

#include <QObject>
#include <QString>

#include <bitset>
#include <functional>

struct input_event;
struct libevdev;
class QSocketNotifier;

namespace manettes
{

class LecteurEntree : public QObject
{
    Q_OBJECT
  public:
    enum class Mode { Brut, Evdev };
    // Takes `fd` over (made non-blocking, closed with the reader). In Evdev
    // mode a descriptor libevdev refuses is read raw.
    LecteurEntree(int fd, Mode mode, QObject *parent = nullptr);
    ~LecteurEntree() override;

    // At most this many events are read per turn of the event loop.
    static constexpr int EvenementsParTour = 2048;

    std::function<void(int code, bool enfonce)> surBouton;
    std::function<void(const QString &raison)> surPerte;

    // One turn: reads what is there (up to the bound). Called by the
    // notifier; tests may call it directly.
    void lireDisponible();

    bool enService() const { return fd_ >= 0 && !perdu_; }
    bool enfonce(int code) const { return code >= 0 && code < NbCodes && enfonces_[size_t(code)]; }
    qint64 evenementsLus() const { return lus_; }

  private:
    static constexpr int NbCodes = 0x300; // KEY_CNT
    void decoder(const input_event &ev);
    void livrer();
    void perdre(const QString &raison);

    int fd_ = -1;
    libevdev *dev_ = nullptr;
    QSocketNotifier *notifier_ = nullptr;
    QByteArray reste_; // the start of a record cut by a short read
    std::bitset<NbCodes> enfonces_;
    std::bitset<NbCodes> appuyesDuTour_;
    std::vector<std::pair<int, bool>> tour_; // the edges of this turn, in order
    qint64 lus_ = 0;
    bool perdu_ = false;
};

} // namespace manettes
