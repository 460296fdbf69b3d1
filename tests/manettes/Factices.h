// SPDX-License-Identifier: GPL-3.0-or-later
// Devices without a kernel's help: a buzzer set or a gamepad is a pipe of
// raw input_event records, its lights a folder laid out like
// /sys/class/leds, and plugging goes through a scripted monitor.
#pragma once

#include "Moniteur.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <linux/input.h>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

namespace factices
{

inline input_event ev(int type, int code, int value)
{
    input_event e{};
    e.type = quint16(type);
    e.code = quint16(code);
    e.value = value;
    return e;
}
inline input_event appui(int code, int value = 1)
{
    return ev(EV_KEY, code, value);
}
inline input_event syn()
{
    return ev(EV_SYN, SYN_REPORT, 0);
}

// The writing end of a pipe whose reading end a device reader gets.
class Tube
{
  public:
    Tube()
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) == 0) {
            lecture_ = fds[0];
            ecriture_ = fds[1];
        }
    }
    ~Tube()
    {
        fermer();
        if (lecture_ >= 0)
            ::close(lecture_);
    }
    // The reading end, handed over once.
    int prendreLecture() { return std::exchange(lecture_, -1); }
    bool ecrire(const std::vector<input_event> &evs) const
    {
        return ecrireOctets(reinterpret_cast<const char *>(evs.data()),
                            evs.size() * sizeof(input_event));
    }
    bool ecrireOctets(const char *p, size_t n) const
    {
        while (n > 0) {
            const ssize_t w = ::write(ecriture_, p, n);
            if (w <= 0)
                return false;
            p += w;
            n -= size_t(w);
        }
        return true;
    }
    // A press and release of each code, with their reports.
    bool presser(std::initializer_list<int> codes) const
    {
        std::vector<input_event> evs;
        for (int c : codes) {
            evs.push_back(appui(c, 1));
            evs.push_back(syn());
            evs.push_back(appui(c, 0));
            evs.push_back(syn());
        }
        return ecrire(evs);
    }
    void fermer()
    {
        if (ecriture_ >= 0)
            ::close(std::exchange(ecriture_, -1));
    }
    int ecriture() const { return ecriture_; }

  private:
    int lecture_ = -1, ecriture_ = -1;
};

// A folder laid out like /sys/class/leds with the four lights of `hid`.
class DossierLeds
{
  public:
    explicit DossierLeds(const QString &hid = QStringLiteral("0003:054C:1000.0001")) : hid_(hid)
    {
        for (int i = 1; i <= 4; ++i) {
            QDir(dir_.path()).mkpath(nom(i));
            QFile f(QDir(dir_.path()).filePath(nom(i) + QStringLiteral("/brightness")));
            f.open(QIODevice::WriteOnly);
            f.write("0\n");
        }
    }
    QString racine() const { return dir_.path(); }
    QString hid() const { return hid_; }
    // "1010": the four brightness files as the game left them.
    QString lire() const
    {
        QString s;
        for (int i = 1; i <= 4; ++i) {
            QFile f(QDir(dir_.path()).filePath(nom(i) + QStringLiteral("/brightness")));
            s += f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed()
                                             : QStringLiteral("?");
        }
        return s;
    }
    QString nom(int i) const { return QStringLiteral("%1::buzz%2").arg(hid_).arg(i); }

  private:
    QTemporaryDir dir_;
    QString hid_;
};

class MoniteurFactice : public manettes::MoniteurPeripheriques
{
  public:
    void demarrer() override
    {
        demarre = true;
        for (const auto &i : presents)
            emit apparu(i);
    }
    void brancher(const manettes::InfoPeripherique &i) { emit apparu(i); }
    void debrancher(const QString &noeud) { emit disparu(noeud); }

    std::vector<manettes::InfoPeripherique> presents; // found at start
    bool demarre = false;
};

// A buzzer set read from `tube`, its lights in `leds`.
inline manettes::InfoPeripherique buzz(Tube &tube, const DossierLeds &leds,
                                       const QString &serie = QStringLiteral("A1"))
{
    manettes::InfoPeripherique i;
    i.noeud = QStringLiteral("/dev/input/event-buzz-") + serie;
    i.fd = tube.prendreLecture();
    i.nom = QStringLiteral("Logitech Logitech Buzz(tm) Controller V1");
    i.vendeur = 0x054c;
    i.produit = 0x1000;
    i.serie = serie;
    i.hid = leds.hid();
    i.buzz = true;
    return i;
}
inline manettes::InfoPeripherique manette(Tube &tube, const QString &phys)
{
    manettes::InfoPeripherique i;
    i.noeud = QStringLiteral("/dev/input/event-pad-") + phys;
    i.fd = tube.prendreLecture();
    i.nom = QStringLiteral("Manette USB générique");
    i.vendeur = 0x0079;
    i.produit = 0x0006;
    i.phys = phys;
    return i;
}

} // namespace factices
