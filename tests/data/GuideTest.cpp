// SPDX-License-Identifier: GPL-3.0-or-later
// The user guide delivered in the program directory: a French page that
// says how to play, shows each player's keys on a picture of the keyboard,
// explains the modes, the editor, importing and printing, and whose links
// and pictures all lead somewhere.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSet>

namespace
{

// The tests run from <build>/tests; the program directory is <build>/Malvido.
QString guide(const QString &name)
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../Malvido/guide"))
        .filePath(name);
}

QString page()
{
    QFile f(guide(QStringLiteral("index.html")));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(Guide, IsAFrenchPageCoveringWhatAFamilyNeeds)
{
    const QString html = page();
    ASSERT_FALSE(html.isEmpty()) << guide(QStringLiteral("index.html")).toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("<html lang=\"fr\">")));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Guide de Malvido</title>")));

    // One section per subject, each reachable from the page's contents.
    QSet<QString> ids;
    static const QRegularExpression id(QStringLiteral("id=\"([^\"]+)\""));
    for (auto m = id.globalMatch(html); m.hasNext();)
        ids.insert(m.next().captured(1));
    for (const char *sujet :
         {"partie", "question", "touches", "modes", "normal", "pari", "escarmouche", "boutons",
          "options", "editeur", "importer", "imprimer"})
        EXPECT_TRUE(ids.contains(QString::fromLatin1(sujet))) << sujet;
    static const QRegularExpression ancre(QStringLiteral("href=\"#([^\"]+)\""));
    for (auto m = ancre.globalMatch(html); m.hasNext();) {
        const QString cible = m.next().captured(1);
        EXPECT_TRUE(ids.contains(cible)) << "lien vers #" << cible.toStdString();
    }

    // What players must know, in the words the game uses.
    for (const char *texte : {"&amp;",
                              "é",
                              "I</kbd>",
                              "pavé numérique",
                              "Verr Num",
                              "Verr Maj",
                              "barre ESPACE",
                              "Proposer le mode ESCARMOUCHE",
                              "Mode PARI",
                              "Aide de jeu",
                              "Alt</kbd>+<kbd>F4",
                              "Importer des questions...",
                              "GIFT",
                              "Aiken",
                              "Moodle XML",
                              "CSV",
                              "mvqsource import",
                              "mvqsource export",
                              "Impression...",
                              "PDF"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(texte))) << texte;
}

TEST(Guide, LinksAndPicturesLeadSomewhere)
{
    const QString html = page();
    ASSERT_FALSE(html.isEmpty());
    static const QRegularExpression lien(QStringLiteral("(?:src|href)=\"([^\"#:]+)\""));
    int locaux = 0;
    for (auto m = lien.globalMatch(html); m.hasNext();) {
        const QString cible = m.next().captured(1);
        ++locaux;
        EXPECT_TRUE(QFile::exists(guide(cible))) << cible.toStdString();
    }
    EXPECT_GE(locaux, 2); // the style sheet and the keyboard

    // The keyboard: a real picture, wide enough to read, with each
    // player's colour on its keys.
    const QImage clavier(guide(QStringLiteral("clavier.png")));
    ASSERT_FALSE(clavier.isNull());
    EXPECT_GE(clavier.width(), 800);
    int couleurs[3] = {0, 0, 0};
    const QRgb joueurs[3] = {qRgb(0xff, 0x6b, 0x4a), qRgb(0x3c, 0xc8, 0x5a),
                             qRgb(0x4a, 0xa8, 0xff)};
    for (int y = 0; y < clavier.height(); y += 2)
        for (int x = 0; x < clavier.width(); x += 2)
            for (int j = 0; j < 3; ++j)
                couleurs[j] += (clavier.pixel(x, y) & 0xffffff) == (joueurs[j] & 0xffffff);
    for (int j = 0; j < 3; ++j)
        EXPECT_GT(couleurs[j], 500) << "joueur " << j + 1; // three keys and a legend
}
