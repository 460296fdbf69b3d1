// SPDX-License-Identifier: GPL-3.0-or-later
// Modal message boxes and one-line input boxes.
#pragma once

#include <QString>

#include <optional>

class QDialog;

enum class Icon { None, Information, Exclamation, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

class Dialogs
{
  public:
    virtual ~Dialogs() = default;

    // A box with an empty title carries the program's title. `defaultButton`
    // counts the buttons from 0 in the order of `buttons`.
    virtual Answer message(const QString &text, Buttons buttons = Buttons::Ok,
                           Icon icon = Icon::None, const QString &title = {},
                           int defaultButton = 0) = 0;

    // nullopt when the user cancels.
    virtual std::optional<QString> input(const QString &prompt, const QString &title = {},
                                         const QString &defaultText = {}) = 0;

    // Runs a window of the program's own (a results screen) as a modal
    // dialog; gives its result, QDialog::Accepted or QDialog::Rejected.
    virtual int executer(QDialog &fenetre) = 0;
};
