// SPDX-License-Identifier: GPL-3.0-or-later
// A phone's message from arbitrary bytes: reading never fails, and what it
// accepts is within the limits of its kind.
#include "ProtocoleTelephone.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto m = telephones::lireMessage(bytes);
    if (!m)
        return 0;
    bool bon = size <= size_t(telephones::TailleMaxMessage);
    switch (m->type) {
    case telephones::TypeMessage::Bonjour: bon = bon && telephones::estCle(m->texte); break;
    case telephones::TypeMessage::Nom:
        bon = bon && m->texte.size() <= telephones::LongueurMaxNom;
        for (const QChar c : m->texte)
            bon = bon && c.isPrint() && !c.isSurrogate();
        break;
    case telephones::TypeMessage::Appui: bon = bon && m->nombre >= 1 && m->nombre <= 7; break;
    case telephones::TypeMessage::Pong:
        bon = bon && m->nombre >= 0 && m->nombre <= (qint64(1) << 53);
        break;
    }
    if (!bon)
        std::abort();
    return 0;
}
