// SPDX-License-Identifier: GPL-3.0-or-later
// Theme tables from arbitrary bytes: names read, and storing names keeps
// every other byte.
#include "TableThemes.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TableThemes t = TableThemes::decode(bytes);
    if (t.encode().size() != TableThemes::Taille)
        std::abort();
    const QByteArray before = t.encode();
    for (int k = 0; k < TableThemes::NbThemes; ++k)
        t.setNom(k, t.nom(k));
    const QByteArray after = t.encode();
    if (before.mid(9 * TableThemes::LgNom) != after.mid(9 * TableThemes::LgNom))
        std::abort();
    for (int k = 0; k < TableThemes::NbThemes; ++k)
        if (TableThemes::decode(after).nom(k) != t.nom(k))
            std::abort();
    return 0;
}
