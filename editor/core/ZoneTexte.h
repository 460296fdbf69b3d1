// SPDX-License-Identifier: GPL-3.0-or-later
// A text box of the card: several lines on screen, word-wrapped, but one
// line of text as the record stores it, with an optional maximum length.
#pragma once

#include <QColor>
#include <QPlainTextEdit>

class ZoneTexte : public QPlainTextEdit
{
    Q_OBJECT
  public:
    explicit ZoneTexte(QWidget *parent = nullptr);

    // 0: no limit of its own. The limit holds for what the user types or
    // pastes: a text set by the program (a card read from a file written
    // elsewhere) is shown whole, and typing into a full box is refused
    // without touching what is there.
    void setMaxLength(int n);
    int maxLength() const { return max_; }

    // The text exactly as set or typed: no-break spaces and control
    // characters (a carriage return of a file written elsewhere) included.
    QString text() const;
    void setText(const QString &t);

    // Background colour (the answers show which one is good this way).
    void setFond(const QColor &c);
    QColor fond() const { return fond_; }

  protected:
    void keyPressEvent(QKeyEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;
    void paintEvent(QPaintEvent *e) override;

  private:
    void contenuChange(int position, int enleves, int ajoutes);
    int max_ = 0;
    bool parProgramme_ = false;
    QColor fond_;
};
