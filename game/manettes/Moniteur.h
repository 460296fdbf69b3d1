// SPDX-License-Identifier: GPL-3.0-or-later
// Finds the players' devices and follows them being plugged and unplugged.
// The game sees only this interface: udev on a real machine, a scripted
// monitor in the tests and the demonstration.
#pragma once

#include "Peripherique.h"

#include <QObject>

#include <memory>

namespace manettes
{

class MoniteurPeripheriques : public QObject
{
    Q_OBJECT
  public:
    using QObject::QObject;
    // Reports the devices present, then follows the changes.
    virtual void demarrer() = 0;

  signals:
    void apparu(const manettes::InfoPeripherique &info);
    void disparu(const QString &noeud);
};

// The kernel's devices through libudev ("input" subsystem): every event
// node of a gamepad, joystick, button box or buzzer set, neither keyboard
// nor mouse. Null when udev cannot be reached.
std::unique_ptr<MoniteurPeripheriques> moniteurUdev(QObject *parent = nullptr);

} // namespace manettes
