// SPDX-License-Identifier: GPL-3.0-or-later
// The record of the games, from the main menu: the last games with their
// players and results; for a player, his percentage game after game (line
// chart) and his best and worst themes (bar chart); the games shown can be
// exported to CSV.
#pragma once

#include "ContexteJeu.h"

#include <QWidget>

#include <functional>
#include <vector>

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

class FormPalmares : public QWidget
{
    Q_OBJECT
  public:
    // The number of games the table shows, and of a player's games charted.
    static constexpr int NbParties = 100;

    explicit FormPalmares(ContexteJeu &contexte, QWidget *parent = nullptr);

    // Charts the player `nom` (any case).
    void choisirJoueur(const QString &nom);
    const std::vector<historique::Partie> &parties() const { return parties_; }

    // Asks where to write the CSV file; empty: cancelled. Tests replace it.
    std::function<QString(const QString &proposition)> choisirFichier;
    // Called when the window closes.
    std::function<void()> surFermeture;

  protected:
    void closeEvent(QCloseEvent *e) override;

  private:
    // The controls, reached from outside by their object names.
    QLabel *LabelTitre = nullptr;
    QLabel *LabelEtat = nullptr;
    QTableWidget *TablePalmares = nullptr;
    QComboBox *ComboJoueur = nullptr;
    QChartView *ChartProgression = nullptr;
    QChartView *ChartThemes = nullptr;
    QPushButton *CommandExport = nullptr;
    QPushButton *CommandFermer = nullptr;

    void creerControles();
    void remplirTable();
    void CommandExport_Click();
    void TablePalmares_Selection();

    ContexteJeu &ctx_;
    std::vector<historique::Partie> parties_;
};
