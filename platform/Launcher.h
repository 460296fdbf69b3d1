// Starting programs without waiting, and opening web addresses.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

enum class WindowState { Normal, Maximized, Minimized };

class Launcher {
public:
    virtual ~Launcher() = default;

    // On failure `error` says why, in words fit for a message.
    virtual bool start(const QString &program, const QStringList &arguments, WindowState state,
                       QString *error) = 0;
    virtual bool openUrl(const QUrl &url, QString *error) = 0;
};
