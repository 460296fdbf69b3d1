// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile files through the programs: a program directory with the usual
// files, one of which a test spoils; the game's menu, a game launched and
// played through, and the editor walking every card and quitting, all on
// the offscreen platform with the fake desktop.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace hostile
{

// A program directory "prog" inside a root folder that also holds a
// neighbour folder: nothing outside "prog" may change.
class Dossier
{
  public:
    Dossier();
    explicit Dossier(const QString &racine); // on a folder of the test's own (a mount)
    QString racine() const { return racine_; }
    QString prog() const { return prog_; }
    QString fichier(const QString &nom) const;

    void ecrire(const QString &nom, const QByteArray &octets) const;
    QByteArray lire(const QString &nom) const;
    // Every file and folder outside "prog", with its size.
    std::map<QString, qint64> dehors() const;

    // The usual files: a question base of 30 cards over the nine themes,
    // its theme names, settings, three tips, a picture and a sound.
    void poserBase() const;

  private:
    void preparer();
    QTemporaryDir tmp_;
    QString racine_;
    QString prog_;
};

// What a run of a program showed and did.
struct Issue {
    QStringList messages;   // every message box, input box included
    bool lancee = false;    // a game started
    bool finie = false;     // it was played to its end and the menu came back
    QStringList chemins;    // sounds played and pictures shown
    bool supprimee = false; // the editor deleted card 2
};

// The game: the menu opens (tips stepped through and closed), the options
// are opened and left, a game of 10 questions on all themes is launched and
// played to its end, and the menu comes back.
Issue jeu(const Dossier &d);
// The editor: opens BASE.MVQ, deletes card 2, walks every card (choosing a
// good answer where none is), adds a card, and quits (which groups the file
// by theme).
Issue editeur(const Dossier &d);

// 30 valid cards, themes 0..8 in turn.
QByteArray cartesValides(int nombre = 30);
QByteArray nomsDesThemes();
QByteArray reglagesValides();

} // namespace hostile
