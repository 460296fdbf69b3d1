// SPDX-License-Identifier: GPL-3.0-or-later
// mvqsource examen: a paper exam of a question file, as the editor's
// "Examen..." window prints it.
#pragma once

#include <QStringList>

namespace mvqsource
{

// `arguments`: FICHIER.mvq SORTIE.pdf then the exam's options. 0 when
// written, 1 on a failure (said on stderr), 2 for a misuse.
int examen(const QStringList &arguments);

} // namespace mvqsource
