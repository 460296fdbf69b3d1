// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file rewrites that a crash cannot half-do: the new content goes to
// an unnamed file in the original's folder (O_TMPFILE), is flushed to disk,
// given a name only once whole, and renamed over the original in one step.
// A crash leaves the old file or the new one, and before the naming
// nothing at all: an unnamed file goes with the process that made it.
//
// Where the folder's file system makes no unnamed file, the content goes
// to a named scratch file instead. The scratch name of `NAME` is
// `.NAME.malvido-PID-N.tmp` in the same folder (PID: the writing process,
// N: a counter of that process); an unnamed file gets that name for the
// instant between its naming and the rename. Its writer holds an exclusive
// lock on it (flock) from the moment it has that name to the rename, so a
// scratch file that nobody holds is known to be left by a crash:
// nettoyerBrouillons and nettoyerDossier remove those, and only those.
#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <functional>

namespace durable
{

// `ecrire` writes the new content into the device and returns false to
// abandon the rewrite (the original is then left untouched). A symbolic
// link is followed: its target is rewritten, keeping its permissions.
bool reecrire(const QString &chemin, const std::function<bool(QIODevice &)> &ecrire,
              QString *erreur = nullptr);

bool reecrire(const QString &chemin, QByteArrayView contenu, QString *erreur = nullptr);

// Writes in blocks of TailleBloc: one write of a whole large file makes the
// system throttle it and slows its flush to disk; blocks of 1 MiB go out
// at the speed of a plain copy.
inline constexpr qsizetype TailleBloc = qsizetype(1) << 20;
bool ecrireParBlocs(QIODevice &d, QByteArrayView octets);

// The same for a file that must not exist yet: when a file of that name
// appears before the end (another process made it), nothing is replaced,
// false comes back and `existait` is set. Many files written in a row can
// skip the flush to disk of each (`synchroniser` false) and flush the
// whole medium once at the end (synchroniserSupport).
bool creer(const QString &chemin, const std::function<bool(QIODevice &)> &ecrire,
           QString *erreur = nullptr, bool *existait = nullptr, bool synchroniser = true);

// Flushes to disk everything written on the medium that holds `dossier`.
void synchroniserSupport(const QString &dossier);

// The scratch file name of `nomFichier` (a bare name) for process `pid`.
QString nomBrouillon(const QString &nomFichier, qint64 pid, int numero);

// Whether `nom` (a bare name) is one of our scratch files of `nomFichier`.
bool estBrouillonDe(const QString &nom, const QString &nomFichier);

// Whether `nom` (a bare name) is one of our scratch files, of any file.
bool estBrouillon(const QString &nom);

// Removes the scratch files of the file at `chemin` (through a symbolic
// link, of its target) that no live writer holds and that belong to this
// user; returns how many went. Files of other names are never touched.
int nettoyerBrouillons(const QString &chemin);

// The same for every scratch file of ours in the folder `dossier`, whatever
// file it was to replace: what killed writers left there.
int nettoyerDossier(const QString &dossier);

} // namespace durable
