#include "FormJEU.h"

#include <QPushButton>
#include <QVBoxLayout>

FormJEU::FormJEU(GameContext &contexte, std::function<void()> retourMenu, QWidget *parent)
    : QWidget(parent), ctx_(contexte), retourMenu_(std::move(retourMenu))
{
    setObjectName(QStringLiteral("FormJEU"));
    setWindowTitle(QStringLiteral("Fenetre de jeu de MALVIDO"));
    auto *layout = new QVBoxLayout(this);
    CommandQuit = new QPushButton(QStringLiteral("&Quitter"), this);
    CommandQuit->setObjectName(QStringLiteral("CommandQuit"));
    layout->addWidget(CommandQuit);
    connect(CommandQuit, &QPushButton::clicked, this, [this] { retourMenu_(); });
}
