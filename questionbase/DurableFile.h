// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-file rewrites that a crash cannot half-do: the new content goes to
// a scratch file beside the original, is flushed to disk, then renamed over
// the original in one step. A crash leaves the old file or the new one.
#pragma once

#include <QByteArrayView>
#include <QIODevice>
#include <QString>

#include <functional>

namespace durable {

// `ecrire` writes the new content into the device and returns false to
// abandon the rewrite (the original is then left untouched).
bool reecrire(const QString &chemin, const std::function<bool(QIODevice &)> &ecrire,
              QString *erreur = nullptr);

bool reecrire(const QString &chemin, QByteArrayView contenu, QString *erreur = nullptr);

} // namespace durable
