// SPDX-License-Identifier: GPL-3.0-or-later
// The exam on paper: the versions and their key drawn with QPainter on a
// printer or a PDF writer. Pictures are read and fonts measured once for
// all versions; the cut into pages comes from examen::paginer.
#pragma once

#include "Examen.h"

#include <QHash>
#include <QImage>
#include <QPageSize>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;
class QPainter;

namespace examen
{

QPageSize taillePage(const Options &o);

// Called after each question or key line drawn: done so far, total; false
// stops the drawing (the user cancelled).
using Avancement = std::function<bool(int fait, int total)>;

class Document
{
  public:
    Document(Selection selection, Options options, const TableThemes &themes);
    ~Document();

    enum class Partie { Tout, Sujet, Corrige };

    // Draws on `device` (its page size set to taillePage, no margins):
    // each version (header, optional grid, questions), then the keys
    // unless `partie` says otherwise. False when cancelled or when the
    // device cannot be painted on.
    bool dessiner(QPagedPaintDevice &device, Partie partie, const Avancement &avancer = {});

    const Selection &selection() const { return selection_; }
    const Options &options() const { return options_; }
    const std::vector<Version> &versionsTirees() const { return versions_; }
    // "question 12 (CHAT.JPG)" for each picture missing or unreadable.
    QStringList imagesManquantes() const;
    // Pages drawn by the last dessiner.
    int pages() const { return pages_; }

  private:
    struct Mesures;
    void mesurer(QPagedPaintDevice &device);
    const QImage &image(const QString &chemin);

    Selection selection_;
    Options options_;
    QStringList nomsThemes_;
    std::vector<Version> versions_;
    QHash<QString, QImage> images_;
    QHash<QString, bool> manquantes_;
    std::unique_ptr<Mesures> mesures_;
    int pages_ = 0;
};

struct ResultatPdf {
    bool ok = false;
    bool annule = false;
    QString erreur; // in French
    QStringList imagesManquantes;
    QString corrige; // the separate key's path, when written
};

// Writes the exam as a PDF at `chemin` (and its key beside it when the
// options ask for a separate key), each through a durable rewrite: a file
// is replaced whole or not at all.
ResultatPdf ecrirePdf(Document &document, const QString &chemin, const Avancement &avancer = {});

} // namespace examen
