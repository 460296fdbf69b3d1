// SPDX-License-Identifier: GPL-3.0-or-later
// Printing text lines with a chosen font size.
#pragma once

#include <QPageSize>
#include <QString>

#include <functional>

class QPagedPaintDevice;

class Printer
{
  public:
    virtual ~Printer() = default;

    // Starts a job; false when nothing can be printed, with the reason, or
    // with an empty reason when the user chose not to print.
    virtual bool begin(QString *error) = 0;
    virtual void setFontSize(double points) = 0;
    // Text on the current line, after what it already holds.
    virtual void print(const QString &text) = 0;
    virtual void endLine() = 0;
    // Ends the job and sends it.
    virtual bool end(QString *error) = 0;

    // Room on a line, and the width `text` takes in the font in force, in
    // the same unit; 0 when the printer cannot tell (a line then takes
    // whatever it is given).
    virtual double lineWidth() const { return 0; }
    virtual double textWidth(const QString &text) const
    {
        Q_UNUSED(text);
        return 0;
    }

    // A paged document: drawn whole on the device it is given (the page
    // size set, no margins), false when the drawing was cancelled.
    using Drawing = std::function<bool(QPagedPaintDevice &)>;
    enum class Preview { Printed, Closed, Failed };
    // Shows `draw` in a print preview titled `title`, from which the user
    // prints it; Failed, with the reason, when no preview can be shown.
    virtual Preview preview(const QString &title, const QPageSize &size, const Drawing &draw,
                            QString *error)
    {
        Q_UNUSED(title);
        Q_UNUSED(size);
        Q_UNUSED(draw);
        if (error)
            *error = QStringLiteral("l'aperçu avant impression n'est pas disponible");
        return Preview::Failed;
    }
    // The box that asks where to save a PDF (the listings' one), titled
    // `title`; the path chosen, ending in ".pdf", or empty when cancelled.
    virtual QString askPdfPath(const QString &title, const QString &suggested)
    {
        Q_UNUSED(title);
        Q_UNUSED(suggested);
        return {};
    }
};
