// SPDX-License-Identifier: GPL-3.0-or-later
#include "APropos.h"

#include "Version.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace apropos
{

// The build must make MALVIDO_VERSION expand to a string literal, because QStringLiteral pastes it
// into a literal at compile time.
QString version()
{
    return QStringLiteral(MALVIDO_VERSION);
}

// For "MalvidoJeu" this gives the name, a space, the version, then two lines ending in a newline,
// so the caller can print it as it is.
QString texteVersion(const QString &programme)
{
    return programme + QLatin1Char(' ') + version() +
           QStringLiteral("\nProgrammes : GPL-3.0-or-later. Questions, images, sons, musique "
                          "et conseils livrés : CC-BY-SA-4.0.\n");
}

// Starts at 1 so the program's own name never counts. The switch may stand anywhere on the line,
// but only an exact "--version" or "-v" matches: "--version=1" or "-V" do not.
bool demandeVersion(int argc, const char *const *argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0)
            return true;
    return false;
}

} // namespace apropos

FormAPropos::FormAPropos(const QString &programme, QWidget *proprietaire) : QDialog(proprietaire)
{
    setObjectName(QStringLiteral("FormAPropos"));
    setWindowTitle(QStringLiteral("À propos de Malvido"));
    setModal(true);
    // Its own colours: a style sheet of the window that opens it (the game's
    // menu paints its labels white) would reach its texts too.
    setStyleSheet(QStringLiteral("FormAPropos { background: #f4f1e8; }"
                                 "FormAPropos QLabel { color: #1a1a2e; }"));

    // The version and program name are escaped because the label reads this string as rich text,
    // where a '<' or '&' in a name would be taken as markup.
    LabelTitre = new QLabel(QStringLiteral("<b style='font-size:16pt'>Malvido %1</b><br>%2")
                                .arg(apropos::version().toHtmlEscaped(), programme.toHtmlEscaped()),
                            this);
    LabelTitre->setObjectName(QStringLiteral("LabelTitre"));
    LabelTitre->setAlignment(Qt::AlignCenter);

    LabelTexte = new QLabel(
        QStringLiteral(
            "<p>Jeu de questionnaire à choix multiples pour un à trois joueurs sur un même "
            "clavier, et son éditeur de questions.</p>"
            "<p><b>Licences</b><br>"
            "Les programmes sont des logiciels libres, sous licence GNU GPL version 3 ou "
            "ultérieure (GPL-3.0-or-later) : vous pouvez les copier, les modifier et les "
            "redistribuer selon ses termes. Ils sont fournis sans aucune garantie.<br>"
            "Les questions, images, sons, musique et conseils livrés sont sous licence "
            "Creative Commons Attribution - Partage dans les mêmes conditions 4.0 "
            "(CC-BY-SA-4.0).</p>"
            "<p><b>Crédits</b><br>"
            "Programmes, questions, images, sons, musique, conseils et guide : les "
            "développeurs de Malvido. Tout le contenu livré est fabriqué par le projet "
            "lui-même, sans emprunt.</p>"),
        this);
    LabelTexte->setObjectName(QStringLiteral("LabelTexte"));
    LabelTexte->setWordWrap(true);
    // Set outright so the paragraphs and bold headings are always rendered, rather than left to
    // the label's guess about the format.
    LabelTexte->setTextFormat(Qt::RichText);
    // Wide enough to read, narrow enough for any screen.
    LabelTexte->setFixedWidth(440);

    CommandOK = new QPushButton(QStringLiteral("OK"), this);
    CommandOK->setObjectName(QStringLiteral("CommandOK"));
    // Enter closes the box through accept, as the button does.
    CommandOK->setDefault(true);
    connect(CommandOK, &QPushButton::clicked, this, &QDialog::accept);

    auto *boutons = new QHBoxLayout;
    boutons->addStretch();
    boutons->addWidget(CommandOK);
    auto *colonne = new QVBoxLayout(this);
    colonne->addWidget(LabelTitre);
    colonne->addWidget(LabelTexte);
    colonne->addLayout(boutons);
    // The box takes the size its layout asks for and cannot be resized. With the text's width
    // fixed, the wrapped paragraphs decide its height.
    colonne->setSizeConstraint(QLayout::SetFixedSize);
}
