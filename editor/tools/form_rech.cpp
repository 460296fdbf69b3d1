// SPDX-License-Identifier: GPL-3.0-or-later
#include "form_rech.h"

#include "Statistiques.h"

#include "Apparence.h"
#include "Fenetres.h"
#include "FormEdit.h"
#include "Numbers.h"
#include "Outils.h"
#include "Recherche.h"
#include "form_fichier.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// `Qt::Window` makes this a window of its own even when a parent is given.
form_rech::form_rech(FormEdit &editeur, QWidget *parent)
    : QWidget(parent, Qt::Window), editeur_(editeur)
{
    setObjectName(QStringLiteral("form_rech"));
    setWindowTitle(QStringLiteral("Recherche de questions"));
    apparence::habiller(this);

    auto *groupe = new QButtonGroup(this);
    // The group makes the six choices exclusive, and each button's id is its index; the names come
    // out as "optrech(0)" to "optrech(5)".
    for (int i = 0; i < int(optrech.size()); ++i) {
        optrech[i] = new QRadioButton(this);
        optrech[i]->setObjectName(fenetres::nomTableau("optrech", i));
        groupe->addButton(optrech[i], i);
    }
    // Choices 0 and 1 have no text of their own: the label and box beside them in the grid speak
    // for them.
    optrech[2]->setText(QStringLiteral("Aller à la marque suivante"));
    optrech[3]->setText(QStringLiteral("Aller au fichier Son/Image suivant"));
    optrech[4]->setText(QStringLiteral("Aller à la question jamais posée suivante"));
    optrech[5]->setText(QStringLiteral("Questions les plus difficiles : aller à la suivante"));
    // Choices 4 and 5 read the game history; without it they stay greyed, with a tooltip saying
    // why.
    const bool historique = editeur_.session().historiqueDisponible();
    for (int i : {4, 5}) {
        optrech[i]->setEnabled(historique);
        optrech[i]->setToolTip(
            historique ? QStringLiteral("Selon l'historique des parties jouées avec Malvido.")
                       : QStringLiteral("Aucun historique de parties (malvido.db) n'est "
                                        "disponible."));
    }
    optrech[0]->setChecked(true);
    const QString textes[2] = {QStringLiteral("Aller à la fiche numéro :"),
                               QStringLiteral("Rechercher le texte suivant :")};
    for (int i = 0; i < 2; ++i) {
        etiqrech[i] = new QLabel(textes[i], this);
        etiqrech[i]->setObjectName(fenetres::nomTableau("etiqrech", i));
        textrech[i] = new QLineEdit(this);
        textrech[i]->setObjectName(fenetres::nomTableau("textrech", i));
        // Each box is watched so that giving it the focus also selects its choice (see
        // eventFilter).
        textrech[i]->installEventFilter(this);
        etiqrech[i]->setBuddy(textrech[i]);
    }
    textrech[0]->setMaximumWidth(90);
    textrech[1]->setMinimumWidth(260);
    textrech[1]->setMaxLength(200);

    boutOK = new QPushButton(QStringLiteral("&Rechercher"), this);
    boutOK->setObjectName(QStringLiteral("boutOK"));
    boutOK->setDefault(true);
    boutOK->setAutoDefault(true);
    boutcancel = new QPushButton(QStringLiteral("&Fin de recherche"), this);
    boutcancel->setObjectName(QStringLiteral("boutcancel"));
    connect(boutOK, &QPushButton::clicked, this, &form_rech::boutOK_Click);
    connect(boutcancel, &QPushButton::clicked, this, &form_rech::boutcancel_Click);

    auto *cadre = new QGroupBox(QStringLiteral("Rechercher une question"), this);
    auto *grille = new QGridLayout(cadre);
    grille->setColumnStretch(2, 1);
    grille->setVerticalSpacing(10);
    for (int i = 0; i < 2; ++i) {
        grille->addWidget(optrech[i], i, 0);
        grille->addWidget(etiqrech[i], i, 1);
        grille->addWidget(textrech[i], i, 2, Qt::AlignLeft);
    }
    grille->addWidget(optrech[2], 2, 0, 1, 3);
    grille->addWidget(optrech[3], 3, 0, 1, 3);
    grille->addWidget(optrech[4], 4, 0, 1, 3);
    grille->addWidget(optrech[5], 5, 0, 1, 3);
    boutMarquer = new QPushButton(QStringLiteral("&Marquer les plus difficiles..."), cadre);
    boutMarquer->setObjectName(QStringLiteral("boutMarquer"));
    boutMarquer->setToolTip(QStringLiteral(
        "Marque d'un coup les questions les plus difficiles, pour les imprimer ou les "
        "transférer (choix « questions marquées »)."));
    // The marks are written into the file: not into one another editor holds.
    auto marquage = [this, historique](bool lectureSeule) {
        boutMarquer->setEnabled(historique && !lectureSeule);
    };
    marquage(editeur_.session().lectureSeule());
    connect(&editeur_, &FormEdit::lectureSeuleChangee, this, marquage);
    grille->addWidget(boutMarquer, 6, 0, 1, 3, Qt::AlignLeft);
    connect(boutMarquer, &QPushButton::clicked, this, &form_rech::boutMarquer_Click);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(boutOK);
    boutons->addWidget(boutcancel);

    auto *racine = new QVBoxLayout(this);
    racine->addWidget(cadre);
    racine->addLayout(boutons);
    // The window is fixed at its natural size, never narrower than 520 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(520, 0)));
}

bool form_rech::eventFilter(QObject *objet, QEvent *event)
{
    // Clicking or tabbing into box i checks choice i, so typing a number or a text selects that
    // search. The event then goes on to the base class, so the box still gets its focus.
    if (event->type() == QEvent::FocusIn)
        for (int i = 0; i < 2; ++i)
            if (objet == textrech[i])
                optrech[i]->setChecked(true);
    return QWidget::eventFilter(objet, event);
}

std::optional<int> form_rech::chercher()
{
    Dialogs &dialogs = editeur_.plateforme().dialogs;
    const EtatEditeur &etat = editeur_.etat;
    // The choices are tried in order: number first, then hardest, then one of the four tests of
    // the file scan.
    if (optrech[0]->isChecked()) {
        const QString texte = textrech[0]->text();
        const std::optional<int> fiche = recherche::ficheDuNumero(texte, etat.NbFiches);
        if (!fiche)
            dialogs.message(QStringLiteral("La fiche numéro ") + texte +
                                QStringLiteral(" n'existe pas!"),
                            Buttons::Ok, Icon::Exclamation);
        return fiche;
    }
    if (optrech[5]->isChecked()) {
        const auto classement = statistiques::plusDifficiles(editeur_.cheminFichierActif(),
                                                             editeur_.session().bilans());
        if (classement.empty()) {
            dialogs.message(QStringLiteral("Aucune question de ce fichier n'a encore été posée."),
                            Buttons::Ok, Icon::Exclamation);
            return std::nullopt;
        }
        // The ranking is built again from the stored file at each search, so it follows the
        // current card. It is not empty here, so `suivanteDans` never returns 0.
        return statistiques::suivanteDans(classement, etat.FicheCourante);
    }
    recherche::Test test;
    if (optrech[4]->isChecked())
        test = statistiques::jamaisPosee(editeur_.session().bilans());
    else if (optrech[1]->isChecked())
        test = recherche::texteDansQuestion(textrech[1]->text());
    else if (optrech[2]->isChecked())
        test = recherche::marquee();
    else
        test = recherche::avecMedia();
    // The scan reads the file on disk, not the card being edited; that is why `boutOK_Click`
    // stores the card before searching.
    const std::optional<int> fiche =
        recherche::suivante(editeur_.cheminFichierActif(), etat.FicheCourante, etat.NbFiches, test);
    if (!fiche)
        dialogs.message(QStringLiteral("Pas d'occurrence trouvée!"), Buttons::Ok,
                        Icon::Exclamation);
    return fiche;
}

bool form_rech::autreOutilActif()
{
    // Another tool window holds the editor: one at a time, the card being
    // edited there is not replaced.
    QWidget *autre = editeur_.outilActif();
    // No tool, or this window itself, leaves the search free to go on.
    if (!autre || autre == this)
        return false;
    Outils::refuserPendant(editeur_, autre);
    return true;
}

void form_rech::boutOK_Click()
{
    // Before the first search the editor is still open to typing: what was
    // typed since the search window opened is stored, not dropped.
    if (autreOutilActif())
        return;
    // When storing the card fails, the search stops and no card is replaced.
    if (editeur_.isEnabled() && !editeur_.session().ecrire())
        return;
    // The card found, or the card shown again when there is none.
    SessionFiches &session = editeur_.session();
    session.allerA(chercher().value_or(session.etat().FicheCourante));
    // From the first search on, the editor waits behind the search window.
    editeur_.prendre(this);
    // The window is shown and raised after every search, even when the search began while it was
    // hidden.
    show();
    raise();
    activateWindow();
}

void form_rech::boutcancel_Click()
{
    hide();
    // The editor gets the keyboard back only when `rendre` reports that it held it for this
    // window.
    if (editeur_.rendre(this))
        editeur_.setFocus();
}

void form_rech::keyPressEvent(QKeyEvent *event)
{
    // Escape ends the search as "Fin de recherche" does; the text boxes
    // and buttons leave that key to the window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        boutcancel_Click();
        return;
    }
    // As in a dialog, Return presses the button that has the focus, else
    // "Rechercher" (a plain window has no default button of its own).
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A greyed button with the focus, such as "Marquer" in read-only mode, leaves Return to
        // "Rechercher".
        auto *bouton = qobject_cast<QPushButton *>(focusWidget());
        if (bouton && bouton->isEnabled())
            bouton->click();
        else
            boutOK_Click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void form_rech::showEvent(QShowEvent *event)
{
    // Ready to type: the box of the chosen way of searching has the keyboard.
    for (int i = 0; i < 2; ++i)
        if (optrech[i]->isChecked()) {
            textrech[i]->setFocus();
            textrech[i]->selectAll();
        }
    QWidget::showEvent(event);
}

void form_rech::closeEvent(QCloseEvent *event)
{
    // Closing by the title bar does the same as "Fin de recherche": the window is hidden and the
    // editor handed back.
    boutcancel_Click();
    event->accept();
}

// The steps follow this order: check for another tool, store the card, rank the cards, ask for a
// count, then mark in the session.
void form_rech::boutMarquer_Click()
{
    Dialogs &dialogs = editeur_.plateforme().dialogs;
    // The card shown is stored first: the marks are written in the file.
    if (autreOutilActif())
        return;
    if (editeur_.isEnabled() && !editeur_.session().ecrire())
        return;
    const auto classement =
        statistiques::plusDifficiles(editeur_.cheminFichierActif(), editeur_.session().bilans());
    if (classement.empty()) {
        dialogs.message(QStringLiteral("Aucune question de ce fichier n'a encore été posée."),
                        Buttons::Ok, Icon::Exclamation);
        return;
    }
    // The prompt shows how many cards were ranked, and offers 20 or that count when it is smaller.
    const auto saisi = dialogs.input(
        QStringLiteral("Combien de questions marquer, les plus difficiles d'abord ? (%1 "
                       "questions de ce fichier ont déjà été posées)")
            .arg(classement.size()),
        QStringLiteral("Marquer les questions les plus difficiles"),
        QString::number(statistiques::nombreAMarquerPropose(classement.size())));
    // Cancelling the input marks nothing and shows nothing.
    if (!saisi)
        return;
    const std::optional<std::vector<int>> choisies = statistiques::aMarquer(classement, *saisi);
    if (!choisies) {
        dialogs.message(QStringLiteral("Indiquez un nombre de questions (1 au moins)."),
                        Buttons::Ok, Icon::Exclamation);
        return;
    }
    // Marks go through the session, which is told whether the editor is still open to typing. A
    // negative result stops here without the summary.
    const int marquees = editeur_.session().marquer(*choisies, editeur_.isEnabled());
    if (marquees < 0)
        return;
    // The second figure counts only the marks newly set, so it can be below the number of cards
    // chosen.
    dialogs.message(
        QStringLiteral("Les%1 questions les plus difficiles sont marquées (%2 nouvelles "
                       "marques). Elles peuvent être imprimées ou transférées avec le choix des "
                       "questions marquées.")
            .arg(nombreMessage(qsizetype(choisies->size())))
            .arg(marquees),
        Buttons::Ok, Icon::Information);
}
