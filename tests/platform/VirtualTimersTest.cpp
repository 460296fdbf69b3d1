// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual clock that drives paced behaviours in tests.
#include "Fakes.h"

#include <gtest/gtest.h>

TEST(VirtualTimers, FiresDueTimersInTimeOrderAndFollowsIntervalChanges)
{
    VirtualTimers t;
    std::vector<std::pair<long long, int>> log;
    t.setHandler([&](int id) {
        log.emplace_back(t.now(), id);
        if (id == 2 && t.fired[2] == 2)
            t.setInterval(2, 25); // the next expiry counts from now
        if (id == 1 && t.fired[1] == 3)
            t.stop(1);
    });
    t.start(1, 30);
    t.start(2, 20);
    t.advance(100);
    const std::vector<std::pair<long long, int>> expected = {{20, 2}, {30, 1}, {40, 2}, {60, 1},
                                                             {65, 2}, {90, 1}, {90, 2}};
    EXPECT_EQ(log, expected);
    EXPECT_FALSE(t.isActive(1));
    EXPECT_EQ(t.now(), 100);
    EXPECT_TRUE(t.fireUntil(2, 2));
    EXPECT_EQ(t.now(), 140);
}
