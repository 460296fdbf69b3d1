// Baselines that other figures compare against, shown as a sanity figure:
// a sequential read against itself.
#include "Bench.h"

#include "RecordFile.h"

namespace {

BenchRegistrar readAgainstRead{{
    QStringLiteral("SequentialRead"),
    QStringLiteral("one sequential read of a 32767-record file"),
    1.5,
    [] { benchQuestionFile(); },
    [] { lireTout(benchQuestionFile()); },
    [] { lireTout(benchQuestionFile()); },
    {},
}};

} // namespace
