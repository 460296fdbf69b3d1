// SPDX-License-Identifier: GPL-3.0-or-later
// A read-only medium and a full disk under the programs: every write that
// fails says so in a box, and no file is left half-written. The medium is a
// small tmpfs mounted for the test where the system allows it (it binds
// root too); otherwise permissions (read-only, when not root) or a limit on
// file sizes (a full disk, as EFBIG rather than ENOSPC) stand in for it.
#include "Hostile.h"
#include "Robustesse.h"

#include "FicheQuestion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

namespace
{

using hostile::Dossier;
using hostile::Issue;

// A tmpfs of `taille` bytes mounted on a temporary folder, unmounted at the end.
class Montage
{
  public:
    explicit Montage(long taille)
    {
        if (!tmp_.isValid())
            return;
        const QByteArray options = "size=" + QByteArray::number(qlonglong(taille));
        // The size option is in bytes: 8 << 20 gives "size=8388608". mount returns 0 only on
        // success, so an unprivileged run leaves monte_ false and the tests take their fallbacks.
        monte_ = ::mount("tmpfs", QFile::encodeName(tmp_.path()).constData(), "tmpfs", 0,
                         options.constData()) == 0;
    }
    ~Montage()
    {
        // The unmount happens only if the mount succeeded, and MNT_DETACH lets it go through even
        // while a file in the folder is still open. QTemporaryDir is destroyed after this body, so
        // the folder is removed once it is unmounted.
        if (monte_)
            ::umount2(QFile::encodeName(tmp_.path()).constData(), MNT_DETACH);
    }
    bool monte() const { return monte_; }
    QString chemin() const { return tmp_.path(); }
    // Remounts the same tmpfs read-only in place, so the files already written stay readable;
    // false if the system refuses the remount.
    bool lectureSeule() const
    {
        return ::mount(nullptr, QFile::encodeName(tmp_.path()).constData(), nullptr,
                       MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    // Remounts with a new size limit, giving room back after the filler file is removed.
    bool agrandir(long taille) const
    {
        const QByteArray options = "size=" + QByteArray::number(qlonglong(taille));
        return ::mount(nullptr, QFile::encodeName(tmp_.path()).constData(), nullptr, MS_REMOUNT,
                       options.constData()) == 0;
    }

  private:
    QTemporaryDir tmp_;
    bool monte_ = false;
};

// Every file of the program directory, with its content.
std::map<QString, QByteArray> contenus(const Dossier &d)
{
    std::map<QString, QByteArray> out;
    // Hidden files are listed too, so a leftover scratch file changes the snapshot. Files that
    // cannot be opened are left out.
    QDirIterator it(d.prog(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString chemin = it.next();
        QFile f(chemin);
        if (f.open(QIODevice::ReadOnly))
            out[QDir(d.prog()).relativeFilePath(chemin)] = f.readAll();
    }
    return out;
}

bool contient(const Issue &issue, const QString &texte)
{
    // A substring match over every message of the run: true as soon as one message contains the
    // text.
    for (const QString &m : issue.messages)
        if (m.contains(texte))
            return true;
    return false;
}

std::string dit(const Issue &issue)
{
    // All messages joined with " | ", printed when an expectation fails.
    return issue.messages.join(" | ").toStdString();
}

// Everything read-only (`ecriture` false), or writable again (true).
void droits(const QString &dossier, bool ecriture)
{
    // With ecriture false, w is empty, so only the read bits (and search bits on folders) remain.
    const QFile::Permissions w = ecriture ? QFile::WriteOwner : QFile::Permissions();
    QDirIterator it(dossier, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    // Folders, the top one included, are collected and changed after the walk; files are changed
    // during it.
    QStringList dossiers{dossier};
    while (it.hasNext()) {
        const QString c = it.next();
        if (it.fileInfo().isDir())
            dossiers << c;
        else
            QFile::setPermissions(c, w | QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // Folders keep read and search bits for everyone so their files stay reachable; only the
    // owner's write bit follows ecriture.
    for (const QString &c : dossiers)
        QFile::setPermissions(c, w | QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
}

TEST(SupportsHostiles, UnSupportEnLectureSeule)
{
    Montage montage(8 << 20);
    std::unique_ptr<Dossier> d;
    if (montage.monte()) {
        d = std::make_unique<Dossier>(montage.chemin());
        d->poserBase();
        // The base is laid down first, then the tmpfs is remounted read-only under it.
        ASSERT_TRUE(montage.lectureSeule());
    } else if (::geteuid() != 0) {
        d = std::make_unique<Dossier>();
        d->poserBase();
        droits(d->prog(), false);
    } else {
        GTEST_SKIP() << "root without the right to mount: permissions do not bind";
    }
    const auto avant = contenus(*d);

    const Issue jeu = hostile::jeu(*d);
    EXPECT_TRUE(contient(jeu, QStringLiteral("ne peut pas écrire dans son dossier"))) << dit(jeu);
    EXPECT_TRUE(contient(jeu, QStringLiteral("Les options n'ont pas pu être enregistrées")))
        << dit(jeu);
    EXPECT_FALSE(jeu.lancee);
    EXPECT_TRUE(contient(jeu, QStringLiteral("La partie ne peut pas démarrer"))) << dit(jeu);

    const Issue edit = hostile::editeur(*d);
    EXPECT_TRUE(contient(edit, QStringLiteral("ne peut pas être modifié"))) << dit(edit);
    EXPECT_TRUE(contient(edit, QStringLiteral("n'a pas pu être enregistrée"))) << dit(edit);
    // Each refusal names its cause in French.
    if (montage.monte()) {
        // This wording is checked only on the read-only tmpfs, since removed permissions give an
        // access error, not a read-only medium.
        EXPECT_TRUE(contient(edit, QStringLiteral("le support est en lecture seule"))) << dit(edit);
    }
    EXPECT_FALSE(contient(edit, QStringLiteral("Unknown error"))) << dit(edit);
    EXPECT_FALSE(contient(edit, QStringLiteral("cause inconnue"))) << dit(edit);
    EXPECT_EQ(contenus(*d), avant) << "a file changed on a read-only medium";
    // Write rights are given back so the temporary folder can delete its files at the end.
    if (!montage.monte())
        droits(d->prog(), true);
    robustesse::rapport(
        QStringLiteral("support en lecture seule (%1) : %2 fichiers, menu, partie et "
                       "éditeur ; chaque écriture refusée est dite")
            .arg(montage.monte() ? QStringLiteral("tmpfs monté en lecture seule")
                                 : QStringLiteral("droits retirés"))
            .arg(avant.size()));
}

// Fills the medium with one file until the system says it is full.
qint64 remplir(const QString &chemin)
{
    QFile f(chemin);
    // Unbuffered, so each write reaches the system and the failure shows on that write rather than
    // on a later flush; 0 if the file cannot be created.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return 0;
    const QByteArray bloc(512, 'x');
    qint64 ecrit = 0;
    // 512-byte blocks until one is not written whole, then single bytes to take what room is left.
    while (f.write(bloc) == bloc.size())
        ecrit += bloc.size();
    while (f.write(bloc.first(1)) == 1)
        ++ecrit;
    return ecrit;
}

TEST(SupportsHostiles, UnDisquePlein)
{
    // 64 << 10 is 65536 bytes.
    Montage montage(64 << 10);
    std::unique_ptr<Dossier> d;
    std::unique_ptr<robustesse::TailleLimitee> limite;
    if (montage.monte()) {
        d = std::make_unique<Dossier>(montage.chemin());
        d->poserBase();
        // The base goes in first; the filler must then find some room, proving it took the rest.
        ASSERT_GT(remplir(QDir(montage.chemin()).filePath(QStringLiteral("plein"))), 0);
    } else {
        d = std::make_unique<Dossier>();
        d->poserBase();
        // Fallback: from here on this process cannot grow any file past 4096 bytes, while the
        // files already written stay as they are.
        limite = std::make_unique<robustesse::TailleLimitee>(4096);
    }
    const auto avant = contenus(*d);
    // The question file's length before the runs, the reference for the checks below.
    const qint64 taille = avant.at(QStringLiteral("BASE.MVQ")).size();

    const Issue jeu = hostile::jeu(*d);
    EXPECT_FALSE(jeu.lancee);
    EXPECT_TRUE(contient(jeu, QStringLiteral("La partie ne peut pas démarrer"))) << dit(jeu);
    if (montage.monte()) {
        EXPECT_TRUE(contient(jeu, QStringLiteral("Les options n'ont pas pu être enregistrées")))
            << dit(jeu);
    }
    EXPECT_FALSE(QFile::exists(d->fichier(QStringLiteral("BASE.TMP"))))
        << "a half-written BASE.TMP was left behind";

    const Issue edit = hostile::editeur(*d);
    EXPECT_TRUE(contient(edit, QStringLiteral("n'a pas pu être supprimée"))) << dit(edit);
    EXPECT_TRUE(contient(edit, QStringLiteral("n'a pas pu être enregistrée"))) << dit(edit);
    EXPECT_TRUE(contient(edit, QStringLiteral("n'a pas pu être classé"))) << dit(edit);
    // Each refusal names its cause in French, the store of a card too.
    EXPECT_TRUE(contient(edit, montage.monte() ? QStringLiteral("plus de place sur le disque")
                                               : QStringLiteral("taille maximale")))
        << dit(edit);
    EXPECT_FALSE(contient(edit, QStringLiteral("Unknown error"))) << dit(edit);
    EXPECT_FALSE(contient(edit, QStringLiteral("cause inconnue"))) << dit(edit);
    const auto apres = contenus(*d);
    // Only the first taille bytes are compared, so the cards that were there must be intact
    // whatever the file's length afterwards.
    EXPECT_EQ(apres.at(QStringLiteral("BASE.MVQ")).left(taille),
              avant.at(QStringLiteral("BASE.MVQ")))
        << "cards lost on a full disk";
    EXPECT_EQ(apres.at(QStringLiteral("options.prm")), avant.at(QStringLiteral("options.prm")));
    EXPECT_EQ(apres.at(QStringLiteral("BASE.prm")), avant.at(QStringLiteral("BASE.prm")));

    // Room again: the editor deletes, stores its new card and groups the file.
    if (montage.monte()) {
        // Room is given back by removing the filler and growing the tmpfs to 4 MiB.
        QFile::remove(QDir(montage.chemin()).filePath(QStringLiteral("plein")));
        ASSERT_TRUE(montage.agrandir(4 << 20));
    }
    // Drops the size limit, restoring the earlier limit and SIGXFSZ handler; does nothing when no
    // limit was set.
    limite.reset();
    const Issue ensuite = hostile::editeur(*d);
    EXPECT_TRUE(ensuite.supprimee);
    EXPECT_FALSE(contient(ensuite, QStringLiteral("n'a pas pu"))) << dit(ensuite);
    // After the deletion, the stored new card and the grouping, the file must be back to its first
    // length.
    EXPECT_EQ(d->lire(QStringLiteral("BASE.MVQ")).size(), taille);
    robustesse::rapport(
        QStringLiteral("disque plein (%1) : menu, partie et éditeur ; écritures refusées dites, "
                       "aucun fichier à moitié écrit, tout repart une fois la place rendue")
            .arg(montage.monte() ? QStringLiteral("tmpfs de 64 Kio rempli")
                                 : QStringLiteral("taille des fichiers limitée à 4 Kio, EFBIG")));
}

} // namespace
