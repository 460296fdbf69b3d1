// SPDX-License-Identifier: GPL-3.0-or-later
// Why a file operation failed, in French words that name the cause (no
// space left, read-only medium, permission refused, a folder or a special
// file where a file was expected...), for the end of a message.
#pragma once

#include <QFileDevice>
#include <QString>

namespace erreurs
{

// The reason for a system error number (errno); empty for 0.
QString raisonSysteme(int numero);

// The reason a file operation on `chemin` failed. `numero` is errno read
// right after the failure (0 when unknown) and `texte` the error text the
// failing call gave (errorString()); when neither names the cause (a short
// write on a full disk sets no error number), the path and the medium are
// examined. Never empty.
QString raisonFichier(const QString &chemin, int numero = 0, const QString &texte = {});

// The same for a device that failed, from its file name and error text.
QString raisonFichier(const QFileDevice &f, int numero = 0);

// Why a file that exists could only be opened for reading: the medium is
// read-only, or the file is not the user's to change.
QString raisonLectureSeule(const QString &chemin);

} // namespace erreurs
