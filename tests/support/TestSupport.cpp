// SPDX-License-Identifier: GPL-3.0-or-later
#include "TestSupport.h"

#include "FichierFiches.h"
#include "Themes.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

TempProgramDir::TempProgramDir()
{
    // An invalid folder is reported as a failure but the object is still built; writes into it
    // then fail their own assertions.
    EXPECT_TRUE(dir_.isValid());
}

QString TempProgramDir::file(const QString &name) const
{
    return QDir(path()).filePath(name);
}

void TempProgramDir::write(const QString &name, const QByteArray &bytes) const
{
    QFile f(file(name));
    // Truncate, so a shorter content fully replaces a longer file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << name.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray TempProgramDir::read(const QString &name) const
{
    QFile f(file(name));
    // A missing or unreadable file reads as an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray{};
}

bool TempProgramDir::exists(const QString &name) const
{
    return QFile::exists(file(name));
}

void TempProgramDir::writeQuestions(const QString &name,
                                    const std::vector<FicheQuestion> &records) const
{
    // Removed first, so the records are written into an empty file and no older record is left
    // past the last one.
    QFile::remove(file(name));
    FichierFiches rf;
    ASSERT_TRUE(rf.open(file(name)));
    // Record numbers start at 1: records[0] is record 1.
    for (size_t i = 0; i < records.size(); ++i)
        ASSERT_TRUE(rf.write(static_cast<qint64>(i) + 1, records[i]));
}

void TempProgramDir::writeThemes(const QString &questionFile, const QStringList &names) const
{
    TableThemes t;
    // Names beyond TableThemes::NbNoms are dropped.
    for (int k = 0; k < names.size() && k < TableThemes::NbNoms; ++k)
        t.setNom(k, names[k]);
    // The last four characters are cut: "BASE.MVQ" gives the theme file "BASE.prm".
    const QString base = questionFile.left(questionFile.size() - 4);
    ASSERT_TRUE(themes::ecrire(file(base + QStringLiteral(".prm")), t));
}

FicheQuestion makeQuestion(int theme, int good, const QString &tag)
{
    FicheQuestion r;
    r.Question = QStringLiteral("Question %1 ?").arg(tag);
    for (int i = 0; i < 3; ++i)
        r.Reponses[i] = QStringLiteral("Réponse %1 %2").arg(i + 1).arg(tag);
    r.Explication = QStringLiteral("Explication %1").arg(tag);
    r.setBonneReponse(good);
    // The theme is narrowed to 8 bits: 200 stays 200, while 256 would become 0.
    r.NumTheme = static_cast<std::uint8_t>(theme);
    r.Auteur = QStringLiteral("TST");
    return r;
}

std::vector<FicheQuestion> questionsOfThemes(std::initializer_list<int> themes)
{
    std::vector<FicheQuestion> out;
    int n = 0;
    for (int t : themes) {
        // Right answers cycle 1, 2, 3, and tags run "Q1", "Q2", … in order.
        out.push_back(makeQuestion(t, 1 + n % 3, QStringLiteral("Q%1").arg(n + 1)));
        ++n;
    }
    return out;
}

void typeChar(QWidget *widget, QChar c)
{
    Qt::Key key = Qt::Key_unknown;
    const QChar up = c.toUpper();
    // For printable ASCII and Latin-1 characters, the key code is the upper-case character's code:
    // 'é' becomes 'É' (0xC9). Any other character is sent with Qt::Key_unknown, carrying only its
    // text.
    if (up.unicode() < 128 &&
        (up.isLetterOrNumber() || up.isSpace() || up.isPunct() || up.isSymbol()))
        key = static_cast<Qt::Key>(up.unicode());
    else if (up.unicode() <= 0xFF)
        key = static_cast<Qt::Key>(up.unicode()); // Latin-1 keys share their code
    QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
}

void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text)
        typeChar(widget, c);
}
