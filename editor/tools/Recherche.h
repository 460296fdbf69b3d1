// SPDX-License-Identifier: GPL-3.0-or-later
// The searches of the search window, without widgets: go to a card by
// number, and the next card (wrapping round to the first) whose question
// holds a text, that is marked, or that names a media file.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

namespace recherche
{

// The card a typed number designates: its numeric value, when between 1
// and `nbFiches`, rounded halves to even (2.5 goes to card 2). nullopt
// when the text names no card (0, no digits, beyond the last card).
std::optional<int> ficheDuNumero(const QString &texte, int nbFiches);

// A test on one encoded record.
using Test = std::function<bool(QByteArrayView record)>;

// The question, trimmed, contains `texte` whatever the case of either; an
// empty text matches every card.
Test texteDansQuestion(const QString &texte);
// The mark is set (non-zero).
Test marquee();
// The media file name is not blank.
Test avecMedia();

// The next card of the file at `chemin` that passes `test`: first the cards
// after `ficheCourante` up to `nbFiches`, then, when `ficheCourante` is
// above 1, the cards from 1 up to `ficheCourante` itself (tested last).
// nullopt when none passes. Reads the file in large blocks.
std::optional<int> suivante(const QString &chemin, int ficheCourante, int nbFiches,
                            const Test &test);

} // namespace recherche
