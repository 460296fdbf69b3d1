// The game's main menu.
#pragma once

#include "GameContext.h"

#include <QWidget>

#include <functional>

class QPushButton;

class FormMAIN : public QWidget {
    Q_OBJECT
public:
    FormMAIN(GameContext &contexte, std::function<void()> lancerPartie, QWidget *parent = nullptr);

    QPushButton *CommandRUN = nullptr;

private:
    GameContext &ctx_;
    std::function<void()> lancerPartie_;
};
