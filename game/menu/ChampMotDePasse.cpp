// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChampMotDePasse.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace
{

class StyleEtoiles : public QProxyStyle
{
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *retour) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, retour);
    }
};

} // namespace

void masquerParEtoiles(QLineEdit *champ)
{
    // The style belongs to the box; the box's style sheet, if any, draws
    // on top of it.
    auto *style = new StyleEtoiles(QStringLiteral("Fusion"));
    style->setParent(champ);
    champ->setStyle(style);
    champ->setEchoMode(QLineEdit::Password);
}
