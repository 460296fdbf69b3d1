// SPDX-License-Identifier: GPL-3.0-or-later
// Fixtures shared by the tests: a temporary program directory, question
// files written with the library's own writer, controls found by name, and
// typing helpers.
#pragma once

#include "FicheQuestion.h"
#include "TableThemes.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <stdexcept>
#include <vector>

class QWidget;

// A fresh program directory for one test.
class TempProgramDir
{
  public:
    TempProgramDir();
    QString path() const { return dir_.path(); }
    QString file(const QString &name) const;

    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    bool exists(const QString &name) const;

    // A question file of records, and its theme file with these names.
    void writeQuestions(const QString &name, const std::vector<FicheQuestion> &records) const;
    void writeThemes(const QString &questionFile, const QStringList &names) const;

  private:
    QTemporaryDir dir_;
};

// A small, valid question of theme `theme` whose answer `good` (1..3) is
// right; `tag` makes its texts unique.
FicheQuestion makeQuestion(int theme, int good = 1, const QString &tag = {});

// One record per theme number given, tagged by position ("Q1", "Q2", ...).
std::vector<FicheQuestion> questionsOfThemes(std::initializer_list<int> themes);

// Types text into a widget, accented letters included (QTest::keyClicks
// aborts on most of them).
void typeText(QWidget *widget, const QString &text);
// Sends one character as a key press and release.
void typeChar(QWidget *widget, QChar c);

// The control of `window` whose objectName is `name` (a control array's
// element is named "OptionBonneReponse(0)"), found as a person finds it, by
// its name. A missing control fails the test (an exception that the test
// reports) instead of crashing it.
template <class T> T *control(const QObject &window, const QString &name)
{
    T *c = window.findChild<T *>(name);
    if (!c)
        throw std::runtime_error("no control " + name.toStdString() + " of type " +
                                 T::staticMetaObject.className() + " in " +
                                 window.objectName().toStdString());
    return c;
}

// Element `i` of a control array: control<QRadioButton>(window, "Theme", 2)
// finds "Theme(2)".
template <class T> T *control(const QObject &window, const QString &name, int i)
{
    return control<T>(window, name + QLatin1Char('(') + QString::number(i) + QLatin1Char(')'));
}
