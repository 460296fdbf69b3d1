// SPDX-License-Identifier: GPL-3.0-or-later
#include "Outils.h"

#include "Fenetres.h"
#include "FichierFiches.h"
#include "Fichiers.h"
#include "FormEdit.h"
#include "FormImport.h"
#include "FormMultimedia.h"
#include "Form_export.h"
#include "Listing.h"
#include "Medias.h"
#include "RaisonErreur.h"
#include "Transfert.h"
#include "form_fichier.h"
#include "form_rech.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QWindow>

Outils::Outils(FormEdit &editeur) : QObject(&editeur), editeur_(editeur)
{
    setObjectName(QStringLiteral("Outils"));
    brancher();
}

Outils::~Outils()
{
    delete rech_.data();
    delete export_.data();
    delete multimedia_.data();
}

form_rech *Outils::recherche() const
{
    return rech_.data();
}
Form_export *Outils::transfert() const
{
    return export_.data();
}
FormMultimedia *Outils::multimedia() const
{
    return multimedia_.data();
}
FormImport *Outils::importation() const
{
    return import_.data();
}

void Outils::brancher()
{
    FormEdit &e = editeur_;
    using O = FormEdit::Outil;
    e.brancherOutil(O::Rechercher, this, [this] { BoutFind_Click(); });
    e.brancherOutil(O::OuvrirImport, this, [this] { boutOpen_Click(); });
    e.brancherOutil(O::Fusion, this, [this] { BoutFusion_Click(); });
    e.brancherOutil(O::Transfert, this, [this] { Command1_Click(); });
    e.brancherOutil(O::Imprimer, this, [this] { BoutPrint_Click(); });
    e.brancherOutil(O::Multimedia, this, [this] { BoutMultimedia_Click(); });
    e.brancherOutil(O::Media, this, [this] { Command3_Click(); });
    e.brancherOutil(O::Importer, this, [this] { BoutImport_Click(); });
    e.installEventFilter(this);
}

void Outils::auDessus(QWidget *outil)
{
    fenetres::garderAuDessus(outil, &editeur_);
    fenetres::centrerSur(outil, &editeur_);
}

void Outils::refuserPendant(FormEdit &editeur, QWidget *autre)
{
    editeur.plateforme().dialogs.message(
        QStringLiteral("Terminez d'abord le travail de la fenêtre « %1 » : une seule fenêtre "
                       "d'outil à la fois.")
            .arg(autre->windowTitle()),
        Buttons::Ok, Icon::Exclamation);
    autre->raise();
    autre->activateWindow();
}

// The search window, which leaves the editor open to typing until its
// first search, gives way to any other tool as "Fin de recherche" would;
// any other tool window still open keeps its place, and the new one waits.
bool Outils::placePour(QWidget *voulu)
{
    QWidget *autres[] = {import_.data(), export_.data(), multimedia_.data()};
    for (QWidget *o : autres)
        if (o && o != voulu && o->isVisible()) {
            refuserPendant(editeur_, o);
            return false;
        }
    if (rech_ && rech_ != voulu && rech_->isVisible())
        rech_->boutcancel_Click();
    return true;
}

bool Outils::eventFilter(QObject *objet, QEvent *event)
{
    // Another window took the editor (the file chooser, a tool): the
    // search window does not stay open beside it.
    if (objet == &editeur_ && event->type() == QEvent::EnabledChange && !editeur_.isEnabled() &&
        rech_ && rech_->isVisible() && editeur_.outilActif() != rech_)
        rech_->boutcancel_Click();
    return QObject::eventFilter(objet, event);
}

bool Outils::enregistrerFiche()
{
    return editeur_.session().quitterFiche();
}

void Outils::BoutFind_Click()
{
    // The search may show another card: the one being edited is stored
    // first, and the search waits when it cannot be.
    if (!placePour(rech_) || !editeur_.session().ecrire())
        return;
    if (!rech_) {
        rech_ = new form_rech(editeur_);
        auDessus(rech_);
    }
    rech_->show();
    rech_->raise();
    rech_->activateWindow();
}

void Outils::BoutImport_Click()
{
    // The import appends to the file: the card being edited is stored
    // first, and the import waits when it cannot be.
    if (!placePour(import_) || (editeur_.etat.NbFiches > 0 && !editeur_.session().ecrire()))
        return;
    if (!import_) {
        import_ = new FormImport(editeur_);
        auDessus(import_);
    }
    import_->show();
    import_->raise();
    import_->activateWindow();
}

void Outils::boutOpen_Click()
{
    editeur_.session().basculerImport();
}

void Outils::BoutFusion_Click()
{
    if (editeur_.etat.ModeImport) {
        editeur_.plateforme().dialogs.message(SessionFiches::messageImport());
        return;
    }
    // The transfer reads the file: the card being edited goes there first.
    if (!placePour(export_) || !enregistrerFiche())
        return;
    ouvrirTransfert();
}

void Outils::Command1_Click()
{
    if (!placePour(export_) || !enregistrerFiche())
        return;
    ouvrirTransfert();
    editeur_.prendre(export_);
}

void Outils::ouvrirTransfert()
{
    if (export_ && export_->decharge())
        delete export_.data();
    if (!export_) {
        export_ = new Form_export(editeur_, destination_);
        auDessus(export_);
    }
    export_->montrer();
}

void Outils::BoutPrint_Click()
{
    Platform &p = editeur_.plateforme();
    const Answer a = p.dialogs.message(
        QStringLiteral("L'impression se fera dans l'ordre de classement actuel des questions; "
                       "Voulez-vous une impression Rapide?"),
        Buttons::YesNoCancel, Icon::Critical, QStringLiteral("Paramètres d'impression"), 1);
    if (a != Answer::Yes && a != Answer::No)
        return;
    // The listing is read from the file: the card being edited goes there first.
    if (!enregistrerFiche())
        return;
    bool lu = false;
    const QByteArray cartes = lireTout(editeur_.cheminFichierActif(), &lu);
    if (!lu) {
        p.dialogs.message(QStringLiteral("L'impression n'a pas pu se faire : le fichier %1 ne "
                                         "peut pas être lu (%2).")
                              .arg(editeur_.etat.FichierActif,
                                   erreurs::raisonFichier(editeur_.cheminFichierActif())),
                          Buttons::Ok, Icon::Critical, QStringLiteral("Paramètres d'impression"));
        return;
    }
    const auto r =
        listing::imprimer(p.printer, cartes, listing::texteEnTeteRapide(),
                          a == Answer::Yes ? listing::Forme::Legere : listing::Forme::Complete,
                          transfert::selection(cartes, transfert::Choix::Toutes), false);
    if (!r.ok && !r.erreur.isEmpty())
        p.dialogs.message(QStringLiteral("L'impression n'a pas pu se faire : ") + r.erreur,
                          Buttons::Ok, Icon::Critical, QStringLiteral("Paramètres d'impression"));
}

void Outils::BoutMultimedia_Click()
{
    if (!placePour(multimedia_))
        return;
    // Each opening loads the chooser afresh.
    if (multimedia_ && multimedia_->fermee())
        delete multimedia_.data();
    if (!multimedia_) {
        multimedia_ = new FormMultimedia(editeur_);
        auDessus(multimedia_);
    }
    editeur_.prendre(multimedia_);
    multimedia_->show();
    multimedia_->raise();
    multimedia_->activateWindow();
}

void Outils::Command3_Click()
{
    const QString chemin = fichiers::cheminMedia(
        editeur_.dossierProgramme(), editeur_.etat.FichierActif, editeur_.etat.MediaCourant);
    // Only wave sounds play here; anything else is silent.
    if (!chemin.isEmpty() && medias::estSonWave(chemin))
        editeur_.plateforme().sounds.play(chemin);
}

void brancherOutils(FormEdit &fenetre)
{
    new Outils(fenetre);
}
