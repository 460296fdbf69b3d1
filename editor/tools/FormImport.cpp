// SPDX-License-Identifier: GPL-3.0-or-later
#include "FormImport.h"

#include "Apparence.h"
#include "Fenetres.h"
#include "Fichiers.h"
#include "FormEdit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace
{

constexpr echange::Format kFormats[] = {echange::Format::Gift, echange::Format::Aiken,
                                        echange::Format::Moodle, echange::Format::Csv};

QString doubler(QString s)
{
    return s.replace(u'&', QStringLiteral("&&"));
}

} // namespace

FormImport::FormImport(FormEdit &editeur) : QWidget(&editeur, Qt::Dialog), editeur_(editeur)
{
    setObjectName(QStringLiteral("FormImport"));
    setWindowTitle(QStringLiteral("Importer des questions"));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    apparence::habiller(this);

    auto *titreSource = new QLabel(QStringLiteral("Fichier à importer"), this);
    apparence::titreSection(titreSource);
    LabelSource = new QLabel(QStringLiteral("Aucun fichier choisi"), this);
    LabelSource->setObjectName(QStringLiteral("LabelSource"));
    LabelSource->setTextFormat(Qt::PlainText);
    LabelSource->setMinimumWidth(300);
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
        QStringLiteral("Accepter les questions à &deux réponses (troisième réponse vide)"), this);
    CheckDeuxReponses->setObjectName(QStringLiteral("CheckDeuxReponses"));
    OptionSauter = new QRadioButton(QStringLiteral("&Sauter les questions trop longues"), this);
    OptionSauter->setObjectName(QStringLiteral("OptionSauter"));
    OptionCouper = new QRadioButton(QStringLiteral("Cou&per les textes trop longs"), this);
    OptionCouper->setObjectName(QStringLiteral("OptionCouper"));
    auto *groupe = new QButtonGroup(this);
    groupe->addButton(OptionSauter);
    groupe->addButton(OptionCouper);
    OptionSauter->setChecked(true);
    CheckNouveauxThemes =
        new QCheckBox(QStringLiteral("Créer les &nouveaux thèmes dans les places libres"), this);
    CheckNouveauxThemes->setObjectName(QStringLiteral("CheckNouveauxThemes"));
    CheckNouveauxThemes->setChecked(true);
    auto *lblTheme = new QLabel(QStringLiteral("&Thème des questions sans place :"), this);
    ComboTheme = new QComboBox(this);
    ComboTheme->setObjectName(QStringLiteral("ComboTheme"));
    lblTheme->setBuddy(ComboTheme);

    auto *titreApercu = new QLabel(QStringLiteral("Aperçu"), this);
    apparence::titreSection(titreApercu);
    LabelResume = new QLabel(this);
    LabelResume->setObjectName(QStringLiteral("LabelResume"));
    LabelResume->setTextFormat(Qt::PlainText);
    LabelResume->setWordWrap(true);
    LabelResume->setStyleSheet(QStringLiteral("font-weight: bold; color: #1f3c88;"));
    TextRapport = new QPlainTextEdit(this);
    TextRapport->setObjectName(QStringLiteral("TextRapport"));
    TextRapport->setReadOnly(true);
    TextRapport->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    TextRapport->setMinimumSize(420, 180);

    BoutImporter = new QPushButton(QStringLiteral("&Importer"), this);
    BoutImporter->setObjectName(QStringLiteral("BoutImporter"));
    BoutImporter->setEnabled(false);
    BoutImporter->setDefault(true);
    BoutAnnuler = new QPushButton(QStringLiteral("&Annuler"), this);
    fenetres::fermerParEchap(this, BoutAnnuler);
    BoutAnnuler->setObjectName(QStringLiteral("BoutAnnuler"));

    auto *source = new QGridLayout;
    source->addWidget(LabelSource, 0, 0, 1, 3);
    source->addWidget(BoutChoisir, 1, 0);
    source->addWidget(lblFormat, 1, 1, Qt::AlignRight);
    source->addWidget(ComboFormat, 1, 2);
    source->setColumnStretch(1, 1);
    auto *choix = new QVBoxLayout;
    choix->addWidget(CheckDeuxReponses);
    auto *longs = new QHBoxLayout;
    longs->addWidget(OptionSauter);
    longs->addWidget(OptionCouper);
    longs->addStretch(1);
    choix->addLayout(longs);
    choix->addWidget(CheckNouveauxThemes);
    auto *theme = new QHBoxLayout;
    theme->addWidget(lblTheme);
    theme->addWidget(ComboTheme, 1);
    choix->addLayout(theme);
    auto *boutons = new QHBoxLayout;
    boutons->addStretch(1);
    boutons->addWidget(BoutImporter);
    boutons->addWidget(BoutAnnuler);
    auto *tout = new QVBoxLayout(this);
    tout->addWidget(titreSource);
    tout->addLayout(source);
    tout->addWidget(titreChoix);
    tout->addLayout(choix);
    tout->addWidget(titreApercu);
    tout->addWidget(LabelResume);
    tout->addWidget(TextRapport, 1);
    tout->addLayout(boutons);

    ComboTheme->addItem(QStringLiteral("(ne pas les importer)"), -1);
    for (int k = 0; k < TableThemes::NbThemes; ++k)
        if (editeur_.etat.themes.existe(k))
            ComboTheme->addItem(
                QStringLiteral("%1 - %2").arg(k + 1).arg(editeur_.etat.themes.nom(k)), k);

    connect(BoutChoisir, &QPushButton::clicked, this, &FormImport::BoutChoisir_Click);
    connect(BoutImporter, &QPushButton::clicked, this, &FormImport::BoutImporter_Click);
    connect(BoutAnnuler, &QPushButton::clicked, this, &FormImport::BoutAnnuler_Click);
    connect(ComboFormat, &QComboBox::activated, this, [this] { lireSource(); });
    for (QAbstractButton *b : {static_cast<QAbstractButton *>(CheckDeuxReponses),
                               static_cast<QAbstractButton *>(OptionCouper),
                               static_cast<QAbstractButton *>(CheckNouveauxThemes)})
        connect(b, &QAbstractButton::toggled, this, [this] { preparer(); });
    connect(ComboTheme, &QComboBox::currentIndexChanged, this, [this] { preparer(); });
    preparer();
    resize(620, 560);
}

void FormImport::BoutChoisir_Click()
{
    // Reading only: any folder will do.
    auto *d = new QFileDialog(this, QStringLiteral("Fichier de questions à importer"),
                              chemin_.isEmpty() ? QDir::homePath() : QFileInfo(chemin_).path(),
                              QStringLiteral("Questions (*.gift *.txt *.xml *.csv);;Tous les "
                                             "fichiers (*)"));
    d->setObjectName(QStringLiteral("ChoixSource"));
    d->setFileMode(QFileDialog::ExistingFile);
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setAttribute(Qt::WA_DeleteOnClose);
    connect(d, &QFileDialog::fileSelected, this, &FormImport::choisirFichier);
    d->open();
}

void FormImport::choisirFichier(const QString &chemin)
{
    chemin_ = chemin;
    LabelSource->setText(chemin);
    LabelSource->setToolTip(chemin);
    QString erreur;
    octets_.clear();
    lu_ = echange::lireSource(chemin, octets_, erreur);
    if (!lu_) {
        lecture_ = {};
        lecture_.erreur = erreur;
    } else {
        const echange::Format f = echange::deviner(octets_, chemin);
        ComboFormat->setCurrentIndex(
            int(std::find(std::begin(kFormats), std::end(kFormats), f) - std::begin(kFormats)));
    }
    lireSource();
}

void FormImport::lireSource()
{
    if (lu_)
        lecture_ = echange::lire(kFormats[qBound(0, ComboFormat->currentIndex(), 3)], octets_);
    preparer();
}

echange::OptionsImport FormImport::options() const
{
    echange::OptionsImport o;
    o.deuxReponses = CheckDeuxReponses->isChecked();
    o.couper = OptionCouper->isChecked();
    o.nouveauxThemes = CheckNouveauxThemes->isChecked();
    o.themeSansPlace = ComboTheme->currentData().toInt();
    o.auteur = editeur_.session().saisie().Auteur.trimmed();
    return o;
}

void FormImport::preparer()
{
    if (chemin_.isEmpty()) {
        LabelResume->setText(QStringLiteral("Choisissez le fichier GIFT, Aiken, Moodle XML ou CSV "
                                            "à importer."));
        TextRapport->clear();
        BoutImporter->setEnabled(false);
        return;
    }
    const EtatEditeur &etat = editeur_.etat;
    const QString dossier = editeur_.dossierProgramme();
    prep_ = echange::preparer(lecture_, etat.themes, etat.CompteTheme,
                              QFileInfo(chemin_).absolutePath(),
                              fichiers::dossierMedia(dossier, etat.FichierActif),
                              QFileInfo(chemin_).baseName(), options());
    QStringList nouveaux;
    for (const auto &n : prep_.nouveaux)
        nouveaux << QStringLiteral("%1 « %2 »").arg(n.numero + 1).arg(doubler(n.nom));
    CheckNouveauxThemes->setText(
        nouveaux.isEmpty() ? QStringLiteral("Créer les &nouveaux thèmes dans les places libres")
                           : QStringLiteral("Créer les &nouveaux thèmes : %1")
                                 .arg(nouveaux.join(QStringLiteral(", "))));
    const int n = int(prep_.cartes.size());
    LabelResume->setText(
        !prep_.erreur.isEmpty()
            ? QStringLiteral("Rien à importer : %1.").arg(prep_.erreur)
            : QStringLiteral("%1 question(s) à ajouter au fichier %2, %3 non reprise(s).")
                  .arg(QString::number(n), etat.FichierActif, QString::number(prep_.refus.size())));
    TextRapport->setPlainText(prep_.rapport().join(u'\n'));
    BoutImporter->setEnabled(n > 0);
}

void FormImport::BoutImporter_Click()
{
    Dialogs &dialogs = editeur_.plateforme().dialogs;
    if (prep_.cartes.empty())
        return;
    EtatEditeur &etat = editeur_.etat;
    const QString dossier = editeur_.dossierProgramme();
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
    close();
    dialogs.message(QStringLiteral("%1 question(s) ajoutée(s) au fichier %2.")
                        .arg(QString::number(n), etat.FichierActif),
                    Buttons::Ok, Icon::Information, QStringLiteral("Importation"));
}

void FormImport::BoutAnnuler_Click()
{
    close();
}
