// SPDX-License-Identifier: GPL-3.0-or-later
// Shared by the robustness tests: the long runs, asked for with the
// environment variable MALVIDO_LONG=1, raise the counts; the figures of
// each run are printed on lines starting with "[robustesse]".
#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <sys/resource.h>

namespace robustesse
{

inline bool longue()
{
    const QByteArray v = qgetenv("MALVIDO_LONG");
    return !v.isEmpty() && v != "0";
}

// `court` in the normal suite, `longueValeur` in a long run.
template <class T> T selon(T court, T longueValeur)
{
    return longue() ? longueValeur : court;
}

inline void rapport(const QString &ligne)
{
    std::cout << "[robustesse] " << ligne.toStdString() << std::endl;
    ::testing::Test::RecordProperty("robustesse", ligne.toStdString());
}

// While it lives, a file may not grow beyond `limite` bytes: a write past
// it fails with EFBIG, as a write on a full disk fails with ENOSPC.
class TailleLimitee
{
  public:
    explicit TailleLimitee(rlim_t limite)
    {
        ::getrlimit(RLIMIT_FSIZE, &avant_);
        ancien_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = avant_;
        r.rlim_cur = limite;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~TailleLimitee()
    {
        ::setrlimit(RLIMIT_FSIZE, &avant_);
        std::signal(SIGXFSZ, ancien_);
    }
    TailleLimitee(const TailleLimitee &) = delete;
    TailleLimitee &operator=(const TailleLimitee &) = delete;

  private:
    rlimit avant_{};
    void (*ancien_)(int) = nullptr;
};

} // namespace robustesse
