// A text box of the card: several lines on screen, word-wrapped, but one
// line of text as the record stores it, with an optional maximum length.
#pragma once

#include <QPlainTextEdit>

class ZoneTexte : public QPlainTextEdit
{
    Q_OBJECT
  public:
    explicit ZoneTexte(QWidget *parent = nullptr);

    // 0: no limit of its own.
    void setMaxLength(int n);
    int maxLength() const { return max_; }

    QString text() const { return toPlainText(); }
    void setText(const QString &t) { setPlainText(t); }

    // Background colour (the answers show which one is good this way).
    void setFond(const QColor &c);
    QColor fond() const;

  protected:
    void keyPressEvent(QKeyEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;

  private:
    void limiter();
    int max_ = 0;
};
