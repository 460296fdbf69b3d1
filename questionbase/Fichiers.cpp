// SPDX-License-Identifier: GPL-3.0-or-later
#include "Fichiers.h"

#include "DurableFile.h"
#include "RaisonErreur.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace fichiers
{

namespace
{

QString tampon(const QString &dossier)
{
    // Returns the folder's stamp text, trimmed; a missing or unreadable stamp gives an empty
    // string.
    QFile f(QDir(dossier).filePath(QString::fromLatin1(nomTamponLivraison)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

bool memeDossier(const QString &a, const QString &b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    // A path that does not exist has an empty canonical path, and the emptiness check keeps two
    // missing folders from counting as the same.
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Copies what `source` holds and `cible` lacks, folder by folder.
bool copierManquants(const QString &source, const QString &cible, const QString &relatif,
                     Remplissage &r)
{
    const QDir src(source);
    const QFileInfoList entrees =
        src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                          QDir::Name | QDir::DirsFirst);
    for (const QFileInfo &e : entrees) {
        // The delivery stamp at the top level is not copied here; preparerDossierUtilisateur
        // writes the user's own stamp last.
        if (relatif.isEmpty() && e.fileName() == QLatin1String(nomTamponLivraison))
            continue;
        const QString nomRelatif = relatif.isEmpty() ? e.fileName() : relatif + u'/' + e.fileName();
        // The target name is looked up whatever its case, so a delivered BASE.MVQ is not copied
        // again beside a user's base.mvq.
        const QString present = chercher(cible, e.fileName());
        if (e.isDir()) {
            // A folder missing from the target is created before recursing into it; if mkpath
            // fails, the whole fill stops with an error.
            if (!QFileInfo(present).isDir() && !QDir().mkpath(present)) {
                r.erreur = QStringLiteral("Impossible de créer le dossier %1.").arg(present);
                return false;
            }
            if (!copierManquants(e.filePath(), present, nomRelatif, r))
                return false;
            continue;
        }
        // Anything already present at the target, file or folder, is left as it is, so a user's
        // file is never overwritten.
        if (QFileInfo::exists(present))
            continue;
        QFile depuis(e.filePath());
        if (!depuis.open(QIODevice::ReadOnly)) {
            r.erreur = QStringLiteral("Impossible de copier %1 vers %2 : %3")
                           .arg(e.filePath(), present, erreurs::raisonFichier(depuis));
            return false;
        }
        QString erreur;
        bool existait = false;
        const bool copie = durable::creer(
            present,
            [&](QIODevice &vers) {
                // Copies in 64 KiB blocks; a read of 0 marks the end of the file and reports
                // success, while a negative read or a short write reports failure.
                char tampon[65536];
                for (;;) {
                    const qint64 n = depuis.read(tampon, sizeof tampon);
                    if (n <= 0)
                        return n == 0;
                    if (vers.write(tampon, n) != n)
                        return false;
                }
            },
            &erreur, &existait, false);
        if (!copie) {
            // Another start of the program may have copied it meanwhile.
            if (existait)
                continue;
            r.erreur = QStringLiteral("Impossible de copier %1 vers %2 : %3")
                           .arg(e.filePath(), present, erreur);
            return false;
        }
        // The delivered file's permissions, but copies of read-only
        // delivered files must stay the user's to change.
        QFile::setPermissions(present, QFile::permissions(e.filePath()) | QFile::ReadOwner |
                                           QFile::WriteOwner);
        // Paths are recorded relative to the user's folder, for example Quiz/photo.jpg for a file
        // inside the delivered Quiz folder.
        r.copies << nomRelatif;
    }
    return true;
}

} // namespace

QStringList donneesInstallees(const QString &dossierExecutable)
{
    const QDir exe(dossierExecutable);
    return {QDir::cleanPath(exe.filePath(QStringLiteral("../share/malvido"))),
            QDir::cleanPath(exe.filePath(QStringLiteral("../../share/malvido")))};
}

ChoixDossier choisirDossierProgramme(const QString &dossierExecutable,
                                     const QStringList &donneesCandidates,
                                     const QString &dossierUtilisateur)
{
    for (const QString &d : donneesCandidates) {
        // A candidate that is the executable's own folder is skipped, so a build folder is never
        // taken for installed data.
        if (!QFileInfo(d).isDir() || memeDossier(d, dossierExecutable))
            continue;
        // No home, or a copy installed into the user's own data folder
        // (prefix ~/.local): the data are the program directory.
        if (dossierUtilisateur.isEmpty() || memeDossier(d, dossierUtilisateur))
            return {d, {}};
        // The user's folder becomes the program directory and the candidate becomes its source to
        // fill from.
        return {QDir::cleanPath(dossierUtilisateur), d};
    }
    // No candidate qualified, so the executable's folder holds the data and is used in place, with
    // nothing to fill.
    return {dossierExecutable, {}};
}

Remplissage preparerDossierUtilisateur(const QString &donnees, const QString &dossierUtilisateur)
{
    Remplissage r;
    const QString livraison = tampon(donnees);
    const QString fichierTampon =
        QDir(dossierUtilisateur).filePath(QString::fromLatin1(nomTamponLivraison));
    // The existence check stops a missing user stamp from matching a delivery whose stamp is also
    // unreadable, since tampon returns the same empty text for both.
    if (QFileInfo::exists(fichierTampon) && tampon(dossierUtilisateur) == livraison)
        return r;
    if (!QDir().mkpath(dossierUtilisateur)) {
        r.ok = false;
        r.erreur = QStringLiteral("Impossible de créer le dossier %1.").arg(dossierUtilisateur);
        return r;
    }
    // copierManquants sets r.erreur itself, so only ok is cleared here.
    if (!copierManquants(donnees, dossierUtilisateur, {}, r)) {
        r.ok = false;
        return r;
    }
    // The copies reach the disk before the stamp that says they are there.
    durable::synchroniserSupport(dossierUtilisateur);
    QString erreur;
    // If this write fails, the copies already made stay, and the next start copies only what is
    // still missing.
    if (!durable::reecrire(fichierTampon, QByteArray(livraison.toUtf8() + '\n'), &erreur)) {
        r.ok = false;
        r.erreur = QStringLiteral("Impossible d'écrire %1 : %2").arg(fichierTampon, erreur);
    }
    return r;
}

QString dossierProgramme()
{
    // The static lambda runs on the first call only; later calls return the same folder, so the
    // fill and its warning happen at most once per run.
    static const QString dossier = [] {
        const QString exe = QCoreApplication::applicationDirPath();
        const QString maison =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        // An empty writable location stands for no home and is passed as an empty user folder, so
        // an installed copy runs from its data.
        const ChoixDossier choix = choisirDossierProgramme(
            exe, donneesInstallees(exe),
            maison.isEmpty() ? QString() : QDir(maison).filePath(QStringLiteral("malvido")));
        // Empty donnees means the chosen folder is used as it is, with nothing to fill.
        if (choix.donnees.isEmpty())
            return choix.dossier;
        const Remplissage r = preparerDossierUtilisateur(choix.donnees, choix.dossier);
        if (!r.ok)
            qWarning("%s", qUtf8Printable(r.erreur));
        // Without a folder of his own the user still plays, from the data.
        return QFileInfo(choix.dossier).isDir() ? choix.dossier : choix.donnees;
    }();
    return dossier;
}

QString cheminProgramme(const QString &dossierExecutable, const QString &nom)
{
    const QDir exe(dossierExecutable);
    const QString voisin = exe.filePath(nom);
    // The neighbour is tried first, then the libexec path; when neither exists, the neighbour path
    // is returned anyway.
    if (QFileInfo::exists(voisin))
        return voisin;
    const QString annexe =
        QDir::cleanPath(exe.filePath(QStringLiteral("../libexec/malvido/") + nom));
    if (QFileInfo::exists(annexe))
        return annexe;
    return voisin;
}

QString cheminProgramme(const QString &nom)
{
    return cheminProgramme(QCoreApplication::applicationDirPath(), nom);
}

QString chercher(const QString &dossier, const QString &nom)
{
    const QString direct = QDir(dossier).filePath(nom);
    // An empty name returns the folder path itself, and an exact match on disk skips the directory
    // listing.
    if (nom.isEmpty() || QFileInfo::exists(direct))
        return direct;
    const QStringList entrees =
        QDir(dossier).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    // The first entry that equals nom, ignoring case, in listing order is returned.
    for (const QString &e : entrees)
        if (e.compare(nom, Qt::CaseInsensitive) == 0)
            return QDir(dossier).filePath(e);
    return direct;
}

QString nomBase(const QString &fichierQuestions)
{
    const QString t = fichierQuestions.trimmed();
    // Drops the last four characters, whatever they are: " quiz.mvq " gives "quiz", and a name of
    // four characters or fewer gives an empty base.
    return t.left(qMax<qsizetype>(0, t.size() - 4)).trimmed();
}

QString nomFichierThemes(const QString &fichierQuestions)
{
    return nomBase(fichierQuestions) + QStringLiteral(".prm");
}

QString cheminQuestions(const QString &dossierProg, const QString &fichierQuestions)
{
    return chercher(dossierProg, fichierQuestions.trimmed());
}

QString cheminImport(const QString &dossierProg, const QString &fichierQuestions)
{
    return chercher(chercher(dossierProg, QStringLiteral("Import")), fichierQuestions.trimmed());
}

QString cheminThemes(const QString &dossierProg, const QString &fichierQuestions)
{
    return chercher(dossierProg, nomFichierThemes(fichierQuestions));
}

int enleverBrouillons(const QString &dossierProg)
{
    return durable::nettoyerDossier(dossierProg) +
           durable::nettoyerDossier(chercher(dossierProg, QStringLiteral("Import")));
}

QString dossierMedia(const QString &dossierProg, const QString &fichierQuestions)
{
    return chercher(dossierProg, nomBase(fichierQuestions));
}

QString cheminMedia(const QString &dossierProg, const QString &fichierQuestions,
                    const QString &fichierMedia)
{
    const QString nom = fichierMedia.trimmed();
    if (!estNomSimple(nom))
        return {};
    return chercher(dossierMedia(dossierProg, fichierQuestions), nom);
}

bool estNomSimple(const QString &nom)
{
    // Any ".." inside the name is refused, not only a whole name of "..", so "a..b" fails too.
    if (nom.isEmpty() || nom == u"." || nom == u".." || nom.contains(u".."))
        return false;
    // Slashes, backslashes, colons and control codes below 0x20 or equal to 0x7F are refused:
    // "img:1.png" fails, while "img 1.png" passes.
    for (const QChar c : nom)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

QString messageNomRefuse(const QString &nom)
{
    return QStringLiteral("Le nom « %1 » n'est pas un simple nom de fichier : il ne doit "
                          "contenir ni dossier (/ ou \\), ni « .. », ni caractère de contrôle.")
        .arg(nom);
}

NouveauNom verifierNouveauNom(const QString &dossierProg, const QString &tape,
                              const QStringList &dejaListes)
{
    const QString nom = tape.trimmed();
    if (nom.isEmpty())
        return {};
    // The extension test ignores case, so "QUIZ.MVQ" is kept as typed, while "quiz" becomes
    // "quiz.mvq".
    const bool avecExtension = nom.endsWith(QLatin1String(".mvq"), Qt::CaseInsensitive);
    const QString fichier = avecExtension ? nom : nom + QStringLiteral(".mvq");
    const QString base = nomBase(fichier);
    // The length is checked before the simple-name test: "abcdefghi" has a nine-character base and
    // is refused as too long.
    if (base.size() > 8)
        return {{}, QStringLiteral("le nom du fichier est trop long!")};
    if (base.isEmpty() || !estNomSimple(fichier))
        return {{}, messageNomRefuse(nom)};
    // The name is looked up whatever its case, so typing quiz is refused when QUIZ.mvq is already
    // present.
    const QFileInfo present(chercher(dossierProg, fichier));
    if (present.isDir())
        return {{},
                QStringLiteral("« %1 » est un dossier, pas un fichier de questions.").arg(fichier)};
    // isSymLink also catches a dangling link, which exists() reports as missing because it follows
    // the link.
    if (present.exists() || present.isSymLink() ||
        dejaListes.contains(fichier, Qt::CaseInsensitive))
        return {{}, QStringLiteral("Le fichier existe deja! Donnez un autre nom.")};
    const QFileInfo media(dossierMedia(dossierProg, fichier));
    // An existing media folder of that name is accepted; only a file or a dangling link there
    // makes the name refused.
    if ((media.exists() || media.isSymLink()) && !media.isDir())
        return {{},
                QStringLiteral("« %1 » existe déjà et n'est pas un dossier : les images et les "
                               "sons du fichier %2 ne pourraient pas y être rangés.")
                    .arg(media.fileName(), fichier)};
    return {fichier, {}};
}

} // namespace fichiers
