// SPDX-License-Identifier: GPL-3.0-or-later
#include "Form_export.h"

#include "Apparence.h"
#include "Export.h"
#include "ExportTexte.h"
#include "Fenetres.h"
#include "FichierFiches.h"
#include "Fichiers.h"
#include "FormEdit.h"
#include "FormExamen.h"
#include "Form_choixtransfert.h"
#include "Listing.h"
#include "Numbers.h"
#include "RaisonErreur.h"
#include "Transfert.h"
#include "form_fichier.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>

namespace
{

// Handles transfer, printing and export of the active file's questions. Five exclusive modes (copy
// to another question file, light or full print, QCM text file, exchange format) combine with
// three selections: all, marked, or between two marks. OK dispatches on the mode. Each print and
// export path first reads the file through lireCartes, filters it with transfert::selection and
// reports a count. The chooser and exam windows open with this window disabled, and their
// callbacks enable it again. Closing only hides the window, which montrer() shows again; a
// successful print deletes it. destination_ refers to a string owned by the caller.
QLabel *titre(const QString &texte, const QString &nom, QWidget *parent)
{
    auto *l = new QLabel(texte, parent);
    l->setObjectName(nom);
    apparence::titreSection(l);
    return l;
}

// The minimum width keeps an empty value field from collapsing in the grid.
QLabel *champ(const QString &nom, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(nom);
    l->setMinimumWidth(130);
    return l;
}

// Replaces the whole stylesheet on each call, so the background can be switched back and forth.
// QColor(0xFF, 0xFF, 0xC0).name() gives "#ffffc0".
void fond(QLabel *l, QColor c)
{
    l->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #a9b8d6;"
                                    " border-radius: 3px; padding: 2px 4px;")
                         .arg(c.name()));
}

} // namespace

// destination_ is a reference, so a destination picked with Choix is written into the caller's
// string and is still there after this window is gone.
Form_export::Form_export(FormEdit &editeur, QString &destination, QWidget *parent)
    : QWidget(parent, Qt::Window), editeur_(editeur), destination_(destination)
{
    setObjectName(QStringLiteral("Form_export"));
    setWindowTitle(QStringLiteral("Transfert de fiches ou impression ou génération d'un Q.C.M."));
    apparence::habiller(this);

    const QString options[4] = {
        QStringLiteral("Vers Fichier MALVIDO :"),
        QStringLiteral(
            "Vers IMPRIMANTE (impression allégée avec uniquement l'intitulé de la question)"),
        QStringLiteral("Vers IMPRIMANTE (impression complète avec détails des réponses)"),
        QStringLiteral("Vers FICHIER TEXTE pour Q.C.M.(nom du fichier actif .txt)")};
    auto *groupeMode = new QButtonGroup(this);
    // The four buttons get ids 0 to 3 and OptionEchange gets 4. OptionTransfert_Click uses the
    // same numbers: 0 enables the destination and 4 enables the format combo.
    for (int i = 0; i < 4; ++i) {
        OptionTransfert[i] = new QRadioButton(options[i], this);
        OptionTransfert[i]->setObjectName(fenetres::nomTableau("OptionTransfert", i));
        groupeMode->addButton(OptionTransfert[i], i);
        connect(OptionTransfert[i], &QRadioButton::clicked, this,
                [this, i] { OptionTransfert_Click(i); });
    }
    OptionEchange = new QRadioButton(
        QStringLiteral("Vers un format d'é&change (nom du fichier actif) :"), this);
    OptionEchange->setObjectName(QStringLiteral("OptionEchange"));
    groupeMode->addButton(OptionEchange, 4);
    connect(OptionEchange, &QRadioButton::clicked, this, [this] { OptionTransfert_Click(4); });
    ComboEchange = new QComboBox(this);
    ComboEchange->setObjectName(QStringLiteral("ComboEchange"));
    // Each item stores its format as an int, which exporterEchange casts back from currentData.
    for (const echange::Format f : {echange::Format::Gift, echange::Format::Aiken,
                                    echange::Format::Moodle, echange::Format::Csv})
        ComboEchange->addItem(echange::nomFormat(f), int(f));
    OptionTransfert[0]->setChecked(true);
    const QString choix[3] = {QStringLiteral("de toutes les questions"),
                              QStringLiteral("des questions marquées"),
                              QStringLiteral("des questions entre 2 marques")};
    auto *groupeChoix = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        choixopt[i] = new QRadioButton(choix[i], this);
        choixopt[i]->setObjectName(fenetres::nomTableau("choixopt", i));
        groupeChoix->addButton(choixopt[i], i);
    }
    choixopt[0]->setChecked(true);

    Label1 = new QLabel(
        QStringLiteral(
            "Le transfert sera effectuée à partir du fichier actif vers un fichier existant."),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label13 = new QLabel(QStringLiteral("Fichier actif"), this);
    Label13->setObjectName(QStringLiteral("Label13"));
    textefichieractif = champ(QStringLiteral("textefichieractif"), this);
    fond(textefichieractif, QColor(0xE0, 0xE0, 0xE0));
    Label2 = new QLabel(QStringLiteral("vers"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3 = new QLabel(QStringLiteral("Fichier destination"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    textedest = champ(QStringLiteral("textedest"), this);
    // Shows the destination kept from an earlier use of the window.
    textedest->setText(destination_);
    Command3 = new QPushButton(QStringLiteral("Choix"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    Label5 = titre(QStringLiteral("Mode de transfert"), QStringLiteral("Label5"), this);
    Label4 =
        titre(QStringLiteral("Choix des questions transférées"), QStringLiteral("Label4"), this);
    bout_OK = new QPushButton(QStringLiteral("&OK"), this);
    bout_OK->setObjectName(QStringLiteral("bout_OK"));
    bout_OK->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("&Annuler"), this);
    fenetres::fermerParEchap(this, Command2);
    Command2->setObjectName(QStringLiteral("Command2"));
    BoutExamen = new QPushButton(QStringLiteral("E&xamen..."), this);
    BoutExamen->setObjectName(QStringLiteral("BoutExamen"));
    BoutExamen->setToolTip(QStringLiteral(
        "Un examen sur papier : versions mélangées, grille de réponses et corrigé."));
    connect(BoutExamen, &QPushButton::clicked, this, &Form_export::BoutExamen_Click);
    connect(Command3, &QPushButton::clicked, this, &Form_export::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &Form_export::Command2_Click);
    connect(bout_OK, &QPushButton::clicked, this, &Form_export::bout_OK_Click);

    auto *cadreMode = new QFrame(this);
    apparence::cadre(cadreMode);
    auto *mode = new QVBoxLayout(cadreMode);
    mode->addWidget(OptionTransfert[0]);
    auto *fichiersLigne = new QGridLayout;
    fichiersLigne->setContentsMargins(24, 0, 0, 6);
    fichiersLigne->addWidget(Label13, 0, 0);
    fichiersLigne->addWidget(Label3, 0, 2);
    fichiersLigne->addWidget(textefichieractif, 1, 0);
    fichiersLigne->addWidget(Label2, 1, 1);
    fichiersLigne->addWidget(textedest, 1, 2);
    fichiersLigne->addWidget(Command3, 1, 3);
    fichiersLigne->setColumnStretch(0, 1);
    fichiersLigne->setColumnStretch(2, 1);
    mode->addLayout(fichiersLigne);
    for (int i = 1; i < 4; ++i)
        mode->addWidget(OptionTransfert[i]);
    auto *echange = new QHBoxLayout;
    echange->addWidget(OptionEchange);
    echange->addWidget(ComboEchange);
    echange->addStretch(1);
    mode->addLayout(echange);

    auto *cadreChoix = new QFrame(this);
    apparence::cadre(cadreChoix);
    auto *lignesChoix = new QHBoxLayout(cadreChoix);
    for (QRadioButton *c : choixopt)
        lignesChoix->addWidget(c);
    lignesChoix->addStretch();

    auto *boutons = new QHBoxLayout;
    boutons->addWidget(BoutExamen);
    boutons->addStretch();
    boutons->addWidget(bout_OK);
    boutons->addWidget(Command2);

    auto *racine = new QVBoxLayout(this);
    racine->addWidget(Label1);
    racine->addSpacing(6);
    racine->addWidget(Label5);
    racine->addWidget(cadreMode);
    racine->addSpacing(6);
    racine->addWidget(Label4);
    racine->addWidget(cadreChoix);
    racine->addSpacing(6);
    racine->addLayout(boutons);
    // Sets the field states for the preselected mode before setFixedSize fixes the window at its
    // layout's size hint.
    OptionTransfert_Click(0);
    setFixedSize(sizeHint());
}

// Null once no chooser window is held.
Form_choixtransfert *Form_export::choix() const
{
    return choix_.data();
}

FormExamen *Form_export::examen() const
{
    return examen_.data();
}

// The chooser is created without a parent, so Qt does not delete it with this window. Any
// subwindow still held is deleted here.
Form_export::~Form_export()
{
    if (choix_)
        delete choix_.data();
    if (examen_)
        delete examen_.data();
}

// The label is refreshed first, so the exam works on the file now active. This window stays
// disabled until the exam window's surFermeture schedules its deletion and brings this window
// back.
void Form_export::BoutExamen_Click()
{
    afficherFichierActif();
    setEnabled(false);
    auto *f = new FormExamen(editeur_);
    examen_ = f;
    f->surFermeture = [this, f] {
        f->deleteLater();
        setEnabled(true);
        show();
        raise();
        activateWindow();
    };
    fenetres::garderAuDessus(f, this);
    fenetres::centrerSur(f, this);
    f->show();
    f->activateWindow();
}

void Form_export::afficherFichierActif()
{
    // Always the file the tools read: the active file, or its import copy.
    const QString actif = editeur_.etat.FichierActif.trimmed();
    // In import mode the copy is named, for example "Import/bio" for the active file "bio".
    textefichieractif->setText(editeur_.etat.ModeImport ? QStringLiteral("Import/") + actif
                                                        : actif);
}

// Shows the hidden, reused window again, with the current active file and destination.
void Form_export::montrer()
{
    afficherFichierActif();
    textedest->setText(destination_);
    show();
    raise();
    activateWindow();
}

// Only the file-transfer mode (0) enables the destination field and Choix; the format combo is
// live only for mode 4. A disabled destination turns grey.
void Form_export::OptionTransfert_Click(int i)
{
    const bool fichier = i == 0;
    textedest->setEnabled(fichier);
    Command3->setEnabled(fichier);
    ComboEchange->setEnabled(i == 4);
    fond(textedest, fichier ? QColor(0xFF, 0xFF, 0xC0) : QColor(0xE0, 0xE0, 0xE0));
}

// The chooser deletes itself on close. Its surChoix writes the name into destination_ and the
// label, and its surFermeture enables this window again.
void Form_export::Command3_Click()
{
    setEnabled(false);
    auto *f = new Form_choixtransfert(editeur_);
    choix_ = f;
    f->surChoix = [this](const QString &nom) {
        destination_ = nom;
        textedest->setText(nom);
    };
    f->surFermeture = [this] {
        setEnabled(true);
        show();
        raise();
        activateWindow();
    };
    fenetres::garderAuDessus(f, this);
    fenetres::centrerSur(f, this);
    f->show();
    f->activateWindow();
}

void Form_export::Command2_Click()
{
    fermer(false);
}

// Hides this window and shows the editor, which takes the focus when rendre accepts. With
// decharger, decharge_ is set and the window is scheduled for deletion.
void Form_export::fermer(bool decharger)
{
    hide();
    editeur_.setVisible(true);
    if (editeur_.rendre(this))
        editeur_.setFocus();
    if (decharger) {
        decharge_ = true;
        deleteLater();
    }
}

// The subwindows are closed first. The event is then ignored, so the window is only hidden through
// fermer(false), not destroyed.
void Form_export::closeEvent(QCloseEvent *event)
{
    if (choix_)
        choix_->close();
    if (examen_)
        examen_->close();
    event->ignore();
    fermer(false);
}

// Returns 0, 1 or 2 for all, marked, or between marks, which callers cast to transfert::Choix.
// Returns 0 when none is checked.
int Form_export::choixCartes() const
{
    for (int i = 0; i < 3; ++i)
        if (choixopt[i]->isChecked())
            return i;
    return 0;
}

void Form_export::bout_OK_Click()
{
    // The active-file label is refreshed before any action. The last branch covers
    // OptionTransfert[3], the text file.
    afficherFichierActif();
    if (OptionTransfert[0]->isChecked())
        transferer();
    else if (OptionTransfert[1]->isChecked())
        imprimer(false);
    else if (OptionTransfert[2]->isChecked())
        imprimer(true);
    else if (OptionEchange->isChecked())
        exporterEchange();
    else
        exporterTexte();
}

// Reports the failure with the reason from erreurs::raisonFichier and returns false, so callers
// stop before printing or writing anything.
bool Form_export::lireCartes(QByteArray &cartes)
{
    // Nothing is printed or written from a file that could not be read.
    const QString chemin = editeur_.cheminFichierActif();
    bool lu = false;
    cartes = lireTout(chemin, &lu);
    if (!lu)
        editeur_.plateforme().dialogs.message(
            QStringLiteral("Le fichier %1 ne peut pas être lu : %2.")
                .arg(editeur_.etat.FichierActif.trimmed(), erreurs::raisonFichier(chemin)),
            Buttons::Ok, Icon::Critical, QStringLiteral("Erreur"));
    return lu;
}

void Form_export::transferer()
{
    Dialogs &dialogs = editeur_.plateforme().dialogs;
    // The destination is a bare name, resolved in the program directory.
    const QString nom = textedest->text().trimmed();
    if (nom.isEmpty()) {
        dialogs.message(QStringLiteral("Vous devez choisir un fichier de destination!"),
                        Buttons::Ok, Icon::Exclamation, QStringLiteral("Erreur"));
        return;
    }
    const QString source = editeur_.cheminFichierActif();
    // The destination is the file of that name in the program directory.
    const QString cible = fichiers::cheminQuestions(editeur_.dossierProgramme(), nom);
    // The same-file check applies only when the target exists, because a missing target cannot be
    // the active file. After a transfer the window stays open.
    if (QFileInfo::exists(cible) &&
        QFileInfo(cible).canonicalFilePath() == QFileInfo(source).canonicalFilePath()) {
        dialogs.message(QStringLiteral("Vous ne pouvez choisir le fichier actif!"), Buttons::Ok,
                        Icon::Exclamation, QStringLiteral("Erreur"));
        return;
    }
    const auto r =
        transfert::transferer(source, cible, static_cast<transfert::Choix>(choixCartes()));
    if (!r.ok) {
        dialogs.message(QStringLiteral("Le transfert vers le fichier %1 n'a pas pu se faire : "
                                       "%2.\nLe fichier %1 n'a pas été modifié.")
                            .arg(nom, r.erreur),
                        Buttons::Ok, Icon::Critical, QStringLiteral("Erreur"));
        return;
    }
    // Named as it is on disk: the file really written.
    dialogs.message(QStringLiteral("Transfert de ") + nombreMessage(r.nombre) +
                    QStringLiteral(" questions effectué vers le fichier ") +
                    QFileInfo(cible).fileName());
}

void Form_export::imprimer(bool complete)
{
    Platform &p = editeur_.plateforme();
    QByteArray cartes;
    if (!lireCartes(cartes))
        return;
    const auto choisies =
        transfert::selection(cartes, static_cast<transfert::Choix>(choixCartes()));
    const auto r = listing::imprimer(
        p.printer, cartes, listing::texteEnTete(editeur_.etat.FichierActif.trimmed()),
        complete ? listing::Forme::Complete : listing::Forme::Legere, choisies, true);
    // A failure with an empty error text shows no message.
    if (!r.ok) {
        if (!r.erreur.isEmpty())
            p.dialogs.message(QStringLiteral("L'impression n'a pas pu se faire : ") + r.erreur,
                              Buttons::Ok, Icon::Critical,
                              QStringLiteral("Impression des questions"));
        return;
    }
    p.chance.beep();
    p.dialogs.message(nombreMessage(r.imprimees) +
                          QStringLiteral(" Fiche(s) envoyées à l'impression"),
                      Buttons::Ok, Icon::Exclamation, QStringLiteral("Impression des questions"));
    // Only a successful print closes the window and deletes it.
    fermer(true);
}

void Form_export::exporterTexte()
{
    Dialogs &dialogs = editeur_.plateforme().dialogs;
    const QString actif = editeur_.etat.FichierActif.trimmed();
    QByteArray cartes;
    if (!lireCartes(cartes))
        return;
    const auto choisies =
        transfert::selection(cartes, static_cast<transfert::Choix>(choixCartes()));
    // The text file's name comes from the active file, and its path from a lookup in the program
    // directory. The number of chosen cards is passed along with the text.
    const QString nom = exportTexte::nomFichierTexte(actif);
    const QString chemin = fichiers::chercher(editeur_.dossierProgramme(), nom);
    const auto r = exportTexte::ecrire(chemin, exportTexte::texteQcm(actif, cartes, choisies),
                                       qint64(choisies.size()));
    if (!r.ok) {
        dialogs.message(
            QStringLiteral("Le fichier texte %1 n'a pas pu être écrit : %2.").arg(nom, r.erreur),
            Buttons::Ok, Icon::Critical, QStringLiteral("Erreur"));
        return;
    }
    dialogs.message(QStringLiteral("Export de ") + nombreMessage(r.nombre) +
                    QStringLiteral(" questions effectué vers le fichier ") +
                    QFileInfo(chemin).fileName());
}

void Form_export::exporterEchange()
{
    Dialogs &dialogs = editeur_.plateforme().dialogs;
    const EtatEditeur &etat = editeur_.etat;
    const QString dossier = editeur_.dossierProgramme();
    const auto f = static_cast<echange::Format>(ComboEchange->currentData().toInt());
    QByteArray cartes;
    if (!lireCartes(cartes))
        return;
    const auto choisies =
        transfert::selection(cartes, static_cast<transfert::Choix>(choixCartes()));
    const QString nom = echange::nomExport(f, etat.FichierActif.trimmed());
    const QString chemin = fichiers::chercher(dossier, nom);
    // The active file's media folder is passed so the export can reach the attached files.
    const auto e = echange::exporter(f, cartes, etat.themes, choisies,
                                     fichiers::dossierMedia(dossier, etat.FichierActif), chemin,
                                     etat.FichierActif.trimmed());
    if (!e.ok) {
        dialogs.message(
            QStringLiteral("Le fichier %1 n'a pas pu être écrit : %2.").arg(nom, e.erreur),
            Buttons::Ok, Icon::Critical, QStringLiteral("Erreur"));
        return;
    }
    QStringList lignes = {QStringLiteral("Export de ") + nombreMessage(e.nombre) +
                          QStringLiteral(" questions effectué vers le fichier ") +
                          QFileInfo(chemin).fileName() + QStringLiteral(" (") +
                          echange::nomFormat(f) + QStringLiteral(")")};
    // The report's first line is replaced by this summary, and the rest follow: for a report {"a",
    // "b", "c"}, the message is the summary, then "b" and "c".
    lignes += e.rapport.mid(1);
    dialogs.message(lignes.join(u'\n'));
}
