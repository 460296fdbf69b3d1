// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormExamen.h"

#include "Apparence.h"
#include "ExamenPdf.h"
#include "Fenetres.h"
#include "FichierFiches.h"
#include "Fichiers.h"
#include "FormEdit.h"
#include "RaisonErreur.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

// The one title for the window, the progress box and every message this form shows.
const QString Titre = QStringLiteral("Examen sur papier");

// A progress bar with "Annuler", shown only when the job lasts.
class Progression
{
  public:
    // Over the modal window in front (the print preview), if any: a window
    // behind a modal one takes no click, "Annuler" included.
    explicit Progression(QWidget *parent, const QString &texte)
        : boite_(texte, QStringLiteral("Annuler"), 0, 1,
                 QApplication::activeModalWidget() ? QApplication::activeModalWidget() : parent)
    {
        boite_.setObjectName(QStringLiteral("ProgressionExamen"));
        boite_.setWindowTitle(Titre);
        boite_.setWindowModality(Qt::WindowModal);
        // The box appears only when the job is estimated to last past 400 ms, so short layouts
        // never flash it.
        boite_.setMinimumDuration(400);
        // With auto close and reset off, the box keeps its value and its cancelled state when the
        // last step reaches the maximum.
        boite_.setAutoClose(false);
        boite_.setAutoReset(false);
    }
    examen::Avancement avancement()
    {
        // The lambda captures this, so the Avancement must not outlive the Progression. Both
        // callers destroy the box only after the drawing that uses it returns.
        return [this](int fait, int total) {
            // The range starts at 0..1 and follows the total given by the drawing, resetting only
            // when that total changes.
            if (boite_.maximum() != total)
                boite_.setMaximum(total);
            boite_.setValue(fait);
            // The drawing runs on this thread, so this call is what lets the box paint and the
            // "Annuler" click arrive. Returning false then stops dessiner.
            QApplication::processEvents();
            return !boite_.wasCanceled();
        };
    }

  private:
    QProgressDialog boite_;
};

} // namespace

FormExamen::FormExamen(FormEdit &editeur, QWidget *parent)
    : QWidget(parent, Qt::Window), editeur_(editeur)
{
    setObjectName(QStringLiteral("FormExamen"));
    setWindowTitle(Titre);
    apparence::habiller(this);
    const TableThemes &themes = editeur_.etat.themes;

    auto *groupeQuestions = new QGroupBox(QStringLiteral("Questions"), this);
    // The button ids 0..3 follow this order and are cast straight to examen::Choix in options(),
    // so the order must match that enum.
    const QString choix[4] = {QStringLiteral("&Toutes les questions"),
                              QStringLiteral("Les questions &marquées"),
                              QStringLiteral("Les thèmes &cochés"),
                              QStringLiteral("Tirer au &hasard, par thème coché :")};
    auto *boutonsChoix = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        OptionQuestions[i] = new QRadioButton(choix[i], groupeQuestions);
        OptionQuestions[i]->setObjectName(fenetres::nomTableau("OptionQuestions", i));
        boutonsChoix->addButton(OptionQuestions[i], i);
    }
    OptionQuestions[0]->setChecked(true);
    SpinNombre = new QSpinBox(groupeQuestions);
    SpinNombre->setObjectName(QStringLiteral("SpinNombre"));
    SpinNombre->setRange(1, 999);
    SpinNombre->setValue(5);
    SpinNombre->setSuffix(QStringLiteral(" question(s)"));
    auto *grilleThemes = new QGridLayout;
    grilleThemes->setContentsMargins(22, 0, 0, 0);
    // Nine theme slots always exist so that CheckTheme[t] is theme t. A missing theme only hides
    // its box. The grid is 3 by 3: t = 4 goes to row 1, column 1.
    for (int t = 0; t < 9; ++t) {
        CheckTheme[t] =
            new QCheckBox(themes.existe(t) ? themes.nom(t) : QStringLiteral("Thème %1").arg(t + 1),
                          groupeQuestions);
        CheckTheme[t]->setObjectName(fenetres::nomTableau("CheckTheme", t));
        CheckTheme[t]->setVisible(themes.existe(t));
        grilleThemes->addWidget(CheckTheme[t], t / 3, t % 3);
    }
    auto *lQuestions = new QVBoxLayout(groupeQuestions);
    lQuestions->addWidget(OptionQuestions[0]);
    lQuestions->addWidget(OptionQuestions[1]);
    lQuestions->addWidget(OptionQuestions[2]);
    auto *ligneTirage = new QHBoxLayout;
    ligneTirage->addWidget(OptionQuestions[3]);
    ligneTirage->addWidget(SpinNombre);
    ligneTirage->addStretch();
    lQuestions->addLayout(ligneTirage);
    lQuestions->addLayout(grilleThemes);

    auto *groupeVersions = new QGroupBox(QStringLiteral("Versions"), this);
    SpinVersions = new QSpinBox(groupeVersions);
    SpinVersions->setObjectName(QStringLiteral("SpinVersions"));
    SpinVersions->setRange(1, examen::VersionsMax);
    SpinVersions->setValue(1);
    LabelVersions = new QLabel(groupeVersions);
    LabelVersions->setObjectName(QStringLiteral("LabelVersions"));
    CheckMelangerQuestions =
        new QCheckBox(QStringLiteral("Mélanger l'ordre des &questions"), groupeVersions);
    CheckMelangerQuestions->setObjectName(QStringLiteral("CheckMelangerQuestions"));
    CheckMelangerQuestions->setChecked(true);
    CheckMelangerReponses =
        new QCheckBox(QStringLiteral("Mélanger l'ordre des &réponses"), groupeVersions);
    CheckMelangerReponses->setObjectName(QStringLiteral("CheckMelangerReponses"));
    CheckMelangerReponses->setChecked(true);
    CheckSections = new QCheckBox(
        QStringLiteral("Garder les thèmes ensemble (une &section par thème)"), groupeVersions);
    CheckSections->setObjectName(QStringLiteral("CheckSections"));
    TextGraine = new QLineEdit(groupeVersions);
    TextGraine->setObjectName(QStringLiteral("TextGraine"));
    // At most 18 digits, so the value stays below 10^18 and fits the unsigned 64-bit toULongLong.
    // An emptied field converts to 0.
    TextGraine->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{1,18}")), this));
    TextGraine->setToolTip(QStringLiteral(
        "La même graine redonne le même tirage et les mêmes versions ; elle est imprimée sur le "
        "corrigé."));
    BoutGraine = new QPushButton(QStringLiteral("&Nouvelle graine"), groupeVersions);
    BoutGraine->setObjectName(QStringLiteral("BoutGraine"));
    auto *lVersions = new QGridLayout(groupeVersions);
    auto *labelNombre = new QLabel(QStringLiteral("Nombre de &versions :"), groupeVersions);
    labelNombre->setBuddy(SpinVersions);
    lVersions->addWidget(labelNombre, 0, 0);
    lVersions->addWidget(SpinVersions, 0, 1);
    lVersions->addWidget(LabelVersions, 0, 2, 1, 2);
    lVersions->addWidget(CheckMelangerQuestions, 1, 0, 1, 4);
    lVersions->addWidget(CheckMelangerReponses, 2, 0, 1, 4);
    lVersions->addWidget(CheckSections, 3, 0, 1, 4);
    auto *labelGraine = new QLabel(QStringLiteral("&Graine du tirage :"), groupeVersions);
    labelGraine->setBuddy(TextGraine);
    lVersions->addWidget(labelGraine, 4, 0);
    lVersions->addWidget(TextGraine, 4, 1, 1, 2);
    lVersions->addWidget(BoutGraine, 4, 3);
    lVersions->setColumnStretch(2, 1);

    auto *groupeEntete = new QGroupBox(QStringLiteral("En-tête"), this);
    // Each header field is capped at 80 characters.
    const auto saisie = [groupeEntete](const char *nom) {
        auto *t = new QLineEdit(groupeEntete);
        t->setObjectName(QString::fromLatin1(nom));
        t->setMaxLength(80);
        return t;
    };
    TextEcole = saisie("TextEcole");
    TextClasse = saisie("TextClasse");
    TextDate = saisie("TextDate");
    TextTitre = saisie("TextTitre");
    // The date field starts as today's date, written day/month/year; it stays free text.
    TextDate->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    TextTitre->setText(QStringLiteral("Interrogation"));
    auto *lEntete = new QGridLayout(groupeEntete);
    // The labels contain accented letters and are decoded with fromUtf8; '&' marks the shortcut.
    // The grid puts two fields per row: i = 3 gives row 1, label in column 2, field in column 3.
    const std::pair<const char *, QLineEdit *> champs[4] = {{"Éc&ole :", TextEcole},
                                                            {"C&lasse :", TextClasse},
                                                            {"&Date :", TextDate},
                                                            {"T&itre :", TextTitre}};
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(QString::fromUtf8(champs[i].first), groupeEntete);
        l->setBuddy(champs[i].second);
        lEntete->addWidget(l, i / 2, 2 * (i % 2));
        lEntete->addWidget(champs[i].second, i / 2, 2 * (i % 2) + 1);
    }

    auto *groupePage = new QGroupBox(QStringLiteral("Mise en page"), this);
    OptionPapier[0] = new QRadioButton(QStringLiteral("A4"), groupePage);
    OptionPapier[1] = new QRadioButton(QStringLiteral("Letter (US)"), groupePage);
    OptionCorrige[0] = new QRadioButton(QStringLiteral("pages à la fin"), groupePage);
    OptionCorrige[1] = new QRadioButton(QStringLiteral("fichier PDF séparé"), groupePage);
    for (int i = 0; i < 2; ++i) {
        OptionPapier[i]->setObjectName(fenetres::nomTableau("OptionPapier", i));
        OptionCorrige[i]->setObjectName(fenetres::nomTableau("OptionCorrige", i));
    }
    // All four radio buttons share groupePage. Without the two groups they would exclude one
    // another as one set, and picking a key option would clear the paper choice.
    auto *papiers = new QButtonGroup(this);
    papiers->addButton(OptionPapier[0]);
    papiers->addButton(OptionPapier[1]);
    auto *corriges = new QButtonGroup(this);
    corriges->addButton(OptionCorrige[0]);
    corriges->addButton(OptionCorrige[1]);
    OptionPapier[0]->setChecked(true);
    OptionCorrige[0]->setChecked(true);
    CheckGrille = new QCheckBox(
        QStringLiteral("Grille de réponses sur la première page (pour corriger vite)"), groupePage);
    CheckGrille->setObjectName(QStringLiteral("CheckGrille"));
    SpinPoints = new QSpinBox(groupePage);
    SpinPoints->setObjectName(QStringLiteral("SpinPoints"));
    // The spin box's initial 0 is clamped by the range, so the points start at 1.
    SpinPoints->setRange(1, 100);
    auto *lPage = new QGridLayout(groupePage);
    lPage->addWidget(new QLabel(QStringLiteral("Papier :"), groupePage), 0, 0);
    lPage->addWidget(OptionPapier[0], 0, 1);
    lPage->addWidget(OptionPapier[1], 0, 2);
    lPage->addWidget(new QLabel(QStringLiteral("Corrigé :"), groupePage), 1, 0);
    lPage->addWidget(OptionCorrige[0], 1, 1);
    lPage->addWidget(OptionCorrige[1], 1, 2);
    lPage->addWidget(CheckGrille, 2, 0, 1, 4);
    lPage->addWidget(new QLabel(QStringLiteral("Points par question :"), groupePage), 3, 0);
    lPage->addWidget(SpinPoints, 3, 1);
    lPage->setColumnStretch(3, 1);

    LabelAvis = new QLabel(this);
    LabelAvis->setObjectName(QStringLiteral("LabelAvis"));
    LabelAvis->setWordWrap(true);
    LabelAvis->setMinimumHeight(40);
    BoutApercu = new QPushButton(QStringLiteral("&Aperçu et impression..."), this);
    BoutApercu->setObjectName(QStringLiteral("BoutApercu"));
    // Enter in the form opens the preview.
    BoutApercu->setDefault(true);
    BoutPdf = new QPushButton(QStringLiteral("Enregistrer en &PDF..."), this);
    BoutPdf->setObjectName(QStringLiteral("BoutPdf"));
    BoutFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    BoutFermer->setObjectName(QStringLiteral("BoutFermer"));
    fenetres::fermerParEchap(this, BoutFermer);

    auto *colonnes = new QHBoxLayout;
    auto *gauche = new QVBoxLayout;
    gauche->addWidget(groupeQuestions);
    gauche->addWidget(groupeVersions);
    gauche->addStretch();
    auto *droite = new QVBoxLayout;
    droite->addWidget(groupeEntete);
    droite->addWidget(groupePage);
    droite->addWidget(LabelAvis);
    droite->addStretch();
    colonnes->addLayout(gauche, 1);
    colonnes->addLayout(droite, 1);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(BoutApercu);
    boutons->addWidget(BoutPdf);
    boutons->addWidget(BoutFermer);
    auto *racine = new QVBoxLayout(this);
    racine->addLayout(colonnes);
    racine->addLayout(boutons);

    // The active file is read once, when the form opens; edits made later in the editor are not
    // seen until it is reopened. lu_ tells actualiser and preparer whether the read worked.
    bool lu = false;
    cartes_ = lireTout(editeur_.cheminFichierActif(), &lu);
    lu_ = lu;
    // The first seed is set before the signals are connected, so it triggers no actualiser. The
    // single call below runs once every widget exists.
    BoutGraine_Click();

    connect(BoutApercu, &QPushButton::clicked, this, &FormExamen::BoutApercu_Click);
    connect(BoutPdf, &QPushButton::clicked, this, &FormExamen::BoutPdf_Click);
    connect(BoutGraine, &QPushButton::clicked, this, &FormExamen::BoutGraine_Click);
    connect(BoutFermer, &QPushButton::clicked, this, &FormExamen::BoutFermer_Click);
    // Only the choices that change the selection or its notice are connected. Paper, key, grid,
    // points and header are read only when a document is built.
    connect(boutonsChoix, &QButtonGroup::idClicked, this, [this] { actualiser(); });
    for (QCheckBox *c : CheckTheme)
        connect(c, &QCheckBox::toggled, this, [this] { actualiser(); });
    for (QCheckBox *c : {CheckMelangerQuestions, CheckMelangerReponses, CheckSections})
        connect(c, &QCheckBox::toggled, this, [this] { actualiser(); });
    connect(SpinNombre, &QSpinBox::valueChanged, this, [this] { actualiser(); });
    connect(SpinVersions, &QSpinBox::valueChanged, this, [this] { actualiser(); });
    connect(TextGraine, &QLineEdit::textChanged, this, [this] { actualiser(); });
    actualiser();
    // Room for the longest notice without growing past a 1024 x 768 screen.
    resize(sizeHint().expandedTo(QSize(860, 0)).boundedTo(QSize(1000, 700)));
}

FormExamen::~FormExamen() = default;

// Read fresh from the widgets at each call. Only themes that exist and are checked are listed, in
// theme order; a seed typed as "4711" gives 4711.
examen::Options FormExamen::options() const
{
    examen::Options o;
    for (int i = 0; i < 4; ++i)
        if (OptionQuestions[i]->isChecked())
            o.choix = static_cast<examen::Choix>(i);
    for (int t = 0; t < 9; ++t)
        if (editeur_.etat.themes.existe(t) && CheckTheme[t]->isChecked())
            o.themes.push_back(t);
    o.nombreParTheme = SpinNombre->value();
    o.versions = SpinVersions->value();
    o.graine = TextGraine->text().toULongLong();
    o.melangerQuestions = CheckMelangerQuestions->isChecked();
    o.melangerReponses = CheckMelangerReponses->isChecked();
    o.sections = CheckSections->isChecked();
    o.grille = CheckGrille->isChecked();
    o.corrigeSepare = OptionCorrige[1]->isChecked();
    o.letter = OptionPapier[1]->isChecked();
    o.points = SpinPoints->value();
    o.ecole = TextEcole->text();
    o.classe = TextClasse->text();
    o.date = TextDate->text();
    o.titre = TextTitre->text();
    return o;
}

examen::Selection FormExamen::selection() const
{
    const QString dossier = editeur_.dossierProgramme();
    // Pictures are looked up in the media folder derived from the program folder and the active
    // file name.
    return examen::choisir(cartes_, editeur_.etat.themes, options(),
                           fichiers::dossierMedia(dossier, editeur_.etat.FichierActif));
}

void FormExamen::actualiser()
{
    // "Marked" (1) is treated like "all" (0): theme boxes are enabled only for choices 2 and 3,
    // the count per theme only for the draw.
    const int choix = OptionQuestions[2]->isChecked() ? 2 : OptionQuestions[3]->isChecked() ? 3 : 0;
    for (QCheckBox *c : CheckTheme)
        c->setEnabled(choix != 0);
    SpinNombre->setEnabled(choix == 3);
    const int v = SpinVersions->value();
    // The last letter is 'A' + v - 1: v = 3 shows "(versions A à C)".
    LabelVersions->setText(v == 1 ? QStringLiteral("(version A)")
                                  : QStringLiteral("(versions A à %1)").arg(QChar(u'A' + v - 1)));
    // An unreadable file leaves only that notice; no selection is attempted.
    if (!lu_) {
        LabelAvis->setText(QStringLiteral("Le fichier %1 ne peut pas être lu.")
                               .arg(editeur_.etat.FichierActif.trimmed()));
        return;
    }
    // The whole selection is recomputed on every change. Its error replaces the count, and the
    // avis text, when not empty, goes on the line below.
    const examen::Selection s = selection();
    QStringList lignes;
    if (!s.erreur.isEmpty())
        lignes << s.erreur;
    else
        lignes
            << QStringLiteral("%1 question(s) retenue(s) pour le papier.").arg(s.questions.size());
    const QString avis = examen::avis(s);
    if (!avis.isEmpty())
        lignes << avis;
    LabelAvis->setText(lignes.join(u'\n'));
}

// Returns null after telling the user why when the file is unreadable or the selection fails.
// Otherwise the document is built from a fresh selection, so it matches the widgets at click time.
std::unique_ptr<examen::Document> FormExamen::preparer()
{
    Dialogs &dialogs = editeur_.plateforme().dialogs;
    if (!lu_) {
        const QString chemin = editeur_.cheminFichierActif();
        dialogs.message(
            QStringLiteral("Le fichier %1 ne peut pas être lu : %2.")
                .arg(editeur_.etat.FichierActif.trimmed(), erreurs::raisonFichier(chemin)),
            Buttons::Ok, Icon::Critical, Titre);
        return nullptr;
    }
    examen::Selection s = selection();
    if (!s.erreur.isEmpty()) {
        dialogs.message(s.erreur, Buttons::Ok, Icon::Exclamation, Titre);
        return nullptr;
    }
    return std::make_unique<examen::Document>(std::move(s), options(), editeur_.etat.themes);
}

void FormExamen::direImagesManquantes(const QStringList &manquantes)
{
    if (manquantes.isEmpty())
        return;
    editeur_.plateforme().dialogs.message(
        QStringLiteral("Image manquante ou illisible, imprimée comme « image manquante » :\n") +
            manquantes.join(u'\n'),
        Buttons::Ok, Icon::Exclamation, Titre);
}

// With a separate key, the subject preview comes first and the key preview follows only when the
// subject was printed. Missing pictures are reported after any preview that did not fail.
void FormExamen::BoutApercu_Click()
{
    auto document = preparer();
    if (!document)
        return;
    Printer &imprimante = editeur_.plateforme().printer;
    const QPageSize page = examen::taillePage(document->options());
    const bool separe = document->options().corrigeSepare;
    // Captures by reference are valid because montrer is only called inside this function, while
    // document, imprimante and page live.
    const auto montrer = [&](examen::Document::Partie partie, const QString &titre) {
        QString erreur;
        const auto r = imprimante.preview(
            titre, page,
            [&](QPagedPaintDevice &d) {
                // A new progress box is made for each call of the drawing callback and is
                // destroyed when that call returns.
                Progression progression(this, QStringLiteral("Mise en page de l'examen..."));
                return document->dessiner(d, partie, progression.avancement());
            },
            &erreur);
        // A failure reported without a message shows nothing.
        if (r == Printer::Preview::Failed && !erreur.isEmpty())
            editeur_.plateforme().dialogs.message(
                QStringLiteral("L'examen n'a pas pu être imprimé : ") + erreur + u'.', Buttons::Ok,
                Icon::Critical, Titre);
        return r;
    };
    const auto r =
        montrer(separe ? examen::Document::Partie::Sujet : examen::Document::Partie::Tout,
                QStringLiteral("Aperçu de l'examen"));
    if (r != Printer::Preview::Failed)
        direImagesManquantes(document->imagesManquantes());
    if (separe && r == Printer::Preview::Printed)
        montrer(examen::Document::Partie::Corrige, QStringLiteral("Aperçu du corrigé"));
}

void FormExamen::BoutPdf_Click()
{
    auto document = preparer();
    if (!document)
        return;
    Platform &p = editeur_.plateforme();
    // The name proposed sits in the program folder: "BASE.MVQ" gives "BASE-examen.pdf".
    const QString propose = QDir(editeur_.dossierProgramme())
                                .filePath(fichiers::nomBase(editeur_.etat.FichierActif) +
                                          QStringLiteral("-examen.pdf"));
    const QString chemin =
        p.printer.askPdfPath(QStringLiteral("Enregistrer l'examen en PDF"), propose);
    // An empty path means the save dialog was cancelled.
    if (chemin.isEmpty())
        return;
    examen::ResultatPdf r;
    {
        Progression progression(this, QStringLiteral("Écriture de l'examen en PDF..."));
        r = examen::ecrirePdf(*document, chemin, progression.avancement());
    }
    // Cancellation is checked before ok, so an interrupted write gets the information message and
    // not the error.
    if (r.annule) {
        p.dialogs.message(QStringLiteral("L'examen n'a pas été enregistré (interrompu)."),
                          Buttons::Ok, Icon::Information, Titre);
        return;
    }
    if (!r.ok) {
        // The added sentence rests on ecrirePdf replacing each file whole or not at all.
        p.dialogs.message(r.erreur + QStringLiteral("\nAucun fichier n'a été remplacé à moitié."),
                          Buttons::Ok, Icon::Critical, Titre);
        return;
    }
    direImagesManquantes(r.imagesManquantes);
    QString texte = QStringLiteral("L'examen (%1 questions, %2 version(s)) est enregistré dans %3.")
                        .arg(document->selection().questions.size())
                        .arg(document->versionsTirees().size())
                        .arg(QFileInfo(chemin).fileName());
    if (!r.corrige.isEmpty())
        texte += QStringLiteral("\nLe corrigé est dans %1.").arg(QFileInfo(r.corrige).fileName());
    p.dialogs.message(texte, Buttons::Ok, Icon::Information, Titre);
}

void FormExamen::BoutGraine_Click()
{
    // A seed short enough to copy by hand onto the key's page.
    const qint64 ms = QDateTime::currentMSecsSinceEpoch();
    // ms is positive, so (ms * 7919) % 900000 lies in 0..899999 and the seed always has six
    // digits: ms = 1000 gives 7919000 % 900000 = 719000, so the seed is 819000. The product stays
    // far inside qint64 for present clock values.
    TextGraine->setText(QString::number(100000 + (ms * 7919) % 900000));
}

void FormExamen::BoutFermer_Click()
{
    // close() goes through closeEvent below, so the button, Escape and the window's own close all
    // end the same way.
    close();
}

void FormExamen::closeEvent(QCloseEvent *event)
{
    // The close is always accepted; surFermeture, when set, is told afterwards.
    event->accept();
    if (surFermeture)
        surFermeture();
}
