// SPDX-License-Identifier: GPL-3.0-or-later
// A file of fixed-size records with no header, numbered from 1.
#pragma once

#include "Blocs.h"
#include "FicheQuestion.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <utility>

class FichierFiches
{
  public:
    explicit FichierFiches(int tailleRecord = FicheQuestion::Taille) : taille_(tailleRecord) {}

    // Opens for reading and writing; a missing file is created empty. When
    // the file cannot be written (read-only file or medium) it is opened for
    // reading only and writes fail.
    bool open(const QString &chemin);
    // Every later open() is for reading only (the file is another's to write).
    void setLectureSeule(bool oui) { lectureSeule_ = oui; }
    bool lectureSeule() const { return lectureSeule_; }
    // Whether the path still names the file opened (not a file put in its
    // place by a rename since), so that a write reaches what others read.
    bool toujoursEnPlace() const;
    // The device and inode of the file opened (0, 0 when none is).
    std::pair<quint64, quint64> identite() const { return {device_, inode_}; }
    void close() { file_.close(); }
    bool isOpen() const { return file_.isOpen(); }
    bool isWritable() const { return file_.isWritable(); }
    QString errorString() const { return file_.errorString(); }
    QString fileName() const { return file_.fileName(); }

    qint64 size() const { return file_.size(); }
    // Whole records: a trailing partial record is not counted.
    qint64 count() const { return file_.size() / taille_; }
    // Length / record size as a real number, not rounded.
    double totalReel() const { return double(file_.size()) / taille_; }

    // Record n, 1 <= n <= count(); a partial last record comes back short.
    QByteArray readRaw(qint64 n);
    FicheQuestion read(qint64 n) { return FicheQuestion::decode(readRaw(n)); }

    // Record n, 1 <= n <= count() + 1; bytes are padded or cut to a record.
    bool writeRaw(qint64 n, QByteArrayView bytes);
    bool write(qint64 n, const FicheQuestion &r) { return writeRaw(n, r.encode()); }

    // Reads every whole record from the start in blocks, through the
    // process's buffer (see Blocs.h); stops early when `visit(n, record)`
    // returns false. A template, so that the visit is compiled into the
    // loop: one call through a std::function per record cost a tenth of a
    // count.
    template <class Visite> bool forEach(Visite &&visit)
    {
        if (!file_.isOpen())
            return false;
        return blocs::parcourir(file_.handle(), taille_, 1, count(), visit);
    }

  private:
    int taille_;
    QFile file_;
    bool lectureSeule_ = false;
    quint64 device_ = 0, inode_ = 0;
};

// Reads a file's records into memory at once (whole records only).
QByteArray lireTout(const QString &chemin, bool *ok = nullptr);
