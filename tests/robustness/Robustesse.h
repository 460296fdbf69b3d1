// Shared by the robustness tests: the long runs, asked for with the
// environment variable MALVIDO_LONG=1, raise the counts; the figures of
// each run are printed on lines starting with "[robustesse]".
#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <iostream>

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

} // namespace robustesse
