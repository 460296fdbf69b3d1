#include "FormMAIN.h"

#include <QPushButton>
#include <QVBoxLayout>

FormMAIN::FormMAIN(GameContext &contexte, std::function<void()> lancerPartie, QWidget *parent)
    : QWidget(parent), ctx_(contexte), lancerPartie_(std::move(lancerPartie))
{
    setObjectName(QStringLiteral("FormMAIN"));
    setWindowTitle(QStringLiteral("MALVIDO"));
    auto *layout = new QVBoxLayout(this);
    CommandRUN = new QPushButton(QStringLiteral("&DEMARRER UNE PARTIE"), this);
    CommandRUN->setObjectName(QStringLiteral("CommandRUN"));
    layout->addWidget(CommandRUN);
    connect(CommandRUN, &QPushButton::clicked, this, [this] { lancerPartie_(); });
}
