// SPDX-License-Identifier: GPL-3.0-or-later
// Theme tables from arbitrary bytes: names read, and storing names keeps
// every other byte.
#include "ThemeTable.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    ThemeTable t = ThemeTable::decode(bytes);
    if (t.encode().size() != ThemeTable::Taille)
        std::abort();
    const QByteArray before = t.encode();
    for (int k = 0; k < ThemeTable::NbThemes; ++k)
        t.setNom(k, t.nom(k));
    const QByteArray after = t.encode();
    if (before.mid(9 * ThemeTable::LgNom) != after.mid(9 * ThemeTable::LgNom))
        std::abort();
    for (int k = 0; k < ThemeTable::NbThemes; ++k)
        if (ThemeTable::decode(after).nom(k) != t.nom(k))
            std::abort();
    return 0;
}
