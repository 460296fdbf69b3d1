// SPDX-License-Identifier: GPL-3.0-or-later
#include "Apparence.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPalette>
#include <QWidget>

namespace apparence
{

// Paints the window's pale blue background through its palette, which only shows once autofill is
// on, and gives the window and its children one shared style sheet; groups, frames and section
// titles pick up the blue look only inside a window passed here.
void habiller(QWidget *fenetre)
{
    fenetre->setAutoFillBackground(true);
    QPalette pal = fenetre->palette();
    pal.setColor(QPalette::Window, QColor(233, 238, 246));
    fenetre->setPalette(pal);
    // The frames' title lies across their top border: the room above and
    // below it follows the title's height, as the application's font does.
    QFont titre = fenetre->font();
    titre.setBold(true);
    // Half the bold title's height plus 2 sets the group's top margin, and 2 more sets its top
    // padding: a bold font 16 pixels high gives a margin of 10 and a padding of 12, so the title
    // lying across the border never overlaps the group's content.
    const int demi = QFontMetrics(titre).height() / 2 + 2;
    fenetre->setStyleSheet(
        QStringLiteral(
            "QGroupBox { color: #1f3c88; font-weight: bold; border: 1px solid #a9b8d6;"
            " border-radius: 6px; margin-top: %1px; padding: %2px 6px 6px 6px; background: "
            "#f8faff; }"
            "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"
            "QGroupBox > QRadioButton, QGroupBox > QLabel { font-weight: normal; color: black; }"
            "QFrame#cadre { border: 1px solid #a9b8d6; border-radius: 6px; background: #f8faff; }"
            "QLabel[titreSection=\"true\"] { color: #1f3c88; font-weight: bold; }"
            "QPushButton { padding: 5px 12px; }")
            .arg(demi)
            .arg(demi + 2));
}

void titreSection(QLabel *label)
{
    // Matches the QLabel[titreSection="true"] selector of the style sheet set by habiller, so it
    // only changes the label inside such a window.
    label->setProperty("titreSection", true);
}

void cadre(QWidget *w)
{
    // Matches the QFrame#cadre selector of habiller's style sheet; it replaces any object name the
    // widget had before.
    w->setObjectName(QStringLiteral("cadre"));
}

} // namespace apparence
