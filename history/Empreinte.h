// SPDX-License-Identifier: GPL-3.0-or-later
// A question's identity in the history: a 64-bit hash of its question and
// its three answers, as stored (Windows-1252), each trimmed. It survives a
// sort, a transfer to another file or a change of the explanation, theme,
// mark or media; a change of the question or of an answer makes it another
// question.
#pragma once

#include <QByteArrayView>

#include <cstdint>

struct FicheQuestion;

namespace historique
{

// From the bytes of one encoded record (at least the question and answers).
std::int64_t empreinte(QByteArrayView enregistrement);
std::int64_t empreinte(const FicheQuestion &q);

} // namespace historique
