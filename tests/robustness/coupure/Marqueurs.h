// SPDX-License-Identifier: GPL-3.0-or-later
// Marks, in a program run under the crash tracer, where the operation under
// test begins and ends: the tracer counts the file-changing system calls
// between the two marks and kills the program at the one it was asked to.
// Each mark is a write to an invalid descriptor, which does nothing; the
// first one is preceded by an ignored signal, on which the tracer starts
// following the system calls (the program's start-up runs untraced).
#pragma once

#include <csignal>
#include <unistd.h>

namespace coupure
{

inline constexpr int DescripteurDebut = -1000;
inline constexpr int DescripteurFin = -1001;

inline constexpr int SignalDebut = SIGUSR2;

inline void debut()
{
    std::signal(SignalDebut, SIG_IGN);
    std::raise(SignalDebut);
    [[maybe_unused]] const auto r = ::write(DescripteurDebut, "debut", 5);
}
inline void fin()
{
    [[maybe_unused]] const auto r = ::write(DescripteurFin, "fin", 3);
}

} // namespace coupure
