// SPDX-License-Identifier: GPL-3.0-or-later
// The game window: shows the game cycle's screen and passes it the keys,
// the timer ticks and the button clicks. Positions are in twips (15 per
// pixel) on a 1024 x 768 board scaled to the window.
#pragma once

#include "ContexteJeu.h"
#include "CycleJeu.h"

#include <QHash>
#include <QPixmap>
#include <QRectF>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class Timers;

class FormJEU : public QWidget, private VueJeu
{
    Q_OBJECT
  public:
    FormJEU(ContexteJeu &contexte, std::function<void()> retourMenu, QWidget *parent = nullptr);
    ~FormJEU() override;

    CycleJeu &cycle() { return *cycle_; }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

  private:
    // The controls, reached from outside by their object names.
    QLabel *TextQuestion = nullptr;
    std::array<QLabel *, 3> TextRep{};
    std::array<QLabel *, 3> LabelNumRep{};
    QLabel *TextExplication = nullptr;
    QLabel *LabelNBQuest = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *LabelAuteur = nullptr;
    QLabel *ImageQuestion = nullptr;
    QLabel *LabelTheme = nullptr;
    QFrame *Shape1 = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<QFrame *, 3> PictureBarre{};
    std::array<QFrame *, 3> PictureBack{};
    std::array<QLabel *, 3> TextNomBarre{};
    std::array<QLabel *, 3> LabelPourcentage{};
    std::array<QLabel *, 3> LabelPointsPari{};
    std::array<QLabel *, 3> LabelJoueurNom{};
    std::array<QLabel *, 3> LabelJoueurREP{};
    std::array<QLabel *, 3> LabelMarque{}; // right or wrong, after the check
    std::array<QFrame *, 3> ShapeJoueur{};
    std::array<QLabel *, 3> LabelPointRep{};
    std::array<QLabel *, 3> LabelMult{};
    std::array<QLabel *, 3> LabelCoef{};
    std::array<QLabel *, 3> LabelEgale{};
    std::array<QLabel *, 3> LabelResultat{};
    std::array<QLabel *, 2> ImageItem{};
    std::array<QLabel *, 12> ImageEclair{};
    std::array<QLabel *, 12> ImageBouclier{};
    QFrame *Shape2 = nullptr;
    QLabel *ImageCombatEclair = nullptr;
    QLabel *ImageCombatBouclier = nullptr;
    QLabel *ImageFlecheHaut = nullptr;
    QLabel *ImageFlecheBas = nullptr;
    QLabel *ImageCadenas = nullptr;
    QLabel *LabelMSG = nullptr;
    QPushButton *Command3 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *CommandPari = nullptr;
    QPushButton *CommandQuit = nullptr;
    QPushButton *CommandReecouter = nullptr;
    QLineEdit *Text1 = nullptr;

    // VueJeu
    void rafraichir() override;
    void peindre() override;
    void focusText1() override;
    void focusFenetre() override;
    void retourMenu() override;
    bool montrerResultats(const Resultats &resultats) override;

    void creerControles();
    // The game's character for a key: by its place on the keyboard when the
    // platform tells it, else by the character typed; 0 when none.
    static int codeDeJeu(const QKeyEvent &touche);
    void Command3_Click() { cycle_->Command3_Click(); }
    void Command1_Click() { cycle_->Command1_Click(); }
    void CommandPari_Click() { cycle_->CommandPari_Click(); }
    void CommandQuit_Click() { cycle_->CommandQuit_Click(); }

    // Design position in twips (relative to the parent control) and font
    // size in design pixels.
    struct Place {
        QRectF twips;
        double police = 0;
        bool gras = false;
        bool ajuste = false; // the font shrinks until the text fits
    };
    template <class W> W *creer(QWidget *parent, const QString &nom);
    void placer(QWidget *w, double x, double y, double largeur, double hauteur);
    void police(QWidget *w, double pixels, bool gras = false, bool ajuste = false);
    void setTexte(QLabel *l, const QString &texte);
    void appliquer(QWidget *w);
    void appliquerTout();
    double echelle() const;
    QPointF origine() const;
    QPixmap image(const QString &nom) const;
    void afficherImageQuestion(const Ecran &e);

    ContexteJeu &ctx_;
    std::function<void()> retourMenu_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<CycleJeu> cycle_;
    QHash<QWidget *, Place> places_;
    QString imageChargee_;
    QPixmap imageNaturelle_;
    int bordureAppliquee_[3] = {-1, -1, -1};
    bool filtreActif_ = false;
};
