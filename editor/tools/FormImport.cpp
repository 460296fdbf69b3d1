// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormImport.h"

#include "Apparence.h"
#include "Fenetres.h"
#include "FichierFiches.h"
#include "Fichiers.h"
#include "FormEdit.h"
#include "Texte.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

// The order of this list is the order of the format list's items, so an item's index picks its
// format here; lireSource bounds the index to 0..3 and choisirFichier turns a guessed format back
// into an index with std::find.
constexpr echange::Format kFormats[] = {echange::Format::Gift, echange::Format::Aiken,
                                        echange::Format::Moodle, echange::Format::Csv};

// Doubles each '&' so that a name put in a button's text shows the character instead of marking a
// shortcut key: "Arts & lettres" becomes "Arts && lettres".
QString doubler(QString s)
{
    return s.replace(u'&', QStringLiteral("&&"));
}

} // namespace

namespace
{

// The preview's columns in display order; the three answer columns follow each other, so AReponse1
// + k is answer k (0..2), and NbColonnesApercu (8) sizes both the table and its width list.
enum ColonneApercu {
    ALieu,
    AQuestion,
    AReponse1,
    AReponse2,
    AReponse3,
    ATheme,
    AExplication,
    ARemarques,
    NbColonnesApercu
};

const QColor kChange(0xff, 0xec, 0x8b);  // a field cut, retouched or with replaced characters
const QColor kRefusee(0xf6, 0xd5, 0xd5); // a card not added
const QColor kBonne(0x0b, 0x6e, 0x1f);   // the right answer's text

} // namespace

// A Qt::Dialog child of the editor; after the controls are built and laid out, it fills the theme
// list, takes the fingerprints of the active file's cards, connects the signals and prepares once,
// which with no file chosen only shows the prompt.
FormImport::FormImport(FormEdit &editeur) : QWidget(&editeur, Qt::Dialog), editeur_(editeur)
{
    setObjectName(QStringLiteral("FormImport"));
    setWindowTitle(QStringLiteral("Importer des questions"));
    setWindowModality(Qt::WindowModal);
    // close() destroys the window, so nothing may use it after BoutImporter_Click or
    // BoutAnnuler_Click has closed it.
    setAttribute(Qt::WA_DeleteOnClose);
    apparence::habiller(this);

    auto *titreSource = new QLabel(QStringLiteral("Fichier à importer"), this);
    apparence::titreSection(titreSource);
    LabelSource = new QLabel(QStringLiteral("Aucun fichier choisi"), this);
    LabelSource->setObjectName(QStringLiteral("LabelSource"));
    LabelSource->setTextFormat(Qt::PlainText);
    LabelSource->setMinimumWidth(200);
    // Ignored width: a long path does not widen the window; choisirFichier puts the full path in
    // the tooltip.
    LabelSource->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    BoutChoisir = new QPushButton(QStringLiteral("&Choisir un fichier..."), this);
    BoutChoisir->setObjectName(QStringLiteral("BoutChoisir"));
    auto *lblFormat = new QLabel(QStringLiteral("&Format :"), this);
    ComboFormat = new QComboBox(this);
    ComboFormat->setObjectName(QStringLiteral("ComboFormat"));
    for (echange::Format f : kFormats)
        ComboFormat->addItem(echange::nomFormat(f));
    lblFormat->setBuddy(ComboFormat);

    auto *titreChoix = new QLabel(QStringLiteral("Choix"), this);
    apparence::titreSection(titreChoix);
    CheckDeuxReponses = new QCheckBox(
        QStringLiteral("Accepter les cartes à &deux réponses (vrai/faux : « Vrai », « Faux »)"),
        this);
    CheckDeuxReponses->setObjectName(QStringLiteral("CheckDeuxReponses"));
    OptionSauter = new QRadioButton(QStringLiteral("&Sauter les questions trop longues"), this);
    OptionSauter->setObjectName(QStringLiteral("OptionSauter"));
    OptionCouper = new QRadioButton(QStringLiteral("Cou&per les textes trop longs"), this);
    OptionCouper->setObjectName(QStringLiteral("OptionCouper"));
    OptionCouper->setToolTip(QStringLiteral("Coupe à la fin d'un mot et termine par « … » ; une "
                                            "bonne réponse trop longue se raccourcit dans "
                                            "l'aperçu."));
    // The group makes the two choices exclusive; options() reads only OptionCouper, so "Sauter" is
    // simply "not cut".
    auto *groupe = new QButtonGroup(this);
    groupe->addButton(OptionSauter);
    groupe->addButton(OptionCouper);
    OptionSauter->setChecked(true);
    CheckDoublons =
        new QCheckBox(QStringLiteral("Importer aussi les questions déjà présent&es"), this);
    CheckDoublons->setObjectName(QStringLiteral("CheckDoublons"));
    CheckNouveauxThemes =
        new QCheckBox(QStringLiteral("Créer les &nouveaux thèmes dans les places libres"), this);
    CheckNouveauxThemes->setObjectName(QStringLiteral("CheckNouveauxThemes"));
    CheckNouveauxThemes->setChecked(true);
    // The new themes' names may be long: the box does not widen the window.
    CheckNouveauxThemes->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    CheckNouveauxThemes->setMinimumWidth(200);
    auto *lblTheme = new QLabel(QStringLiteral("&Thème des questions sans place :"), this);
    ComboTheme = new QComboBox(this);
    ComboTheme->setObjectName(QStringLiteral("ComboTheme"));
    lblTheme->setBuddy(ComboTheme);
    auto *lblFausses = new QLabel(QStringLiteral("Réponses fausses &gardées :"), this);
    ComboFausses = new QComboBox(this);
    ComboFausses->setObjectName(QStringLiteral("ComboFausses"));
    // Index 0 and 1 of this list map in options() to Premieres and Hasard; any index other than 1
    // reads as Premieres.
    ComboFausses->addItem(QStringLiteral("les deux premières"));
    ComboFausses->addItem(QStringLiteral("au hasard"));
    ComboFausses->setToolTip(QStringLiteral("Pour les questions à plus de trois réponses : la "
                                            "règle vaut pour toutes ; chaque question peut être "
                                            "choisie ensuite dans l'aperçu."));
    lblFausses->setBuddy(ComboFausses);
    auto *lblAuteur = new QLabel(QStringLiteral("Initia&les des questions :"), this);
    TextAuteur = new QLineEdit(this);
    TextAuteur->setObjectName(QStringLiteral("TextAuteur"));
    TextAuteur->setMaxLength(FicheQuestion::LgAuteur);
    TextAuteur->setPlaceholderText(QStringLiteral("du fichier"));
    TextAuteur->setToolTip(
        QStringLiteral("Les initiales de toutes les questions importées ; vide : "
                       "celles que donne le fichier, s'il en donne."));
    // Wide enough for the placeholder plus 16 pixels, and no wider than 120.
    TextAuteur->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("du fichier")) + 16);
    TextAuteur->setMaximumWidth(120);
    lblAuteur->setBuddy(TextAuteur);

    auto *titreApercu = new QLabel(QStringLiteral("Aperçu des cartes"), this);
    apparence::titreSection(titreApercu);
    LabelResume = new QLabel(this);
    LabelResume->setObjectName(QStringLiteral("LabelResume"));
    LabelResume->setTextFormat(Qt::PlainText);
    LabelResume->setWordWrap(true);
    LabelResume->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3c88;"));
    TableApercu = new QTableWidget(0, NbColonnesApercu, this);
    TableApercu->setObjectName(QStringLiteral("TableApercu"));
    TableApercu->setHorizontalHeaderLabels(
        {QStringLiteral("Lieu"), QStringLiteral("Question"), QStringLiteral("Réponse 1"),
         QStringLiteral("Réponse 2"), QStringLiteral("Réponse 3"), QStringLiteral("Thème"),
         QStringLiteral("Explication"), QStringLiteral("Remarques")});
    TableApercu->setToolTip(QStringLiteral("Double-cliquez sur un texte pour le retoucher. En "
                                           "vert et gras : la bonne réponse ; sur fond jaune : "
                                           "un texte coupé ou changé ; sur fond rose : une "
                                           "carte non reprise."));
    TableApercu->setWordWrap(false);
    TableApercu->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableApercu->setSelectionMode(QAbstractItemView::SingleSelection);
    // Which cells accept an edit is decided per item in remplirApercu; the place and remarks
    // columns never do.
    TableApercu->setEditTriggers(QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed);
    TableApercu->verticalHeader()->setVisible(false);
    TableApercu->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    TableApercu->horizontalHeader()->setStretchLastSection(true);
    // Pixel widths in the order of ColonneApercu; the last column also takes any width left over.
    const int largeurs[NbColonnesApercu] = {70, 230, 105, 105, 105, 90, 110, 150};
    for (int i = 0; i < NbColonnesApercu; ++i)
        TableApercu->setColumnWidth(i, largeurs[i]);
    TableApercu->setMinimumHeight(160);
    auto *lblGardees = new QLabel(QStringLiteral("Question choisie, fausses ga&rdées :"), this);
    // The two wrong answers kept for the selected question; disabled until choisirLigne finds a
    // question with more than two wrong answers to choose from.
    for (int i = 0; i < 2; ++i) {
        ComboGardee[i] = new QComboBox(this);
        ComboGardee[i]->setObjectName(QStringLiteral("ComboGardee(%1)").arg(i));
        ComboGardee[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        ComboGardee[i]->setMinimumContentsLength(18);
        ComboGardee[i]->setEnabled(false);
    }
    lblGardees->setBuddy(ComboGardee[0]);
    TextRapport = new QPlainTextEdit(this);
    TextRapport->setObjectName(QStringLiteral("TextRapport"));
    TextRapport->setReadOnly(true);
    TextRapport->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TextRapport->setMinimumHeight(70);

    BoutImporter = new QPushButton(QStringLiteral("&Importer"), this);
    BoutImporter->setObjectName(QStringLiteral("BoutImporter"));
    BoutImporter->setEnabled(false);
    BoutImporter->setDefault(true);
    BoutAnnuler = new QPushButton(QStringLiteral("&Annuler"), this);
    fenetres::fermerParEchap(this, BoutAnnuler);
    BoutAnnuler->setObjectName(QStringLiteral("BoutAnnuler"));

    auto *source = new QHBoxLayout;
    source->addWidget(LabelSource, 1);
    source->addWidget(BoutChoisir);
    source->addWidget(lblFormat);
    source->addWidget(ComboFormat);
    // Columns 0 and 1 hold the card rules and the initials, columns 2 and 3 the theme rules;
    // column 1 keeps a 12-pixel gap and column 3 takes the spare width.
    auto *choix = new QGridLayout;
    choix->addWidget(CheckDeuxReponses, 0, 0, 1, 2);
    auto *longs = new QHBoxLayout;
    longs->addWidget(OptionSauter);
    longs->addWidget(OptionCouper);
    longs->addStretch(1);
    choix->addLayout(longs, 1, 0, 1, 2);
    choix->addWidget(CheckDoublons, 2, 0, 1, 2);
    choix->addWidget(CheckNouveauxThemes, 0, 2, 1, 2);
    choix->addWidget(lblTheme, 1, 2);
    choix->addWidget(ComboTheme, 1, 3);
    choix->addWidget(lblFausses, 2, 2);
    choix->addWidget(ComboFausses, 2, 3, Qt::AlignLeft);
    auto *auteur = new QHBoxLayout;
    auteur->addWidget(lblAuteur);
    auteur->addWidget(TextAuteur);
    auteur->addStretch(1);
    choix->addLayout(auteur, 3, 0, 1, 2);
    choix->setColumnStretch(3, 1);
    choix->setColumnMinimumWidth(1, 12);
    auto *gardees = new QHBoxLayout;
    gardees->addWidget(lblGardees);
    gardees->addWidget(ComboGardee[0], 1);
    gardees->addWidget(ComboGardee[1], 1);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(BoutImporter);
    boutons->addWidget(BoutAnnuler);
    auto *tout = new QVBoxLayout(this);
    tout->setSpacing(4);
    tout->addWidget(titreSource);
    tout->addLayout(source);
    tout->addWidget(titreChoix);
    tout->addLayout(choix);
    tout->addWidget(titreApercu);
    tout->addWidget(LabelResume);
    // Stretch 3 against 1: the table gets three quarters of any extra height, the report one
    // quarter.
    tout->addWidget(TableApercu, 3);
    tout->addLayout(gardees);
    tout->addWidget(TextRapport, 1);
    tout->addLayout(boutons);

    // The item data is what options() passes as themeSansPlace: -1 for "don't import", else the
    // theme's index k, shown to the user as k + 1. Only existing themes are listed.
    ComboTheme->addItem(QStringLiteral("(ne pas les importer)"), -1);
    for (int k = 0; k < TableThemes::NbThemes; ++k)
        if (editeur_.etat.themes.existe(k))
            ComboTheme->addItem(
                QStringLiteral("%1 - %2").arg(k + 1).arg(editeur_.etat.themes.nom(k)), k);

    // The cards already in the file, for "déjà présente".
    presentes_ = echange::empreintes(lireTout(editeur_.cheminFichierActif()));

    connect(BoutChoisir, &QPushButton::clicked, this, &FormImport::BoutChoisir_Click);
    connect(BoutImporter, &QPushButton::clicked, this, &FormImport::BoutImporter_Click);
    connect(BoutAnnuler, &QPushButton::clicked, this, &FormImport::BoutAnnuler_Click);
    // activated fires only on a user's choice, so setCurrentIndex in choisirFichier does not read
    // twice; retouches are keyed by the source question number of the old reading, so they are
    // dropped before reading with another format.
    connect(ComboFormat, &QComboBox::activated, this, [this] {
        retouches_.clear();
        lireSource();
    });
    // These only change the rules: the same reading is prepared again and the retouches stay.
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(CheckDeuxReponses),
                               static_cast<QAbstractButton *>(OptionCouper),
                               static_cast<QAbstractButton *>(CheckNouveauxThemes),
                               static_cast<QAbstractButton *>(CheckDoublons)})
        connect(b, &QAbstractButton::toggled, this, [this] { preparer(); });
    connect(ComboTheme, &QComboBox::currentIndexChanged, this, [this] { preparer(); });
    // activated, not currentIndexChanged: only the user's own pick resets the per-question
    // choices.
    connect(ComboFausses, &QComboBox::activated, this, [this] {
        // One rule for all: the choices made question by question go.
        for (auto &[n, r] : retouches_)
            r.fausses[0] = r.fausses[1] = -1;
        preparer();
    });
    // editingFinished fires on Enter or loss of focus, not on each key, so the preview is not
    // rebuilt while typing.
    connect(TextAuteur, &QLineEdit::editingFinished, this, [this] { preparer(); });
    // cellChanged would also fire for every item remplirApercu puts in; it blocks the table's
    // signals while filling, so only the user's edits reach celluleModifiee.
    connect(TableApercu, &QTableWidget::cellChanged, this, &FormImport::celluleModifiee);
    connect(TableApercu, &QTableWidget::itemSelectionChanged, this, &FormImport::choisirLigne);
    for (QComboBox *c : ComboGardee)
        connect(c, &QComboBox::activated, this, &FormImport::gardeeChoisie);
    preparer();
}

void FormImport::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Sized and placed on the first show only; later shows keep what the user made of it.
    if (dimensionnee_)
        return;
    dimensionnee_ = true;
    // As large as the preview needs, within the screen (1024 x 768 at
    // least), over the editor: not the two thirds of the screen that
    // fitting a window to its contents allows.
    const QScreen *ecran = editeur_.screen() ? editeur_.screen() : screen();
    const QRect dispo = ecran ? ecran->availableGeometry() : QRect(0, 0, 1024, 768);
    // At most 1000 x 700, less than the area by 16 x 48 for the frame: with 1280 x 720 available
    // the window is 1000 x 672.
    const QSize taille = QSize(1000, 700).boundedTo(dispo.size() - QSize(16, 48));
    resize(taille);
    const QRect zone = editeur_.window()->frameGeometry();
    // Centred on the editor, then kept inside the area; qMax keeps the upper bound at least the
    // lower one when the window is as wide as the area. With an area from x 0 to 1279 and a width
    // of 1000, x stays in 0..279; 40 more pixels are kept free at the bottom.
    QPoint coin = zone.center() - QPoint(taille.width() / 2, taille.height() / 2);
    coin.setX(qBound(dispo.left(), coin.x(), qMax(dispo.left(), dispo.right() - taille.width())));
    coin.setY(
        qBound(dispo.top(), coin.y(), qMax(dispo.top(), dispo.bottom() - taille.height() - 40)));
    move(coin);
}

// The dialog starts in the folder of the last file chosen, or the home folder; it is opened
// without blocking, deletes itself when closed, and a choice goes to choisirFichier.
void FormImport::BoutChoisir_Click()
{
    // Reading only: any folder will do.
    auto *d = new QFileDialog(this, QStringLiteral("Fichier de questions à importer"),
                              chemin_.isEmpty() ? QDir::homePath() : QFileInfo(chemin_).path(),
                              QStringLiteral("Questions (*.gift *.txt *.xml *.csv);;Tous les "
                                             "fichiers (*)"));
    d->setObjectName(QStringLiteral("ChoixSource"));
    // Only one file that exists can be chosen.
    d->setFileMode(QFileDialog::ExistingFile);
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QFileDialog::fileSelected, this, &FormImport::choisirFichier);
    d->open();
}

// A new file drops the retouches of the last one; the bytes are read once here and kept in
// octets_, so a change of format later parses them again without reading the disk.
void FormImport::choisirFichier(const QString &chemin)
{
    chemin_ = chemin;
    retouches_.clear();
    LabelSource->setText(chemin);
    LabelSource->setToolTip(chemin);
    QString erreur;
    // Emptied before the read, so a failed read leaves no bytes of the previous file.
    octets_.clear();
    lu_ = echange::lireSource(chemin, octets_, erreur);
    // On failure lecture_ holds only the error, and lu_ false keeps lireSource from parsing;
    // preparer then reports that error.
    if (!lu_) {
        lecture_ = {};
        lecture_.erreur = erreur;
    } else {
        const echange::Format f = echange::deviner(octets_, chemin);
        // setCurrentIndex emits no activated, so the reading below is the only one.
        ComboFormat->setCurrentIndex(
            int(std::find(std::begin(kFormats), std::end(kFormats), f) - std::begin(kFormats)));
    }
    lireSource();
}

void FormImport::lireSource()
{
    // Only after a good read; the combo index is bounded so that an index of -1 reads as the first
    // format.
    if (lu_)
        lecture_ = echange::lire(kFormats[qBound(0, ComboFormat->currentIndex(), 3)], octets_);
    preparer();
}

// Gathers a full set of rules for echange::preparer, copying the fingerprints and the retouches
// each time, so every prepare starts from the controls and retouches as they are now.
echange::OptionsImport FormImport::options() const
{
    echange::OptionsImport o;
    o.deuxReponses = CheckDeuxReponses->isChecked();
    o.couper = OptionCouper->isChecked();
    o.nouveauxThemes = CheckNouveauxThemes->isChecked();
    o.themeSansPlace = ComboTheme->currentData().toInt();
    o.auteur = TextAuteur->text().trimmed();
    o.fausses = ComboFausses->currentIndex() == 1 ? echange::ChoixFausses::Hasard
                                                  : echange::ChoixFausses::Premieres;
    o.doublons = CheckDoublons->isChecked();
    o.presentes = presentes_;
    o.retouches = retouches_;
    return o;
}

// Builds the whole preparation again from lecture_ on every change of rule, retouche or kept
// answer, with the editor's themes and theme counts as they are now, then updates the new-themes
// box, the summary, the report and the table; Importer is enabled only when at least one card
// would be added.
void FormImport::preparer()
{
    if (chemin_.isEmpty()) {
        LabelResume->setText(QStringLiteral("Choisissez le fichier GIFT, Aiken, Moodle XML ou CSV "
                                            "à importer."));
        TextRapport->clear();
        // An empty preparation, so preparation() and the table show no cards.
        prep_ = {};
        remplirApercu();
        BoutImporter->setEnabled(false);
        return;
    }
    const EtatEditeur &etat = editeur_.etat;
    const QString dossier = editeur_.dossierProgramme();
    prep_ = echange::preparer(lecture_, etat.themes, etat.CompteTheme,
                              QFileInfo(chemin_).absolutePath(),
                              fichiers::dossierMedia(dossier, etat.FichierActif),
                              QFileInfo(chemin_).baseName(), options());
    // One entry per new theme, numbered from 1: a theme for place index 4 reads as 5 followed by
    // its name in « ».
    QStringList nouveaux;
    for (const auto &n : prep_.nouveaux)
        nouveaux << QStringLiteral("%1 « %2 »").arg(n.numero + 1).arg(doubler(n.nom));
    CheckNouveauxThemes->setText(
        nouveaux.isEmpty() ? QStringLiteral("Créer les &nouveaux thèmes dans les places libres")
                           : QStringLiteral("Créer les &nouveaux thèmes : %1")
                                 .arg(nouveaux.join(QStringLiteral(", "))));
    // A tooltip has no shortcut marker; the box's width is ignored, so a long list is cut in the
    // box and read in full here.
    CheckNouveauxThemes->setToolTip(QString(CheckNouveauxThemes->text()).remove(u'&'));
    const int n = int(prep_.cartes.size());
    // An error of the preparation replaces the counts; otherwise it gives cards added and refused.
    LabelResume->setText(
        !prep_.erreur.isEmpty()
            ? QStringLiteral("Rien à importer : %1.").arg(prep_.erreur)
            : QStringLiteral("%1 question(s) à ajouter au fichier %2, %3 non reprise(s).")
                  .arg(QString::number(n), etat.FichierActif, QString::number(prep_.refus.size())));
    // The preparation's report first, then one hint for each window option that would take back
    // cards now left out.
    QStringList rapport = prep_.rapport();
    // What the window's own choices would change.
    if (prep_.deuxReponses > 0 && !CheckDeuxReponses->isChecked())
        rapport << QStringLiteral("Cochez « Accepter les cartes à deux réponses » pour reprendre "
                                  "les questions vrai/faux et à deux réponses.");
    if (prep_.presentes > 0 && !CheckDoublons->isChecked())
        rapport << QStringLiteral("Cochez « Importer aussi les questions déjà présentes » pour "
                                  "les reprendre quand même.");
    if (prep_.sansPlace > 0 && ComboTheme->currentData().toInt() < 0)
        rapport << QStringLiteral("Choisissez le « Thème des questions sans place » pour "
                                  "reprendre les questions qui n'ont pas de thème.");
    TextRapport->setPlainText(rapport.join(u'\n'));
    remplirApercu();
    BoutImporter->setEnabled(n > 0);
}

// Returns null for a row out of range, -1 included when no row is current, and for an index past
// its list: remplirApercu asks this with the previous rows while prep_ already holds the new
// preparation.
const echange::CarteImportee *FormImport::carteDeLigne(int ligne) const
{
    if (ligne < 0 || size_t(ligne) >= lignes_.size())
        return nullptr;
    const auto &[ajoutee, i] = lignes_[size_t(ligne)];
    const auto &liste = ajoutee ? prep_.cartes : prep_.refusees;
    return i < liste.size() ? &liste[i] : nullptr;
}

// Rebuilds every row: added cards, then refused ones, stable-sorted by source number, so rows
// follow the file and a tie keeps the added card first. Added sources 0 and 2 with refused source
// 1 give rows 0, 1, 2. The row of the card with the same source as before is selected again.
void FormImport::remplirApercu()
{
    const int source = [&] {
        const echange::CarteImportee *c = carteDeLigne(TableApercu->currentRow());
        return c ? c->source : -1;
    }();
    // Blocks cellChanged and the selection signals until the end of the method; that is why
    // choisirLigne is called by hand at the end.
    const QSignalBlocker bloque(TableApercu);
    lignes_.clear();
    for (size_t i = 0; i < prep_.cartes.size(); ++i)
        lignes_.emplace_back(true, i);
    for (size_t i = 0; i < prep_.refusees.size(); ++i)
        lignes_.emplace_back(false, i);
    std::stable_sort(lignes_.begin(), lignes_.end(), [&](const auto &a, const auto &b) {
        auto src = [&](const auto &x) {
            return (x.first ? prep_.cartes : prep_.refusees)[x.second].source;
        };
        return src(a) < src(b);
    });
    // clearContents deletes the previous items.
    TableApercu->clearContents();
    TableApercu->setRowCount(int(lignes_.size()));
    int choisie = -1;
    for (int l = 0; l < int(lignes_.size()); ++l) {
        // Each row was just built from prep_'s own lists, so the card exists.
        const echange::CarteImportee &c = *carteDeLigne(l);
        if (c.source == source)
            choisie = l;
        const bool ajoutee = lignes_[size_t(l)].first;
        const FicheQuestion &r = c.carte;
        // The right answer is numbered from 1, as k + 1 shows.
        const int bonne = r.bonneReponse();
        // Makes the item of a cell; a changed field's yellow wins over a refused card's pink.
        auto cellule = [&](int colonne, const QString &texte, bool modifiable, bool change) {
            auto *item = new QTableWidgetItem(texte);
            item->setToolTip(texte);
            Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (modifiable)
                f |= Qt::ItemIsEditable;
            item->setFlags(f);
            if (change)
                item->setBackground(kChange);
            else if (!ajoutee)
                item->setBackground(kRefusee);
            TableApercu->setItem(l, colonne, item);
            return item;
        };
        // "ligne 14" of "<question> n°3 (ligne 14)": the full place in the tooltip.
        const qsizetype ligne = c.lieu.lastIndexOf(QStringLiteral("ligne "));
        cellule(ALieu, ligne > 0 ? c.lieu.mid(ligne).remove(u')') : c.lieu, false, false)
            ->setToolTip(c.lieu);
        cellule(AQuestion, r.Question, true, c.change[echange::CQuestion]);
        for (int k = 0; k < 3; ++k) {
            // An answer is editable only when it comes from a source answer; -1 marks the empty
            // third slot of a two-answer card.
            QTableWidgetItem *item =
                cellule(AReponse1 + k, r.Reponses[size_t(k)], c.reponses[size_t(k)] >= 0,
                        c.change[size_t(echange::CReponse1 + k)]);
            if (k + 1 == bonne) {
                QFont gras = item->font();
                gras.setBold(true);
                item->setFont(gras);
                item->setForeground(kBonne);
                item->setToolTip(QStringLiteral("Bonne réponse : %1").arg(r.Reponses[size_t(k)]));
            } else if (c.reponses[size_t(k)] < 0) {
                item->setToolTip(QStringLiteral("Carte à deux réponses"));
            }
        }
        cellule(ATheme, c.theme, true, c.change[echange::CTheme]);
        cellule(AExplication, r.Explication, true, c.change[echange::CExplication]);
        // The refusal reason first, then the notes: " ; " between them in the cell, one per line
        // in the tooltip.
        QStringList remarques;
        if (!ajoutee)
            remarques << QStringLiteral("Non reprise : %1").arg(c.raison);
        remarques += c.notes;
        QTableWidgetItem *item =
            cellule(ARemarques, remarques.join(QStringLiteral(" ; ")), false, false);
        item->setToolTip(remarques.join(u'\n'));
        if (!ajoutee)
            item->setForeground(QColor(0x9b, 0x1c, 0x1c));
    }
    // When the card selected before is no longer shown, no row is selected.
    if (choisie >= 0)
        TableApercu->selectRow(choisie);
    choisirLigne();
}

// Empties and disables both lists, then fills them only for a selected card whose source question
// has more than two wrong answers, each item showing the answer's letter in the source and holding
// its source index as data.
void FormImport::choisirLigne()
{
    for (QComboBox *c : ComboGardee) {
        const QSignalBlocker bloque(c);
        c->clear();
        c->setEnabled(false);
    }
    const echange::CarteImportee *c = carteDeLigne(TableApercu->currentRow());
    // A card without a source question in the reading offers no choice.
    if (!c || c->source < 0 || size_t(c->source) >= lecture_.questions.size())
        return;
    const echange::QuestionLue &q = lecture_.questions[size_t(c->source)];
    std::vector<int> fausses;
    // Every non-blank source answer but the right one counts as a wrong answer.
    for (int i = 0; i < int(q.reponses.size()); ++i)
        if (i != q.bonne && !q.reponses[i].trimmed().isEmpty())
            fausses.push_back(i);
    if (fausses.size() <= 2)
        return;
    // The card's wrong answers as the source numbers them.
    std::vector<int> gardees;
    // A card's slots hold source indexes or -1; without the right answer they leave the kept wrong
    // ones in card order. Source A to E with B right and slots {1, 3, 0} give D in the first list
    // and A in the second.
    for (const int i : c->reponses)
        if (i >= 0 && i != q.bonne)
            gardees.push_back(i);
    for (int k = 0; k < 2; ++k) {
        QComboBox *combo = ComboGardee[k];
        const QSignalBlocker bloque(combo);
        for (const int i : fausses)
            combo->addItem(QStringLiteral("%1. %2")
                               .arg(QChar(char16_t(u'A' + i)))
                               .arg(echange::texte::uneLigne(q.reponses[i])),
                           i);
        // A kept answer missing from the list leaves that list with no current item.
        combo->setCurrentIndex(size_t(k) < gardees.size() ? combo->findData(gardees[size_t(k)])
                                                          : -1);
        combo->setEnabled(true);
    }
}

// Stores the two lists' source indexes for the card's source question and prepares again, which
// rebuilds the card with those wrong answers.
void FormImport::gardeeChoisie()
{
    const echange::CarteImportee *c = carteDeLigne(TableApercu->currentRow());
    if (!c)
        return;
    const int a = ComboGardee[0]->currentData().toInt();
    const int b = ComboGardee[1]->currentData().toInt();
    // Storing the same answer twice would give the card one wrong answer in two slots.
    if (a == b)
        return; // the same answer twice: wait for the other list
    // Created on first use; keyed by source number, so the choice outlives re-sorting and
    // rebuilding of the rows.
    echange::Retouche &r = retouches_[c->source];
    r.fausses[0] = a;
    r.fausses[1] = b;
    preparer();
}

// Stores an edited cell in the retouche of the card's source question: question, explanation and
// theme directly, an answer column by its source index. preparer deletes every item, the edited
// one included, so it runs from the event loop once this handler has returned.
void FormImport::celluleModifiee(int ligne, int colonne)
{
    const echange::CarteImportee *c = carteDeLigne(ligne);
    QTableWidgetItem *item = TableApercu->item(ligne, colonne);
    if (!c || !item)
        return;
    const QString texte = item->text();
    echange::Retouche &r = retouches_[c->source];
    switch (colonne) {
    case AQuestion: r.textes[echange::RetoucheQuestion] = texte; break;
    case AExplication: r.textes[echange::RetoucheExplication] = texte; break;
    case ATheme: r.theme = texte; break;
    case AReponse1:
    case AReponse2:
    case AReponse3: {
        // The slot's source index: an edit of the second slot holding source answer 3 is stored at
        // RetoucheReponse + 3.
        const int i = c->reponses[size_t(colonne - AReponse1)];
        if (i < 0)
            return;
        r.textes[echange::RetoucheReponse + i] = texte;
        break;
    }
    default: return;
    }
    // Prepared again once the editor has closed.
    QTimer::singleShot(0, this, [this] { preparer(); });
}

// Appends the prepared cards in echange::appliquer; on failure the message says the file is
// unchanged and the window stays open with its preview.
void FormImport::BoutImporter_Click()
{
    Dialogs &dialogs = editeur_.plateforme().dialogs;
    if (prep_.cartes.empty())
        return;
    EtatEditeur &etat = editeur_.etat;
    const QString dossier = editeur_.dossierProgramme();
    // Counted before appending, so it is the number of the first new card: 40 cards give 41.
    const int premiere = etat.fichier.count() + 1;
    const auto a = echange::appliquer(prep_, editeur_.cheminFichierActif(),
                                      fichiers::cheminThemes(dossier, etat.FichierActif),
                                      fichiers::dossierMedia(dossier, etat.FichierActif));
    if (!a.ok) {
        dialogs.message(QStringLiteral("L'importation n'a pas pu se faire : %1.\nLe fichier %2 n'a "
                                       "pas été modifié.")
                            .arg(a.erreur, etat.FichierActif),
                        Buttons::Ok, Icon::Critical, QStringLiteral("Erreur"));
        return;
    }
    const int n = int(prep_.cartes.size());
    editeur_.session().recharger(premiere);
    // Everything used after this comes from locals or the editor, since closing destroys the
    // window.
    close();
    dialogs.message(QStringLiteral("%1 question(s) ajoutée(s) au fichier %2.")
                        .arg(QString::number(n), etat.FichierActif),
                    Buttons::Ok, Icon::Information, QStringLiteral("Importation"));
}

// Closes, and with it destroys, the window without writing anything.
void FormImport::BoutAnnuler_Click()
{
    close();
}
