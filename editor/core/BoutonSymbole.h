// SPDX-License-Identifier: GPL-3.0-or-later
// A button whose caption is a symbol code, as a symbol font would draw it:
// "U" shows a loudspeaker (play a sound), "µ" a picture frame (a picture or
// a video is attached). The caption itself stays the code, so the code is
// what the program sets and reads.
#pragma once

#include <QPushButton>

class BoutonSymbole : public QPushButton
{
    Q_OBJECT
  public:
    explicit BoutonSymbole(const QString &code, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {40, 34}; }

  protected:
    void paintEvent(QPaintEvent *event) override;
};
