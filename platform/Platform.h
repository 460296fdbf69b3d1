// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop as the programs see it: one object of each seam, owned by
// main (real ones) or by a test (fakes), handed to every window.
#pragma once

#include "Chance.h"
#include "Dialogs.h"
#include "Launcher.h"
#include "Printer.h"
#include "Sounds.h"
#include "Timers.h"
#include "Voix.h"

#include <functional>
#include <memory>

struct Platform {
    Dialogs &dialogs;
    Sounds &sounds;
    Launcher &launcher;
    Printer &printer;
    Chance &chance;
    // Each paced behaviour gets its own set of timers.
    std::function<std::unique_ptr<Timers>()> makeTimers;
    // Reading aloud; none unless the program has one.
    Voix &voix = SansVoix::instance();
};
