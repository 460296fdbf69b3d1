// SPDX-License-Identifier: GPL-3.0-or-later
// A real French voice on this machine: espeak-ng, the engine behind
// speech-dispatcher here, says the prepared texts as a French reader would
// and writes audio whose length grows with the text.
#include "DureeSon.h"
#include "TexteVoix.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

QString espeak()
{
    return QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
}

QString lancer(const QStringList &arguments)
{
    QProcess p;
    p.start(espeak(), arguments);
    if (!p.waitForFinished(60000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The phonemes the French voice says for `texte`, without stress marks
// and liaison hyphens.
QString phonemes(const QString &texte)
{
    QString p = lancer({QStringLiteral("-v"), QStringLiteral("fr"), QStringLiteral("-q"),
                        QStringLiteral("--ipa"), texte})
                    .simplified();
    p.remove(u'\u02C8').remove(u'\u02CC').remove(u'-');
    return p;
}

} // namespace

TEST(Espeak, TheFrenchVoiceSaysThePreparedTextsAsAReaderWould)
{
    if (espeak().isEmpty())
        GTEST_SKIP() << "espeak-ng absent";
    EXPECT_TRUE(lancer({QStringLiteral("--voices=fr")}).contains(QStringLiteral("fr")));
    struct Cas {
        const char *ecrit;
        const char *entendu; // in the phonemes of the prepared text
        const char *evite;   // what the raw text would make the voice say
    };
    const Cas cas[] = {
        {"Louis XIV", "katɔʁz", "ʁomɛ̃"},       // not "quatorze romain"
        {"au XIXe siècle", "nøvjɛm", "ɡziks"}, // not "gzix e"
        {"la 1re", "pʁəmjɛʁ", "œ̃"},            // not "un re"
        {"M. Dupont", "məsjø", "ɛm dy"},       // not "èm"
        {"3 m²", "mɛtʁ kaʁe", "pyisɑ̃s"},       // not "m puissance deux"
        {"20 °C", "sɛlsjys", "ɡʁe se"},        // not "degré c"
    };
    for (const Cas &c : cas) {
        const QString dit = phonemes(voix::preparer(QString::fromUtf8(c.ecrit)));
        EXPECT_TRUE(dit.contains(QString::fromUtf8(c.entendu)))
            << c.ecrit << " : " << dit.toStdString();
        EXPECT_FALSE(dit.contains(QString::fromUtf8(c.evite)))
            << c.ecrit << " : " << dit.toStdString();
    }
}

TEST(Espeak, TheAudioGrowsWithTheText)
{
    if (espeak().isEmpty())
        GTEST_SKIP() << "espeak-ng absent";
    QTemporaryDir dir;
    const QString court = dir.filePath(QStringLiteral("court.wav"));
    const QString long_ = dir.filePath(QStringLiteral("long.wav"));
    lancer({QStringLiteral("-v"), QStringLiteral("fr"), QStringLiteral("-w"), court,
            voix::preparer(QStringLiteral("Qui régnait au XVIIe siècle ?"))});
    lancer({QStringLiteral("-v"), QStringLiteral("fr"), QStringLiteral("-w"), long_,
            voix::preparer(QStringLiteral(
                "Qui régnait au XVIIe siècle ? Réponse 1 : Louis XIV. Réponse 2 : Henri IV. "
                "Réponse 3 : François Ier."))});
    const int a = dureeWavMs(court), b = dureeWavMs(long_);
    EXPECT_GT(a, 800);
    EXPECT_GT(b, 2 * a);
}
