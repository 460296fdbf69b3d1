// SPDX-License-Identifier: GPL-3.0-or-later
// mvqsource import and export: questions in and out of a question file in
// the interchange formats (GIFT, Aiken, Moodle XML, CSV).
#pragma once

#include <QStringList>

namespace mvqsource
{

// import FILE.mvq SOURCE [--format F] [--cut|--skip] [--two-answers]
//        [--theme N] [--author XX]
// Prints the report; 0 when at least one question was added, 1 when none
// could be, 2 for a wrong command line.
int importer(const QStringList &args);
// export FILE.mvq OUT [--format F] [--marked]
int exporter(const QStringList &args);

} // namespace mvqsource
