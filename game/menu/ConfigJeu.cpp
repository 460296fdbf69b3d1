// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConfigJeu.h"

#include "Fichiers.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace configJeu
{

namespace
{

// The path of NomFichier in the program directory, as fichiers::chercher resolves it there.
QString chemin(const QString &dossier)
{
    return fichiers::chercher(dossier, QString::fromLatin1(NomFichier));
}

// Only a regular file is read: anything else stands for "no file".
bool lisible(const QString &fichier)
{
    // canonicalFilePath follows links, so a link to a regular file counts as readable and a link
    // to a folder or device does not. A dangling link has an empty canonical path and gives false.
    const QFileInfo info(fichier);
    return info.exists() && QFileInfo(info.canonicalFilePath()).isFile();
}

// Each call opens and parses the file anew, so a value just written is seen by the next read. A
// missing file or key gives `parDefaut`.
QString valeur(const QString &dossier, const char *cle, const QString &parDefaut)
{
    const QString fichier = chemin(dossier);
    if (!lisible(fichier))
        return parDefaut;
    QSettings ini(fichier, QSettings::IniFormat);
    return ini.value(QString::fromLatin1(cle), parDefaut).toString();
}

} // namespace

// A missing key gives the default password, but a key present with an empty value yields an empty
// string, which switches the master password off.
QString motDePasseMaitre(const QString &dossierProgramme)
{
    return valeur(dossierProgramme, CleMotDePasseMaitre,
                  QString::fromLatin1(MotDePasseMaitreParDefaut))
        .trimmed();
}

QString adresseSite(const QString &dossierProgramme)
{
    return valeur(dossierProgramme, CleAdresseSite, {}).trimmed();
}

bool lireInterrupteur(const QString &dossierProgramme, const char *cle, bool parDefaut)
{
    // A true default becomes "1" for a missing key and so passes the test below, while a false
    // default becomes empty. For example "TRUE" is lowered to "true" and is on, while "yes" or "2"
    // is off.
    const QString v = valeur(dossierProgramme, cle, parDefaut ? QStringLiteral("1") : QString())
                          .trimmed()
                          .toLower();
    return v == u"1" || v == u"true";
}

namespace
{

// Writes through `ecrire`, keeping every other key of the file.
template <class F> bool ecrireFichier(const QString &dossierProgramme, QString *erreur, F ecrire)
{
    const QString fichier = chemin(dossierProgramme);
    const QFileInfo info(fichier);
    // An existing non-regular path is refused before QSettings touches it. A missing file is
    // allowed and is created by the write.
    if (info.exists() && !QFileInfo(info.canonicalFilePath()).isFile()) {
        if (erreur)
            *erreur = QStringLiteral("%1 n'est pas un fichier ordinaire").arg(info.fileName());
        return false;
    }
    // QSettings loads the existing keys first, so setValue changes only the keys `ecrire` touches.
    // sync then writes the file and sets status().
    QSettings ini(fichier, QSettings::IniFormat);
    ecrire(ini);
    ini.sync();
    switch (ini.status()) {
    case QSettings::NoError: return true;
    case QSettings::AccessError:
        if (erreur)
            *erreur = QStringLiteral("le fichier %1 ne peut pas être écrit dans le dossier %2")
                          .arg(info.fileName(), QDir::toNativeSeparators(dossierProgramme));
        return false;
    case QSettings::FormatError:
        if (erreur)
            *erreur = QStringLiteral("le fichier %1 est illisible").arg(info.fileName());
        return false;
    }
    // Reached only for a status value not listed above.
    return false;
}

} // namespace

bool ecrireInterrupteur(const QString &dossierProgramme, const char *cle, bool valeur,
                        QString *erreur)
{
    return ecrireFichier(dossierProgramme, erreur, [&](QSettings &ini) {
        // Stored as 1 or 0, which lireInterrupteur reads back as on or off.
        ini.setValue(QString::fromLatin1(cle), valeur ? 1 : 0);
    });
}

ChoixManettes lireManettes(const QString &dossierProgramme)
{
    ChoixManettes c;
    const QString fichier = chemin(dossierProgramme);
    if (!lisible(fichier))
        return c;
    // Each "boutons" line is split at its last space: "045e:028e@usb-x 304,305,307,315" gives the
    // identity "045e:028e@usb-x" and the codes "304,305,307,315". A line with no space, or one
    // starting with a space, is skipped.
    QSettings ini(fichier, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("manettes"));
    for (int p = 0; p < 3; ++p)
        c.joueurs[size_t(p)] = ini.value(QStringLiteral("joueur%1").arg(p + 1)).toString();
    // A device identity may hold '/' (its USB path): kept in values only.
    for (const QString &ligne : ini.value(QStringLiteral("boutons")).toStringList())
        if (const int espace = ligne.lastIndexOf(u' '); espace > 0)
            c.boutons.insert(ligne.left(espace), ligne.mid(espace + 1));
    // Missing keys leave empty strings and an empty list in the result.
    c.connus = ini.value(QStringLiteral("connus")).toStringList();
    return c;
}

bool ecrireManettes(const QString &dossierProgramme, const ChoixManettes &choix, QString *erreur)
{
    return ecrireFichier(dossierProgramme, erreur, [&](QSettings &ini) {
        ini.beginGroup(QStringLiteral("manettes"));
        for (int p = 0; p < 3; ++p)
            ini.setValue(QStringLiteral("joueur%1").arg(p + 1), choix.joueurs[size_t(p)]);
        QStringList boutons;
        for (auto it = choix.boutons.cbegin(); it != choix.boutons.cend(); ++it)
            boutons.append(it.key() + u' ' + it.value());
        // Sorting makes the written list independent of QHash's iteration order, so unchanged
        // choices write the same file.
        boutons.sort();
        ini.setValue(QStringLiteral("boutons"), boutons);
        ini.setValue(QStringLiteral("connus"), choix.connus);
        ini.endGroup();
    });
}

Telephones telephones(const QString &dossierProgramme)
{
    Telephones t;
    t.actifs = lireInterrupteur(dossierProgramme, CleTelephones, false);
    t.reponses = lireInterrupteur(dossierProgramme, CleReponsesTelephones, true);
    bool ok = false;
    const int port = valeur(dossierProgramme, ClePortTelephones, {}).trimmed().toInt(&ok);
    // A port outside 1024..65000 or unparsable text keeps the default 8765. For example "80" gives
    // 8765.
    if (ok && port >= 1024 && port <= 65000)
        t.port = port;
    return t;
}

bool ecrireTelephones(const QString &dossierProgramme, const Telephones &t, QString *erreur)
{
    // When nothing differs from what the file gives, including its defaults, nothing is written.
    // So an unwritable folder fails only when something actually changes.
    if (t == telephones(dossierProgramme))
        return true;
    return ecrireFichier(dossierProgramme, erreur, [&](QSettings &ini) {
        ini.setValue(QString::fromLatin1(CleTelephones), t.actifs ? 1 : 0);
        ini.setValue(QString::fromLatin1(ClePortTelephones), t.port);
        ini.setValue(QString::fromLatin1(CleReponsesTelephones), t.reponses ? 1 : 0);
    });
}

int tempsReponse(const QString &dossierProgramme)
{
    bool ok = false;
    const int v = valeur(dossierProgramme, CleTempsReponse, {}).trimmed().toInt(&ok);
    // Only 0 or one of TempsReponseChoix is accepted. "10" or unparsable text falls back to 8.
    if (ok && (v == 0 || std::find(TempsReponseChoix.begin(), TempsReponseChoix.end(), v) !=
                             TempsReponseChoix.end()))
        return v;
    return TempsReponseParDefaut;
}

bool ecrireTempsReponse(const QString &dossierProgramme, int secondes, QString *erreur)
{
    return ecrireFichier(dossierProgramme, erreur, [&](QSettings &ini) {
        // The value is written as given, and tempsReponse maps an unlisted one back to the default
        // on reading.
        ini.setValue(QString::fromLatin1(CleTempsReponse), secondes);
    });
}

int vitesseEcriture(const QString &dossierProgramme)
{
    // The text is lowered before matching, so "Rapide" gives index 2. An unknown or missing name
    // gives 3.
    const QString v = valeur(dossierProgramme, CleVitesseEcriture, {}).trimmed().toLower();
    for (size_t i = 0; i < VitessesEcriture.size(); ++i)
        if (v == QLatin1String(VitessesEcriture[i]))
            return int(i);
    return 3; // normale
}

bool ecrireVitesseEcriture(const QString &dossierProgramme, int vitesse, QString *erreur)
{
    // An out-of-range index is clamped: 7 writes "lente" and -1 writes "delai".
    const int i = std::clamp(vitesse, 0, int(VitessesEcriture.size()) - 1);
    return ecrireFichier(dossierProgramme, erreur, [&](QSettings &ini) {
        ini.setValue(QString::fromLatin1(CleVitesseEcriture),
                     QString::fromLatin1(VitessesEcriture[size_t(i)]));
    });
}

DernierePartie dernierePartie(const QString &dossierProgramme)
{
    DernierePartie d;
    const QString fichier = chemin(dossierProgramme);
    if (!lisible(fichier))
        return d;
    QSettings ini(fichier, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("dernierePartie"));
    // Without the "joueurs" key the whole group counts as unknown, even if the other keys are
    // present.
    if (!ini.contains(QStringLiteral("joueurs")))
        return d;
    d.connue = true;
    // Out-of-range values are clamped on reading: 5 players give 3, 200 questions give 100, and
    // names are trimmed and cut to 10 characters. A missing questions key gives 50 and a missing
    // themes key gives -2.
    d.nbJoueurs = std::clamp(ini.value(QStringLiteral("joueurs")).toInt(), 1, 3);
    for (int i = 0; i < 3; ++i)
        d.noms[size_t(i)] =
            ini.value(QStringLiteral("nom%1").arg(i + 1)).toString().trimmed().left(10);
    d.nbQuestions = std::clamp(ini.value(QStringLiteral("questions"), 50).toInt(), 10, 100);
    d.themes = std::clamp(ini.value(QStringLiteral("themes"), -2).toInt(), -2, 8);
    return d;
}

bool ecrireDernierePartie(const QString &dossierProgramme, const DernierePartie &d, QString *erreur)
{
    // Values are written unclamped, and dernierePartie clamps them when reading them back.
    return ecrireFichier(dossierProgramme, erreur, [&](QSettings &ini) {
        ini.beginGroup(QStringLiteral("dernierePartie"));
        ini.setValue(QStringLiteral("joueurs"), d.nbJoueurs);
        ini.setValue(QStringLiteral("questions"), d.nbQuestions);
        ini.setValue(QStringLiteral("themes"), d.themes);
        for (int i = 0; i < 3; ++i)
            ini.setValue(QStringLiteral("nom%1").arg(i + 1), d.noms[size_t(i)]);
        ini.endGroup();
    });
}

} // namespace configJeu
