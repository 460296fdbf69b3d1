// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's tools (search, import file, transfer, media, printing,
// text export), connected to the buttons of the main window.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class FormEdit;
class FormImport;
class FormMultimedia;
class Form_export;
class form_rech;
class QWidget;

// Connects the tool buttons of `fenetre` to their windows and actions.
void brancherOutils(FormEdit &fenetre);

// The tools of one editor window (a child of it, named "Outils"): owns the
// tool windows, keeps the transfer destination between openings, and
// handles the tool buttons of the main window.
class Outils : public QObject
{
    Q_OBJECT
  public:
    explicit Outils(FormEdit &editeur);
    ~Outils() override;

    void BoutFind_Click();
    void boutOpen_Click();
    void BoutFusion_Click();
    void Command1_Click();
    void BoutPrint_Click();
    void BoutMultimedia_Click();
    void Command3_Click();
    void BoutImport_Click();

    // The tool windows while they exist.
    form_rech *recherche() const;
    Form_export *transfert() const;
    FormMultimedia *multimedia() const;
    FormImport *importation() const;
    QString destination() const { return destination_; }

    // Says that `autre`, a tool window still at work, must be finished
    // first (one tool window at a time), and brings it to the front.
    static void refuserPendant(FormEdit &editeur, QWidget *autre);

  protected:
    bool eventFilter(QObject *objet, QEvent *event) override;

  private:
    void brancher();
    // A tool window stays above the editor without being its child (a
    // child would be disabled along with the editor).
    void auDessus(QWidget *outil);
    // Before a tool reads the file: the good-answer check, then the card
    // stored. False when the card cannot be left.
    bool enregistrerFiche();
    void ouvrirTransfert();
    // One tool window at a time: makes room for `voulu` (null: no window),
    // or says why it must wait and returns false.
    bool placePour(QWidget *voulu);

    FormEdit &editeur_;
    QString destination_;
    QPointer<form_rech> rech_;
    QPointer<Form_export> export_;
    QPointer<FormMultimedia> multimedia_;
    QPointer<FormImport> import_;
};
