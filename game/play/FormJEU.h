// The game window.
#pragma once

#include "GameContext.h"

#include <QWidget>

#include <functional>

class QPushButton;

class FormJEU : public QWidget {
    Q_OBJECT
public:
    FormJEU(GameContext &contexte, std::function<void()> retourMenu, QWidget *parent = nullptr);

    QPushButton *CommandQuit = nullptr;

private:
    GameContext &ctx_;
    std::function<void()> retourMenu_;
};
