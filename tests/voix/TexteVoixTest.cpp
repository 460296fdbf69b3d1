// SPDX-License-Identifier: GPL-3.0-or-later
// French text made ready for the voice: the cases a reader meets in the
// questions, each as the engine should receive it.
#include "TexteVoix.h"

#include <gtest/gtest.h>

namespace
{

// One case: the text as written in a question, and the exact text the voice must receive.
struct Cas {
    const char *ecrit;
    const char *dit;
};

} // namespace

TEST(TexteVoix, ReadsSymbolsNumeralsAndAbbreviationsAsSpoken)
{
    const Cas cas[] = {
        // Roman numerals: kings, centuries, lone letters left alone.
        {"Louis XIV", "Louis quatorze"},
        {"Henri IV et Charles X", "Henri quatre et Charles dix"},
        {"le pape Jean-Paul II", "le pape Jean-Paul deux"},
        {"François Ier", "François premier"},
        {"au XIXe siècle", "au dix-neuvième siècle"},
        {"la IIIe République", "la troisième République"},
        {"Malcolm X", "Malcolm X"},
        {"Il chante", "Il chante"},
        // Ordinals.
        {"le 3e arrondissement", "le troisième arrondissement"},
        {"le 1er mai", "le premier mai"},
        {"la 1re place", "la première place"},
        {"le 21e", "le vingt et unième"},
        {"le 2nd", "le second"},
        {"la 5e", "la cinquième"},
        {"le 9e", "le neuvième"},
        // Abbreviations.
        {"M. Dupont", "monsieur Dupont"},
        {"Mme Curie", "madame Curie"},
        {"Mlle Chanel", "mademoiselle Chanel"},
        {"St Pierre", "saint Pierre"},
        {"Ste-Hélène", "sainte-Hélène"},
        {"pommes, poires, etc.", "pommes, poires, et cetera"},
        {"en 52 av. J.-C.", "en 52 avant Jésus-Christ"},
        // Units and symbols, singular and plural.
        {"90 km/h", "90 kilomètres par heure"},
        {"1 km", "1 kilomètre"},
        {"20 °C", "20 degrés Celsius"},
        {"50 %", "50 pour cent"},
        {"50%", "50 pour cent"},
        {"12 €", "12 euros"},
        {"3 m²", "3 mètres carrés"},
        {"1,5 m", "1,5 mètre"},
        {"8 848 m", "8848 mètres"},
        {"340 m/s", "340 mètres par seconde"},
        {"440 Hz", "440 hertz"},
        // Numbers with spaces (plain, no-break, narrow no-break), years, dates.
        {"1 232 questions", "1232 questions"},
        {"30\u00a0000 spectateurs", "30000 spectateurs"},
        {"1\u202f000\u202f000", "1000000"},
        {"en 1789, 300 soldats", "en 1789, 300 soldats"},
        {"le 14/07/1789", "le 14 juillet 1789"},
        {"le 01/01/2000", "le premier janvier 2000"},
        // Quotation marks, ellipses, apostrophes.
        {"« Le Cid »", "Le Cid"},
        {"Que signifie « caduc »\u00a0?", "Que signifie caduc ?"},
        {"Attendez\u2026 la suite", "Attendez, la suite"},
        {"l\u2019été", "l'été"},
        {"Pierre & Marie", "Pierre et Marie"},
    };
    // The comparison is exact, spaces and punctuation included; the failure message shows the
    // written text.
    for (const Cas &c : cas)
        EXPECT_EQ(voix::preparer(QString::fromUtf8(c.ecrit)), QString::fromUtf8(c.dit)) << c.ecrit;
}

TEST(TexteVoix, NumbersInWordsFollowFrenchRules)
{
    // French rules traced: et in 21 and 71; vingts and cents take an s only when nothing follows,
    // so 80 and 200 but 81, 201, 80000 and 200000.
    const std::pair<int, const char *> cas[] = {
        {0, "zéro"},
        {17, "dix-sept"},
        {21, "vingt et un"},
        {71, "soixante et onze"},
        {80, "quatre-vingts"},
        {81, "quatre-vingt-un"},
        {91, "quatre-vingt-onze"},
        {99, "quatre-vingt-dix-neuf"},
        {100, "cent"},
        {200, "deux cents"},
        {201, "deux cent un"},
        {1000, "mille"},
        {1789, "mille sept cent quatre-vingt-neuf"},
        {80000, "quatre-vingt mille"},
        {200000, "deux cent mille"},
    };
    for (const auto &[n, mots] : cas)
        EXPECT_EQ(voix::enLettres(n), QString::fromUtf8(mots)) << n;
    // The final e drops before -ième, as in quatrième and onzième; cinq gains a u and neuf turns
    // to neuv.
    const std::pair<int, const char *> ordinaux[] = {
        {2, "deuxième"},   {4, "quatrième"},        {5, "cinquième"},
        {9, "neuvième"},   {11, "onzième"},         {19, "dix-neuvième"},
        {20, "vingtième"}, {21, "vingt et unième"}, {80, "quatre-vingtième"},
        {100, "centième"}, {300, "trois centième"}, {1000, "millième"},
    };
    for (const auto &[n, mots] : ordinaux)
        EXPECT_EQ(voix::ordinal(n), QString::fromUtf8(mots)) << n;
    // The second argument asks for the feminine, which only changes 1 here: première.
    EXPECT_EQ(voix::ordinal(1, true), QStringLiteral("première"));
}

TEST(TexteVoix, RomanNumeralsAreReadOnlyWhenWrittenTheUsualWay)
{
    // A numeral gives its value; one not written the usual way, such as IIII or IC, or an empty
    // string, gives 0, which means refused.
    EXPECT_EQ(voix::romain(QStringLiteral("XIV")), 14);
    EXPECT_EQ(voix::romain(QStringLiteral("MCMXCIX")), 1999);
    EXPECT_EQ(voix::romain(QStringLiteral("IIII")), 0);
    EXPECT_EQ(voix::romain(QStringLiteral("IC")), 0);
    EXPECT_EQ(voix::romain(QString()), 0);
}
