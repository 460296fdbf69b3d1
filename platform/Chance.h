// SPDX-License-Identifier: GPL-3.0-or-later
// Random numbers and the system beep.
#pragma once

class Chance
{
  public:
    virtual ~Chance() = default;

    // Uniform in [0, 1).
    virtual double uniform() = 0;
    // Seeds again from the time of day.
    virtual void reseed() = 0;
    virtual void beep() = 0;
};
