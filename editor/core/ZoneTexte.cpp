// SPDX-License-Identifier: GPL-3.0-or-later
#include "ZoneTexte.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// Control characters are shown as their visible symbols (U+2400 + code):
// the box keeps one line, and they come back unchanged when the text is
// read. A tab shows as itself.
constexpr char16_t kSymboles = 0x2400;

bool estControle(char16_t c)
{
    return c < 0x20 && c != u'\t';
}

} // namespace

ZoneTexte::ZoneTexte(QWidget *parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(document(), &QTextDocument::contentsChange, this, &ZoneTexte::contenuChange);
}

void ZoneTexte::setMaxLength(int n)
{
    max_ = n;
}

QString ZoneTexte::text() const
{
    // toPlainText() would turn no-break spaces into plain ones.
    QString t = document()->toRawText();
    for (QChar &c : t) {
        const char16_t u = c.unicode();
        if (u == QChar::ParagraphSeparator || u == QChar::LineSeparator)
            c = u' ';
        else if (u >= kSymboles && u < kSymboles + 0x20 && u != kSymboles + u'\t')
            c = QChar(u - kSymboles);
    }
    return t;
}

void ZoneTexte::setText(const QString &t)
{
    QString affiche = t;
    for (QChar &c : affiche)
        if (estControle(c.unicode()))
            c = QChar(kSymboles + c.unicode());
    parProgramme_ = true;
    setPlainText(affiche);
    parProgramme_ = false;
}

void ZoneTexte::setFond(const QColor &c)
{
    if (c == fond_)
        return;
    fond_ = c;
    viewport()->update();
}

// The colour is painted under the text here rather than given by a style
// sheet or a palette: a palette loses to the window's style sheet (the box
// kept the colour of the first card), and a style sheet of its own made
// every change of colour polish the box again, a tenth of a millisecond
// each time a card is read.
void ZoneTexte::paintEvent(QPaintEvent *e)
{
    if (fond_.isValid()) {
        QPainter p(viewport());
        p.fillRect(e->rect(), fond_);
    }
    QPlainTextEdit::paintEvent(e);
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

// What the user adds beyond the limit is taken back from the end of what
// was added: typing into a full box adds nothing, a paste keeps what fits,
// and the text already there stays whole.
void ZoneTexte::contenuChange(int position, int enleves, int ajoutes)
{
    Q_UNUSED(enleves);
    if (parProgramme_ || max_ <= 0 || ajoutes <= 0)
        return;
    const int longueur = document()->characterCount() - 1; // without the final paragraph mark
    const int exces = longueur - max_;
    if (exces <= 0)
        return;
    const int retire = qMin(exces, ajoutes);
    const int fin = qMin(position + ajoutes, longueur);
    QTextCursor c(document());
    c.setPosition(fin - retire);
    c.setPosition(fin, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    QTextCursor curseur = textCursor();
    curseur.setPosition(fin - retire);
    setTextCursor(curseur);
}
