// SPDX-License-Identifier: GPL-3.0-or-later
// The search window: go to a card by its number, or to the next card whose
// question holds a text, that is marked, that has a media file, that was
// never asked in a game, or to the next of the hardest cards; mark the
// hardest cards at once. It stays open from search to search.
#pragma once

#include <QWidget>

#include <array>
#include <optional>

class FormEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class form_rech : public QWidget
{
    Q_OBJECT
  public:
    form_rech(FormEdit &editeur, QWidget *parent = nullptr);

    void boutOK_Click();
    void boutcancel_Click();
    void boutMarquer_Click();

  protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    // The controls, each named as its member (an array's element "Nom(i)"):
    // only the window itself holds them; others find them by name.
    std::array<QRadioButton *, 6> optrech{};
    std::array<QLabel *, 2> etiqrech{};
    std::array<QLineEdit *, 2> textrech{};
    QPushButton *boutOK = nullptr;
    QPushButton *boutcancel = nullptr;
    QPushButton *boutMarquer = nullptr; // marks the hardest cards

    // The card the search finds (nothing, after a message, when none).
    std::optional<int> chercher();
    // Says so and returns true when another tool window holds the editor.
    bool autreOutilActif();
    FormEdit &editeur_;
};
