// SPDX-License-Identifier: GPL-3.0-or-later
// The reglages record from arbitrary bytes: decoding never fails and
// re-encoding keeps the decoded values.
#include "Reglages.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const FicheReglages s = FicheReglages::decode(bytes);
    const QByteArray encoded = s.encode();
    if (encoded.size() != FicheReglages::Taille || !(FicheReglages::decode(encoded) == s))
        std::abort();
    return 0;
}
