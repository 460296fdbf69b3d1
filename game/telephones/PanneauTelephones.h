// SPDX-License-Identifier: GPL-3.0-or-later
// The menu's panel "Rejoindre avec un téléphone": for each player of the
// next game, the QR code of the player's address and the same address as
// text, whether a phone holds the place, and a button to free it.
#pragma once

#include <QFrame>
#include <QImage>

#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace telephones
{

class ServeurTelephones;

class PanneauTelephones : public QFrame
{
    Q_OBJECT
  public:
    // `nbJoueurs` and `nom` read the menu's players as they are now.
    PanneauTelephones(ServeurTelephones &serveur, std::function<int()> nbJoueurs,
                      std::function<QString(int)> nom, QWidget *parent = nullptr);

    ~PanneauTelephones() override;

    // Shows what the server and the menu say now.
    void actualiser();

  signals:
    void masquer();

  protected:
    void showEvent(QShowEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

  private:
    ServeurTelephones &serveur_;
    std::function<int()> nbJoueurs_;
    std::function<QString(int)> nom_;
    QLabel *Probleme = nullptr;
    std::array<QFrame *, 3> CartePlace{};
    std::array<QLabel *, 3> TitrePlace{};
    std::array<QLabel *, 3> CodePlace{};
    std::array<QLabel *, 3> AdressePlace{};
    std::array<QLabel *, 3> EtatPlace{};
    std::array<QPushButton *, 3> BoutonLiberer{};
    QPushButton *BoutonMasquer = nullptr;
    void dessinerCodes();
    QString adressesMontrees_[3];
    QImage codes_[3]; // one pixel per module
};

} // namespace telephones
