#include "ZoneTexte.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextCursor>

ZoneTexte::ZoneTexte(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(this, &QPlainTextEdit::textChanged, this, &ZoneTexte::limiter);
}

void ZoneTexte::setMaxLength(int n)
{
    max_ = n;
    limiter();
}

void ZoneTexte::setFond(const QColor &c)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    setPalette(p);
}

QColor ZoneTexte::fond() const
{
    return palette().color(QPalette::Base);
}

// The record holds one line: Enter moves on instead of breaking the line.
void ZoneTexte::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

void ZoneTexte::insertFromMimeData(const QMimeData *source)
{
    QString t = source->text();
    t.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    t.replace(u'\n', u' ');
    t.replace(u'\r', u' ');
    insertPlainText(t);
}

void ZoneTexte::limiter()
{
    if (max_ <= 0 || toPlainText().size() <= max_)
        return;
    const QSignalBlocker bloque(this);
    QTextCursor c = textCursor();
    const int pos = qMin(c.position(), max_);
    setPlainText(toPlainText().left(max_));
    c = textCursor();
    c.setPosition(pos);
    setTextCursor(c);
}
