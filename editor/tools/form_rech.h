// The search window: go to a card by its number, or to the next card whose
// question holds a text, that is marked, or that has a media file. It
// stays open from search to search.
#pragma once

#include <QWidget>

#include <array>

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

    std::array<QRadioButton *, 4> optrech{};
    std::array<QLabel *, 2> etiqrech{};
    std::array<QLineEdit *, 2> textrech{};
    QPushButton *boutOK = nullptr;
    QPushButton *boutcancel = nullptr;

    void boutOK_Click();
    void boutcancel_Click();

  protected:
    bool eventFilter(QObject *objet, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    void chercher();
    FormEdit &editeur_;
};
