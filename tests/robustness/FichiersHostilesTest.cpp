// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile files through the programs: question files of odd lengths or
// full of junk, damaged themes and media, theme, reglages and tips files
// too short, too long or made of junk, folders where files should be. Each
// program directory is opened by the game's menu, a game is launched and
// played, and the editor walks every card and quits: no crash, nothing
// touched outside the program directory, no sound or picture taken from
// outside it, no card lost, and a clear message where the user must act.
#include "Hostile.h"
#include "Robustesse.h"

#include "FicheQuestion.h"
#include "LittleEndian.h"
#include "Reglages.h"
#include "TableThemes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace
{

using hostile::Dossier;
using hostile::Issue;
// T is the size in bytes of one question card; every card offset and card-based length below is
// built from it.
constexpr qint64 T = FicheQuestion::Taille;

// One hostile case: a name, the action that spoils the freshly laid files, and what the game and
// the editor must then show.
struct Cas {
    // Defaults: lancee -1 accepts a game or none, empty messages require no particular box, and
    // carteAjoutee true means the editor's new card must grow BASE.MVQ by exactly T bytes.
    Cas(QString nom_, std::function<void(const Dossier &)> gater_, int lancee_ = -1,
        QString messageJeu_ = {}, QString messageEditeur_ = {}, bool carteAjoutee_ = true)
        : nom(std::move(nom_)), gater(std::move(gater_)), lancee(lancee_),
          messageJeu(std::move(messageJeu_)), messageEditeur(std::move(messageEditeur_)),
          carteAjoutee(carteAjoutee_)
    {
    }
    QString nom;
    std::function<void(const Dossier &)> gater; // spoils the usual files
    int lancee;             // 1: a game starts and ends; 0: none starts; -1: either
    QString messageJeu;     // what a box of the game must say, when the user must act
    QString messageEditeur; // the same for the editor
    bool carteAjoutee;      // the editor's new card reaches the file
};

// A block of taille copies of one byte; taille is narrowed to qsizetype.
QByteArray remplir(qint64 taille, char octet)
{
    return QByteArray(qsizetype(taille), octet);
}

// The usual cards with each one changed.
QByteArray cartesModifiees(int nombre, const std::function<void(int, char *)> &changer)
{
    // Starts from nombre valid cards laid end to end, then hands changer the card index and a
    // pointer to that card's first byte, so each edit stays inside card i as long as its offsets
    // stay below T.
    QByteArray octets = hostile::cartesValides(nombre);
    for (int i = 0; i < nombre; ++i)
        changer(i, octets.data() + i * T);
    return octets;
}

// Fills a fixed field of largeur bytes at offset, padding with spaces and cutting longer text. For
// example, "son.wav" in a 12-byte field gives 7 letters and 5 spaces, and nothing spills into the
// next field.
void poserTexte(char *p, int offset, int largeur, const QByteArray &texte)
{
    for (int k = 0; k < largeur; ++k)
        p[offset + k] = k < texte.size() ? texte[k] : ' ';
}

// Damage made through the typed fields: valid settings are decoded, changed, then encoded again,
// so the layout stays the encoder's own.
QByteArray reglages(const std::function<void(FicheReglages &)> &changer)
{
    FicheReglages s = FicheReglages::decode(hostile::reglagesValides());
    changer(s);
    return s.encode();
}

// Damage made on raw bytes of valid settings, reaching values the typed fields may not produce;
// every index used must stay below the encoded size.
QByteArray reglagesBruts(const std::function<void(QByteArray &)> &changer)
{
    QByteArray o = hostile::reglagesValides();
    changer(o);
    return o;
}

// contient() matches substrings, so a box only has to include these words.
const QString kPasAssez = QStringLiteral("pas suffisamment de questions");
const QString kPasDeTheme = QStringLiteral("Veuillez d'abord créer un thème");

// The hostile files of one kind: "questions", "themes", "reglages",
// "conseils" or "medias".
std::vector<Cas> casHostiles(const QString &genre)
{
    std::vector<Cas> c;
    // Turns bytes into a gater that overwrites BASE.MVQ; o is captured by value, so each case
    // keeps its own bytes after casHostiles returns.
    const auto base = [](const QByteArray &o) {
        return [o](const Dossier &d) { d.ecrire(QStringLiteral("BASE.MVQ"), o); };
    };

    // A game needs 10 whole cards. n / T ignores a partial tail, so 10 * T - 1 gives 9 cards (no
    // game, "pas suffisamment") and 10 * T + 1 gives 10 cards plus a stray byte (a game).
    if (genre == u"questions") {
        // Question files of odd lengths: whole cards, then part of the next one.
        std::vector<qint64> longueurs = {0,    1,    2,          401,        802,         804,
                                         1605, 1607, 10 * T - 1, 10 * T + 1, 30 * T + 400};
        // In long mode the list becomes every length from 0 to 3 * T + 2 and the seven lengths
        // around 10 * T.
        if (robustesse::longue()) {
            longueurs.clear();
            for (qint64 n = 0; n <= 3 * T + 2; ++n)
                longueurs.push_back(n);
            for (qint64 n = 10 * T - 3; n <= 10 * T + 3; ++n)
                longueurs.push_back(n);
        }
        // first(n) needs n within these 31 cards, which bounds every length in the list to 31 * T.
        const QByteArray longues = hostile::cartesValides(31);
        for (qint64 n : longueurs)
            c.push_back({QStringLiteral("fichier de questions de %1 octets").arg(n),
                         base(longues.first(n)), n / T >= 10 ? 1 : 0,
                         n / T >= 10 ? QString() : kPasAssez});

        // Twelve cards of one repeated byte: more than 10 whole cards, so a game must still start
        // and end.
        c.push_back(
            {QStringLiteral("cartes pleines d'octets 0xFF"), base(remplir(12 * T, '\xFF')), 1});
        c.push_back(
            {QStringLiteral("cartes pleines d'octets nuls"), base(remplir(12 * T, '\0')), 1});
        // Theme bytes cycle through 9, 10, 100, 255, 0, 8, so four cards in six are above 8;
        // bilan() counts those as damaged, and the editor must keep them.
        c.push_back({QStringLiteral("thèmes au-delà de 8"),
                     base(cartesModifiees(30,
                                          [](int i, char *p) {
                                              const unsigned char t[] = {9, 10, 100, 255, 0, 8};
                                              p[FicheQuestion::OffNumTheme] = char(t[i % 6]);
                                          })),
                     1});
        // 9 + i * 20 for i from 0 to 11 gives 9, 29, ..., 229: every theme is above 8 and still
        // fits in one unsigned byte.
        c.push_back(
            {QStringLiteral("seulement des thèmes au-delà de 8"),
             base(cartesModifiees(
                 12, [](int i, char *p) { p[FicheQuestion::OffNumTheme] = char(9 + i * 20); })),
             1});
        // Media types cycle through ten values; odd cards name photo.jpg and even cards son.wav,
        // so every type meets an existing file.
        c.push_back({QStringLiteral("types de médias négatifs et inconnus"),
                     base(cartesModifiees(30,
                                          [](int i, char *p) {
                                              const std::int16_t m[] = {-32768, -1, 5,  6,  7,
                                                                        8,      9,  14, 99, 32767};
                                              le::writeI16(p + FicheQuestion::OffTypeMedia,
                                                           m[i % 10]);
                                              poserTexte(p, FicheQuestion::OffFichierMedia, 12,
                                                         i % 2 ? "photo.jpg" : "son.wav");
                                          })),
                     1});
        // Names cycle modulo 13 while types cycle modulo 8, so across 30 cards each name meets
        // several types. Names longer than 12 bytes are cut by poserTexte. verifierCommun then
        // checks that no played path leads outside prog.
        c.push_back(
            {QStringLiteral("noms de médias avec dossiers, « .. » et caractères de contrôle"),
             base(cartesModifiees(30,
                                  [](int i, char *p) {
                                      const char *noms[] = {"../voisin/t",
                                                            "/etc/passwd",
                                                            "..\\..\\x.jpg",
                                                            "..",
                                                            ".",
                                                            "BASE",
                                                            "photo.jpg/",
                                                            "a:b.jpg",
                                                            "\t\r\n\x01",
                                                            "\xFF\xFF\xFF\xFF\xFF\xFF",
                                                            "PHOTO.JPG",
                                                            "../BASE.MVQ",
                                                            "../options"};
                                      const std::int16_t m[] = {10, 11, 12, 13, 1, 2, 3, 4};
                                      le::writeI16(p + FicheQuestion::OffTypeMedia, m[i % 8]);
                                      poserTexte(p, FicheQuestion::OffFichierMedia, 12,
                                                 QByteArray(noms[i % 13]));
                                  })),
             1});
        // Three 16-bit words at OffBonneReponse are set from a row chosen by i % 4: all zero, all
        // -1, mixed values, and -1 around 0.
        c.push_back({QStringLiteral("bonnes réponses absentes, multiples ou mal codées"),
                     base(cartesModifiees(30,
                                          [](int i, char *p) {
                                              const std::int16_t f[4][3] = {
                                                  {0, 0, 0}, {-1, -1, -1}, {1, 5, -2}, {-1, 0, -1}};
                                              for (int k = 0; k < 3; ++k)
                                                  le::writeI16(p + FicheQuestion::OffBonneReponse +
                                                                   2 * k,
                                                               f[i % 4][k]);
                                          })),
                     1});
        // Every byte before OffBonneReponse becomes (k * 7 + i) % 32, a value from 0 to 31, and
        // then the byte at OffAuteur is zeroed.
        c.push_back({QStringLiteral("textes de caractères de contrôle"),
                     base(cartesModifiees(30,
                                          [](int i, char *p) {
                                              for (int k = 0; k < FicheQuestion::OffBonneReponse;
                                                   ++k)
                                                  p[k] = char((k * 7 + i) % 32);
                                              p[FicheQuestion::OffAuteur] = '\0';
                                          })),
                     1});
        // Each seed gives a reproducible stream, so a failing case can be replayed. The length 30
        // * T + graine * 100 varies the partial tail from case to case.
        for (unsigned graine = 1; graine <= robustesse::selon(3u, 100u); ++graine) {
            std::mt19937 gen(graine);
            QByteArray o(30 * T + qsizetype(graine * 100), '\0');
            for (char &b : o)
                b = char(gen());
            c.push_back({QStringLiteral("octets au hasard (graine %1)").arg(graine), base(o), 1});
        }
        // Long mode only.
        if (robustesse::longue())
            c.push_back({QStringLiteral("fichier de 40 000 cartes"),
                         base(hostile::cartesValides(40000)), 1});
        // With BASE.MVQ a directory, no game may start, the editor must say it cannot load, and no
        // card is expected. The card checks after the editor are skipped because no regular file
        // remains.
        c.push_back({QStringLiteral("BASE.MVQ est un dossier"),
                     [](const Dossier &d) {
                         QFile::remove(d.fichier(QStringLiteral("BASE.MVQ")));
                         QDir(d.prog()).mkdir(QStringLiteral("BASE.MVQ"));
                     },
                     0,
                     {},
                     QStringLiteral("Impossible de charger le fichier sélectionné!"),
                     false});
    }
    if (genre == u"themes") {
        // Theme names files.
        const auto themes = [](const QByteArray &o) {
            return [o](const Dossier &d) { d.ecrire(QStringLiteral("BASE.prm"), o); };
        };
        // The nine valid theme names, encoded as a full table.
        const QByteArray noms = hostile::nomsDesThemes();
        c.push_back(
            {QStringLiteral("fichier des thèmes vide"), themes({}), 1, {}, kPasDeTheme, false});
        c.push_back({QStringLiteral("fichier des thèmes d'un octet"),
                     themes("G"),
                     1,
                     {},
                     kPasDeTheme,
                     false});
        // The first 338 bytes of the valid table: the editor must report that no theme exists and
        // store no new card.
        c.push_back({QStringLiteral("fichier des thèmes trop court"),
                     themes(noms.first(338)),
                     1,
                     {},
                     kPasDeTheme,
                     false});
        // One byte too many must still load and allow a game.
        c.push_back({QStringLiteral("fichier des thèmes trop long"), themes(noms + "X"), 1});
        // Valid names padded to 4096 bytes with 0x81.
        c.push_back({QStringLiteral("fichier des thèmes de 4096 octets"),
                     themes(noms + remplir(4096 - noms.size(), '\x81')), 1});
        c.push_back({QStringLiteral("thèmes pleins d'octets 0xFF"),
                     themes(remplir(TableThemes::Taille, '\xFF')), 1});
        // An all-zero table counts as having no theme for the editor, unlike the all-0xFF table
        // above, which must play normally.
        c.push_back({QStringLiteral("thèmes pleins d'octets nuls"),
                     themes(remplir(TableThemes::Taille, '\0')),
                     1,
                     {},
                     kPasDeTheme,
                     false});
        {
            // From the valid table: slot 0 gets "&&", the placeholders "%1 %2" and control
            // characters, slot 3 is emptied, and slot 9 gets a name.
            TableThemes t = TableThemes::decode(noms);
            t.setNom(0, QStringLiteral("A && B %1 %2 \t\r\n"));
            t.setNom(3, QString());
            t.setNom(9, QStringLiteral("Thème 9"));
            c.push_back({QStringLiteral("noms de thèmes à trous, « & », « %1 » et contrôles"),
                         themes(t.encode()), 1});
            // Only slot 8 is named. The game must still run, but the editor must report that no
            // theme exists and add no card.
            TableThemes seul;
            seul.setNom(8, QStringLiteral("Huit seulement"));
            c.push_back({QStringLiteral("seul le thème 8 a un nom"),
                         themes(seul.encode()),
                         1,
                         {},
                         kPasDeTheme,
                         false});
        }
        c.push_back({QStringLiteral("BASE.prm est un dossier"),
                     [](const Dossier &d) {
                         QFile::remove(d.fichier(QStringLiteral("BASE.prm")));
                         QDir(d.prog()).mkdir(QStringLiteral("BASE.prm"));
                     },
                     1,
                     {},
                     kPasDeTheme,
                     false});
    }
    if (genre == u"reglages") {
        // Reglages files.
        const auto options = [](const QByteArray &o) {
            return [o](const Dossier &d) { d.ecrire(QStringLiteral("options.prm"), o); };
        };
        // Valid settings, used as the base for the cut and padded variants.
        const QByteArray r = hostile::reglagesValides();
        c.push_back({QStringLiteral("réglages vides"), options({}), 1});
        c.push_back({QStringLiteral("réglages d'un octet"), options("\xFF"), 1});
        // The valid settings minus their tail, ending after 179 bytes.
        c.push_back({QStringLiteral("réglages trop courts"), options(r.first(179)), 1});
        c.push_back({QStringLiteral("réglages trop longs"), options(r + "XYZ"), 1});
        c.push_back(
            {QStringLiteral("réglages de 4096 octets"), options(r + remplir(3916, '\xFF')), 1});
        // No lancee is given, so -1: either outcome passes, as long as an explanation is shown
        // when no game starts.
        c.push_back({QStringLiteral("réglages pleins d'octets 0xFF"),
                     options(remplir(FicheReglages::Taille, '\xFF'))});
        c.push_back({QStringLiteral("mode de délai inconnu"),
                     options(reglages([](FicheReglages &s) { s.ModeDelai = 7; })), 1});
        // Delay mode 1 with each delay: zero, -1, both 16-bit extremes and 1. Each must still give
        // a game that ends within the step limit of hostile::jeu.
        for (std::int16_t delai : {std::int16_t(0), std::int16_t(-1), std::int16_t(-32768),
                                   std::int16_t(1), std::int16_t(32767)})
            c.push_back({QStringLiteral("délai de réponse %1").arg(delai),
                         options(reglages([delai](FicheReglages &s) {
                             s.ModeDelai = 1;
                             s.DelaiRep = delai;
                         })),
                         1});
        // Raw edits: the six bytes from 83 become 250 down to 245, and bytes 23 to 82 become k %
        // 32.
        c.push_back({QStringLiteral("meilleurs scores au-delà de 100 % et noms de contrôle"),
                     options(reglagesBruts([](QByteArray &o) {
                         for (int k = 0; k < 6; ++k)
                             o[83 + k] = char(250 - k);
                         for (int k = 23; k < 83; ++k)
                             o[k] = char(k % 32);
                     })),
                     1});
        // Each name is written into the 12-byte field at offset 167. The "/tmp/H.MVQ" name is the
        // reason the test checks /tmp/H.MVQ once all cases have run.
        for (const char *defaut : {"../HORS.MVQ", "/tmp/H.MVQ", "..", "NOUVEAU.MVQ", "prog",
                                   "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF.mvq", "base.mvq"})
            c.push_back(
                {QStringLiteral("fichier par défaut « %1 »").arg(QString::fromLatin1(defaut)),
                 options(reglagesBruts([defaut](QByteArray &o) {
                     poserTexte(o.data(), 167, 12, QByteArray(defaut));
                 }))});
        // Bytes 89 to 164 become 0 on multiples of 3 and k % 32 elsewhere; then four single bytes
        // get small values.
        c.push_back({QStringLiteral("mot de passe, message et drapeaux de contrôle"),
                     options(reglagesBruts([](QByteArray &o) {
                         for (int k = 89; k < 165; ++k)
                             o[k] = char(k % 3 == 0 ? 0 : k % 32);
                         o[18] = 5;
                         o[20] = 7;
                         o[97] = 3;
                         o[179] = 9;
                     })),
                     1});
        // With options.prm a directory, a game may or may not start, but a box from the game must
        // mention "options".
        c.push_back({QStringLiteral("options.prm est un dossier"),
                     [](const Dossier &d) {
                         QFile::remove(d.fichier(QStringLiteral("options.prm")));
                         QDir(d.prog()).mkdir(QStringLiteral("options.prm"));
                     },
                     -1, QStringLiteral("options")});
    }
    if (genre == u"conseils") {
        // Tips files.
        const auto conseils = [](const QByteArray &o) {
            return [o](const Dossier &d) { d.ecrire(QStringLiteral("conseils.txt"), o); };
        };
        // Removes the tips file that poserBase laid.
        c.push_back(
            {QStringLiteral("conseils absents"),
             [](const Dossier &d) { QFile::remove(d.fichier(QStringLiteral("conseils.txt"))); },
             1});
        c.push_back({QStringLiteral("conseils vides"), conseils({}), 1});
        // Only line breaks, in CRLF, LF and lone-CR forms.
        c.push_back({QStringLiteral("conseils de lignes vides"), conseils("\r\n\r\n\n\r"), 1});
        c.push_back({QStringLiteral("conseil d'une ligne de 200 000 caractères"),
                     conseils(remplir(200000, 'a')), 1});
        {
            // All 256 byte values in order, repeated twice.
            QByteArray tout;
            for (int b = 0; b < 256; ++b)
                tout += char(b);
            c.push_back({QStringLiteral("conseils de tous les octets"), conseils(tout + tout), 1});
        }
        c.push_back({QStringLiteral("conseils.txt est un dossier"),
                     [](const Dossier &d) {
                         QFile::remove(d.fichier(QStringLiteral("conseils.txt")));
                         QDir(d.prog()).mkdir(QStringLiteral("conseils.txt"));
                     },
                     1});
    }
    if (genre == u"medias") {
        // Media and scratch places that are not what they should be.
        c.push_back({QStringLiteral("image abîmée"),
                     [](const Dossier &d) {
                         // 500 bytes of 0xD8 replace the JPEG laid by poserBase. All 30 cards
                         // point at photo.jpg with types 10 to 13, and the editor must say it
                         // cannot find the file.
                         d.ecrire(QStringLiteral("BASE/photo.jpg"), remplir(500, '\xD8'));
                         d.ecrire(
                             QStringLiteral("BASE.MVQ"), cartesModifiees(30, [](int i, char *p) {
                                 le::writeI16(p + FicheQuestion::OffTypeMedia,
                                              std::int16_t(10 + i % 4));
                                 poserTexte(p, FicheQuestion::OffFichierMedia, 12, "photo.jpg");
                             }));
                     },
                     1,
                     {},
                     QStringLiteral("Impossible de trouver le fichier")});
        // The BASE media folder is replaced by a plain file of that name.
        c.push_back({QStringLiteral("le dossier des médias est un fichier"),
                     [](const Dossier &d) {
                         QDir(d.fichier(QStringLiteral("BASE"))).removeRecursively();
                         d.ecrire(QStringLiteral("BASE"), "pas un dossier");
                     },
                     1});
        // A leftover BASE.TMP directory must block the game with a box that says so.
        c.push_back({QStringLiteral("un ancien BASE.TMP qui est un dossier"),
                     [](const Dossier &d) { QDir(d.prog()).mkpath(QStringLiteral("BASE.TMP/x")); },
                     0, QStringLiteral("La partie ne peut pas démarrer")});
        // A lower-case base.tmp with junk content must not stop a game.
        c.push_back({QStringLiteral("un ancien base.tmp de 5 octets"),
                     [](const Dossier &d) { d.ecrire(QStringLiteral("base.tmp"), "vieux!"); }, 1});
    }
    return c;
}

// The records of a file that no store may lose: damaged ones (theme above
// 8) and a trailing partial record.
struct Bilan {
    qint64 taille = 0;
    int endommagees = 0;
    QByteArray reste;
};

// The theme byte is read as unsigned, so 0xFF counts as 255 and is damaged. For example, 2 * T + 5
// bytes scans two cards and keeps 5 bytes in reste; with a size that is a multiple of T, reste is
// empty.
Bilan bilan(const QByteArray &o)
{
    Bilan b;
    b.taille = o.size();
    for (qint64 n = 0; n + T <= o.size(); n += T)
        b.endommagees += static_cast<unsigned char>(o[n + FicheQuestion::OffNumTheme]) > 8;
    b.reste = o.right(o.size() % T);
    return b;
}

// What changed between two views of the files outside the program directory.
QStringList changements(const std::map<QString, qint64> &avant,
                        const std::map<QString, qint64> &apres)
{
    // Lists paths that are new or whose size changed, then removed paths with a tag. A directory's
    // size is -1, so a directory turning into a file is caught.
    QStringList out;
    for (const auto &[nom, taille] : apres)
        if (!avant.count(nom) || avant.at(nom) != taille)
            out << nom;
    for (const auto &[nom, taille] : avant)
        if (!apres.count(nom))
            out << nom + QStringLiteral(" (removed)");
    return out;
}

// Three checks shared by the game and the editor: nothing outside prog changed since avant, every
// played or shown path lies under prog, and no box is blank.
void verifierCommun(const Dossier &d, const Issue &issue, const std::map<QString, qint64> &avant,
                    const std::string &ou)
{
    const QStringList dehors = changements(avant, d.dehors());
    EXPECT_TRUE(dehors.isEmpty()) << ou << ": files changed outside the program directory: "
                                  << dehors.join(", ").toStdString();
    // canonicalPath resolves symbolic links, so a path reported through the linked form of the
    // temporary directory still counts as inside. The trailing '/' keeps a sibling such as "prog2"
    // from matching.
    const QString prog = QDir(d.prog()).canonicalPath();
    for (const QString &c : issue.chemins) {
        // A relative path is made absolute against the current directory before the comparison.
        const QString propre = QFileInfo(c).absoluteFilePath();
        EXPECT_TRUE(QDir::cleanPath(propre).startsWith(QDir::cleanPath(d.prog()) + u'/') ||
                    QDir::cleanPath(propre).startsWith(prog + u'/'))
            << ou << ": a file taken from outside the program directory: " << c.toStdString();
    }
    // A box holding only whitespace counts as empty.
    for (const QString &m : issue.messages)
        EXPECT_FALSE(m.trimmed().isEmpty()) << ou << ": an empty message box";
}

bool contient(const QStringList &messages, const QString &texte)
{
    for (const QString &m : messages)
        if (m.contains(texte))
            return true;
    return false;
}

class FichiersHostiles : public ::testing::TestWithParam<const char *>
{
};

TEST_P(FichiersHostiles, LesProgrammesTiennentEtLeDisent)
{
    const std::vector<Cas> tous = casHostiles(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(tous.empty());
    // Records whether /tmp/H.MVQ existed before the cases ran, so only a file created by a case
    // fails the check, and a file already there is never removed.
    const bool horsTmp = QFile::exists(QStringLiteral("/tmp/H.MVQ"));
    int essayes = 0;
    qint64 plusLent = 0;
    QString casLePlusLent;
    for (const Cas &cas : tous) {
        QElapsedTimer chrono;
        chrono.start();
        SCOPED_TRACE(cas.nom.toStdString());
        const std::string ou = cas.nom.toStdString();
        // A fresh temporary tree for each case, so no damage carries over into the next one.
        Dossier d;
        d.poserBase();
        cas.gater(d);
        // Snapshot taken after the gater, so the case's own writes are not blamed on the programs.
        const auto avant = d.dehors();

        const Issue jeu = hostile::jeu(d);
        verifierCommun(d, jeu, avant, ou + " (game)");
        if (cas.lancee == 1) {
            EXPECT_TRUE(jeu.lancee) << ou << ": " << jeu.messages.join(" | ").toStdString();
            EXPECT_TRUE(jeu.finie) << ou;
        } else if (cas.lancee == 0) {
            EXPECT_FALSE(jeu.lancee) << ou;
        }
        // Whatever the case expects: a game that started must end and return to the menu, and no
        // game at all must come with a box.
        if (jeu.lancee) {
            EXPECT_TRUE(jeu.finie) << ou << ": the game did not end or the menu did not come back";
        } else {
            EXPECT_FALSE(jeu.messages.isEmpty()) << ou << ": no game and no word why";
        }
        if (!cas.messageJeu.isEmpty()) {
            EXPECT_TRUE(contient(jeu.messages, cas.messageJeu))
                << ou << ": no box saying « " << cas.messageJeu.toStdString()
                << " » among: " << jeu.messages.join(" | ").toStdString();
        }

        // Baseline taken between the game and the editor, so changes made by the game are already
        // in b0. lire gives empty bytes when BASE.MVQ cannot be opened.
        const QByteArray questions = d.lire(QStringLiteral("BASE.MVQ"));
        const Bilan b0 = bilan(questions);
        // A new snapshot, so outside changes made by the game are not counted again for the
        // editor.
        const auto avantEditeur = d.dehors();
        const Issue edit = hostile::editeur(d);
        verifierCommun(d, edit, avantEditeur, ou + " (editor)");
        if (!cas.messageEditeur.isEmpty()) {
            EXPECT_TRUE(contient(edit.messages, cas.messageEditeur))
                << ou << ": no box saying « " << cas.messageEditeur.toStdString()
                << " » among: " << edit.messages.join(" | ").toStdString();
        }
        // Only a regular file is checked; a directory or a missing file skips the card checks.
        if (QFileInfo(d.fichier(QStringLiteral("BASE.MVQ"))).isFile()) {
            const Bilan b1 = bilan(d.lire(QStringLiteral("BASE.MVQ")));
            // Card 2 goes when there are two cards or more; one is added.
            const bool deux = b0.taille >= 2 * T;
            // Byte T + OffNumTheme is card 2's theme byte in the file before editing.
            const bool deuxiemeEndommagee =
                deux && static_cast<unsigned char>(questions[T + FicheQuestion::OffNumTheme]) > 8;
            EXPECT_EQ(edit.supprimee, deux) << ou << ": card 2 not deleted";
            // For example, 12 * T before, with a card added and card 2 deleted, gives 12 * T + T -
            // T = 12 * T after.
            EXPECT_EQ(b1.taille, b0.taille + (cas.carteAjoutee ? T : 0) - (deux ? T : 0))
                << ou << ": cards lost or added by the editor";
            // Deleting card 2 may remove one damaged card only if card 2 itself was damaged; any
            // other drop means damaged cards were lost.
            EXPECT_EQ(b1.endommagees, b0.endommagees - (deuxiemeEndommagee ? 1 : 0))
                << ou << ": damaged cards lost";
            EXPECT_EQ(b1.reste, b0.reste) << ou << ": the partial last card changed";
        }
        ++essayes;
        // Keeps the slowest case and its name for the summary.
        if (chrono.elapsed() > plusLent) {
            plusLent = chrono.elapsed();
            casLePlusLent = cas.nom;
        }
        // Per-case timing is reported only when MALVIDO_DETAIL is set.
        if (qEnvironmentVariableIsSet("MALVIDO_DETAIL"))
            robustesse::rapport(cas.nom + QStringLiteral(" : %1 ms").arg(chrono.elapsed()));
    }
    EXPECT_EQ(QFile::exists(QStringLiteral("/tmp/H.MVQ")), horsTmp)
        << "a settings file made the game create /tmp/H.MVQ";
    // Removes the strays only when they were absent before the run.
    if (!horsTmp) {
        QFile::remove(QStringLiteral("/tmp/H.MVQ"));
        QFile::remove(QStringLiteral("/tmp/H.prm"));
    }
    robustesse::rapport(
        QStringLiteral("fichiers hostiles (%3) : %1 fichiers essayés, chacun ouvert par "
                       "le menu du jeu, une partie et l'éditeur (le plus long : "
                       "%2 ms, ")
            .arg(essayes)
            .arg(plusLent)
            .arg(QString::fromLatin1(GetParam())) +
        casLePlusLent + u')');
}

// One test run per genre, named after the genre string.
INSTANTIATE_TEST_SUITE_P(Genres, FichiersHostiles,
                         ::testing::Values("questions", "themes", "reglages", "conseils", "medias"),
                         [](const auto &info) { return std::string(info.param); });

} // namespace
