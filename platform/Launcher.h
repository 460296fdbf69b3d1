// SPDX-License-Identifier: GPL-3.0-or-later
// Starting programs without waiting, and opening web addresses.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

enum class WindowState { Normal, Maximized, Minimized };

// A program started by a launcher finds the window state it was asked for
// in its environment (MALVIDO_ETAT_FENETRE), as a Windows program finds it
// in its start-up information.
QString windowStateEnvironmentValue(WindowState state);
WindowState requestedWindowState(); // Normal when none was asked for

class Launcher
{
  public:
    virtual ~Launcher() = default;

    // On failure `error` says why, in words fit for a message.
    virtual bool start(const QString &program, const QStringList &arguments, WindowState state,
                       QString *error) = 0;
    virtual bool openUrl(const QUrl &url, QString *error) = 0;
};
