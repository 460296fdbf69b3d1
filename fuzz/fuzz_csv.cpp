// SPDX-License-Identifier: GPL-3.0-or-later
// Import of Csv sources from arbitrary bytes.
#include "FuzzEchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return essayer(echange::Format::Csv, data, size);
}
