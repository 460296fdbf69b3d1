// SPDX-License-Identifier: GPL-3.0-or-later
// Test main: widget tests run on the offscreen platform with a French
// UTF-8 locale, so no display is needed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include <clocale>
#include <cstdlib>

int main(int argc, char **argv)
{
    // Before the QApplication exists: test discovery runs this binary
    // without the test's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    setenv("LC_ALL", "C.UTF-8", 0);
    std::setlocale(LC_ALL, "C.UTF-8");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
