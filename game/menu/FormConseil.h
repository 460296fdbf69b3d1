// SPDX-License-Identifier: GPL-3.0-or-later
// The tips window: one tip of conseils.txt at a time, ">>" for the next
// one, "&OK" to close. The main menu is disabled while it is open.
#pragma once

#include "Conseils.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class FormConseil : public QWidget
{
    Q_OBJECT
  public:
    // `r` (uniform in [0, 1)) draws the first tip.
    FormConseil(Conseils conseils, double r, QWidget *parent = nullptr);

    // Called once when the window closes, by "&OK" or by its frame.
    std::function<void()> surFermeture;

    const Conseils &conseils() const { return conseils_; }

  protected:
    void closeEvent(QCloseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

  private:
    // The controls, reached from outside by their object names.
    QLabel *Label1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;

    Conseils conseils_;
    bool ferme_ = false;
};
