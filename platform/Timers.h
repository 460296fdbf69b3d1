// SPDX-License-Identifier: GPL-3.0-or-later
// Named timers of a paced behaviour. The behaviour asks its timers to
// start, stop or change interval; each expiry calls the handler with the
// timer's id. Windows use real timers, tests a virtual clock.
#pragma once

#include <functional>

class Timers
{
  public:
    using Handler = std::function<void(int id)>;
    virtual ~Timers() = default;

    virtual void setHandler(Handler handler) = 0;
    // Starts (or restarts) timer `id` with a period in ms; 0 stops it.
    virtual void start(int id, int intervalMs) = 0;
    virtual void stop(int id) = 0;
    // Changes the period; a running timer counts its next expiry from now.
    virtual void setInterval(int id, int intervalMs) = 0;
    virtual bool isActive(int id) const = 0;
    virtual int interval(int id) const = 0;
};
