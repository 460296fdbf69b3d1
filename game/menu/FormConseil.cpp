// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormConseil.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// The tips are taken by value and moved in, so the window keeps its own list and its own position
// in it.
FormConseil::FormConseil(Conseils conseils, double r, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      conseils_(std::move(conseils))
{
    setObjectName(QStringLiteral("FormConseil"));
    setWindowTitle(QStringLiteral("Malvido Info"));
    // Closing the window also deletes it, so anything that holds it must use a guarded pointer, or
    // clear its pointer in surFermeture.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(460, 250);
    setStyleSheet(QStringLiteral(
        "FormConseil { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fdf6e3, "
        "stop:1 #f1e2b8); }"
        "QLabel#Label1 { color: #1d3a78; font: bold italic 20px 'DejaVu Serif'; }"
        "QPlainTextEdit { background: white; color: #202020; border: 1px solid #c9a85a; "
        "border-radius: 6px; padding: 6px; font: 14px 'DejaVu Sans'; }"
        "QPushButton { min-width: 90px; min-height: 30px; font: bold 14px 'DejaVu Sans'; "
        "color: #1a1030; border: 1px solid #8a6418; border-radius: 8px; background: "
        "qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff4cc, stop:1 #e7b441); }"
        "QPushButton:hover { background: #ffe9a0; }"));

    Label1 = new QLabel(QStringLiteral("Le saviez-vous ?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Command2 = new QPushButton(QStringLiteral(">>"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command3 = new QPushButton(QStringLiteral("&OK"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command3->setDefault(true);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(Command2);
    boutons->addWidget(Command3);
    auto *colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(18, 14, 18, 14);
    colonne->addWidget(Label1);
    colonne->addWidget(Text1, 1);
    colonne->addLayout(boutons);

    // r only chooses the first tip. Each ">>" then asks Conseils for the next one, and the box is
    // replaced, not appended to.
    Text1->setPlainText(conseils_.premier(r));
    connect(Command2, &QPushButton::clicked, this,
            [this] { Text1->setPlainText(conseils_.suivant()); });
    // "&OK" goes through close(), which raises closeEvent just as the frame's close button does.
    // This gives surFermeture a single path.
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
}

void FormConseil::closeEvent(QCloseEvent *e)
{
    // A close can reach this handler more than once. ferme_ makes the callback run only the first
    // time.
    if (!ferme_) {
        ferme_ = true;
        if (surFermeture)
            surFermeture();
    }
    // The close is always accepted: the tips window cannot refuse to close.
    e->accept();
}

// A plain window has no default button of its own: Return and Enter press
// the button that has the focus, else "&OK", as in a dialog; Escape closes
// the window as "&OK" does.
void FormConseil::keyPressEvent(QKeyEvent *e)
{
    // This checks the key code and not the text, so both Return and the keypad Enter are handled.
    // The event is not passed on.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // A focused ">>" button gets the press, which moves to the next tip. Any other focus, such
        // as the read-only text box, presses "&OK".
        auto *bouton = qobject_cast<QPushButton *>(focusWidget());
        (bouton ? bouton : Command3)->click();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        Command3->click();
        return;
    }
    // All other keys keep QWidget's default handling.
    QWidget::keyPressEvent(e);
}
