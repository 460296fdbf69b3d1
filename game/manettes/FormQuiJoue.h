// SPDX-License-Identifier: GPL-3.0-or-later
// "Qui joue avec quoi ?": each of the three players claims the keyboard, a
// buzzer handset or a gamepad by pressing one of its buttons; a gamepad's
// answer and space buttons are learned by pressing them in turn. Every key
// and button shows live as it is pressed, so the window also checks the
// keyboard (the players' keys of a French keyboard, the keypad's Num Lock).
// "Enregistrer" keeps the choice in MalvidoJeu.ini, "Annuler" restores it.
#pragma once

#include "ContexteJeu.h"
#include "GestionManettes.h"

#include <QDialog>
#include <QHash>
#include <QSet>

#include <array>

class QLabel;
class QPushButton;
class QFrame;

namespace manettes
{

class VuePeripheriques;

class FormQuiJoue : public QDialog
{
    Q_OBJECT
  public:
    FormQuiJoue(ContexteJeu &contexte, GestionManettes &gestion, QWidget *parent = nullptr);
    ~FormQuiJoue() override;

    // The player whose press is awaited (0..2).
    int courant() const { return courant_; }
    void setCourant(int joueur);
    // The learning of a gamepad's buttons: the step (0..3, answer 1..3 then
    // space) awaited, -1 when none runs.
    int etapeApprentissage() const { return etape_; }

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void accept() override;
    void reject() override;

  private:
    struct Carte {
        QFrame *cadre = nullptr;
        QLabel *nom = nullptr;
        QLabel *source = nullptr;
        QLabel *consigne = nullptr;
        std::array<QLabel *, 6> touches{};
        QPushButton *choisir = nullptr;
        QPushButton *clavier = nullptr;
        QPushButton *apprendre = nullptr;
    };
    void creer();
    void bouton(const QString &identite, int code, bool enfonce);
    void afficher();
    void allumerTouche(int code, bool allume);
    void commencerApprentissage(int joueur);
    void suivant();
    QString texteSource(const Source &s) const;

    ContexteJeu &ctx_;
    GestionManettes &gestion_;
    std::array<Carte, 3> cartes_;
    VuePeripheriques *vue_ = nullptr;
    QLabel *conseil_ = nullptr;
    int courant_ = 0;
    int etape_ = -1;
    int joueurApprenant_ = -1;
    BoutonsAppris enCours_;
    QHash<int, int> touchesEnfoncees_; // Qt key -> game key code
    // What was in force on opening, restored by "Annuler".
    std::array<Source, 3> avant_;
    QHash<QString, QString> apprisAvant_;
};

} // namespace manettes
