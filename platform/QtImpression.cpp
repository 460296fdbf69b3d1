// SPDX-License-Identifier: GPL-3.0-or-later
// Printing through Qt Print Support. Built into the module
// malvido_impression, which the programs load the first time something is
// printed (see Modules.h).
#include "QtImpression.h"

#include "Modules.h"

#include <QApplication>
#include <QFileDialog>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>
#include <QTextLayout>

// A line is kept until it ends, in segments of one font each, then laid out
// to the page's width: a line too long for the page goes on below instead
// of being cut at the margin. Spaces that end a line are not drawn.
struct QtPrinter::Job {
    // HighResolution makes the painter work in the printer's own device pixels, so every height,
    // width and y below is in that unit.
    QPrinter printer{QPrinter::HighResolution};
    QPainter painter;
    // The font in force: setFontSize changes its size, and each segment keeps a copy, so a size
    // change in the middle of a line starts a new segment.
    QFont font{QStringLiteral("DejaVu Sans"), 10};
    struct Segment {
        QString text;
        QFont font;
    };
    // The line being built, one entry per run of text in one font, until endLine or end lays it
    // out.
    QList<Segment> line;
    // Distance from the top of the current page's printable area, in device pixels; set back to 0
    // on each new page.
    qreal y = 0;
    // Set when a page break fails; drawing goes on and end reports the failure.
    bool failed = false;

    qreal pageHeight() const { return printer.pageRect(QPrinter::DevicePixel).height(); }
    qreal pageWidth() const { return printer.pageRect(QPrinter::DevicePixel).width(); }

    void newPageIfFull(qreal height)
    {
        // The y > 0 test keeps a line taller than a whole page from asking for new pages without
        // end: on an empty page it is drawn anyway.
        if (y > 0 && y + height > pageHeight()) {
            if (!printer.newPage())
                failed = true;
            y = 0;
        }
    }

    // Joins the segments into one string with one format range per segment; for example "Q1. " in
    // 12 pt then "Texte" in 10 pt give the ranges (0, 4) and (4, 5).
    void flush()
    {
        QString text;
        QList<QTextLayout::FormatRange> formats;
        for (const Segment &s : line) {
            QTextLayout::FormatRange r;
            r.start = int(text.size());
            r.length = int(s.text.size());
            r.format.setFont(s.font);
            formats << r;
            text += s.text;
        }
        line.clear();
        qsizetype end = text.size();
        while (end > 0 && text[end - 1].isSpace())
            --end;
        text.truncate(end);
        // A blank or all-space line still moves down by one line spacing of the current font, so
        // empty lines keep their height.
        if (text.isEmpty()) {
            const qreal h = QFontMetricsF(font, &printer).lineSpacing();
            newPageIfFull(h);
            y += h;
            return;
        }
        QTextLayout layout(text, font, &printer);
        layout.setFormats(formats);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        QList<QTextLine> lines;
        // Each line gets the full page width; the wrap mode breaks at spaces and, for a word
        // longer than the page, anywhere inside it.
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(pageWidth());
            lines << l;
        }
        layout.endLayout();
        for (QTextLine &l : lines) {
            newPageIfFull(l.height());
            // Subtracting l.y(), the line's offset within the layout, puts each line at the
            // running y, so each wrapped line can go to a new page on its own.
            l.draw(&painter, QPointF(0, y - l.y()));
            y += l.height();
        }
    }
};

QtPrinter::QtPrinter(Dialogs &dialogs, QString defaultPdfPath)
    : dialogs_(dialogs), defaultPdf_(std::move(defaultPdfPath))
{
}

QtPrinter::~QtPrinter() = default;

bool QtPrinter::begin(QString *error)
{
    if (error)
        error->clear();
    // Each begin starts a fresh job and drops any job left unfinished.
    job_ = std::make_unique<Job>();
    QPrinter &pr = job_->printer;
    // A path given through setPdfOutput skips both the printer check and the question.
    QString pdf = pdfPath_;
    if (pdf.isEmpty() && QPrinterInfo::availablePrinterNames().isEmpty()) {
        const Answer a = dialogs_.message(
            QStringLiteral("Aucune imprimante n'est installée sur cet ordinateur.\n\n"
                           "Voulez-vous enregistrer la liste dans un fichier PDF ?"),
            Buttons::YesNo, Icon::Question, QStringLiteral("Impression"));
        // The user chose not to print: no reason to report.
        if (a != Answer::Yes) {
            // The error was cleared above, so false with an empty reason tells the caller that the
            // user declined.
            job_.reset();
            return false;
        }
        pdf = askPdfPath(QStringLiteral("Enregistrer la liste en PDF"), defaultPdf_);
        if (pdf.isEmpty()) {
            job_.reset();
            return false;
        }
    }
    // With a path the job writes that PDF file; without one it goes to the default printer.
    if (!pdf.isEmpty()) {
        pr.setOutputFormat(QPrinter::PdfFormat);
        pr.setOutputFileName(pdf);
    }
    pr.setDocName(QStringLiteral("Liste des questions"));
    pr.setPageSize(QPageSize(QPageSize::A4));
    pr.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    if (!job_->painter.begin(&pr)) {
        job_.reset();
        if (error)
            *error = pdf.isEmpty()
                         ? QStringLiteral("l'imprimante n'a pas pu démarrer l'impression")
                         : QStringLiteral("le fichier %1 ne peut pas être écrit").arg(pdf);
        return false;
    }
    job_->painter.setFont(job_->font);
    return true;
}

void QtPrinter::setFontSize(double points)
{
    // Without a job, or for a size of zero or less, the font stays as it is.
    if (!job_ || points <= 0)
        return;
    job_->font.setPointSizeF(points);
    job_->painter.setFont(job_->font);
}

void QtPrinter::print(const QString &text)
{
    if (!job_ || text.isEmpty())
        return;
    // Text in the same font as the last segment extends it; a font change starts a new segment.
    if (!job_->line.isEmpty() && job_->line.back().font == job_->font)
        job_->line.back().text += text;
    else
        job_->line.push_back({text, job_->font});
}

void QtPrinter::endLine()
{
    // Called on an empty line, flush still moves down one line, which is how blank lines are
    // printed.
    if (job_)
        job_->flush();
}

bool QtPrinter::end(QString *error)
{
    if (!job_)
        return false;
    // A line that was never ended is laid out here so its text is not lost.
    if (!job_->line.isEmpty())
        job_->flush();
    // The job succeeds only if the painter ends cleanly and no page break failed.
    const bool ok = job_->painter.end() && !job_->failed;
    job_.reset();
    if (!ok && error)
        *error = QStringLiteral("l'impression n'a pas pu se terminer");
    return ok;
}

double QtPrinter::lineWidth() const
{
    return job_ ? job_->pageWidth() : 0;
}

double QtPrinter::textWidth(const QString &text) const
{
    return job_ ? QFontMetricsF(job_->font, &job_->printer).horizontalAdvance(text) : 0;
}

QString QtPrinter::askPdfPath(const QString &title, const QString &suggested)
{
    // An empty suggestion falls back to the path given at construction.
    QString pdf = QFileDialog::getSaveFileName(QApplication::activeWindow(), title,
                                               suggested.isEmpty() ? defaultPdf_ : suggested,
                                               QStringLiteral("Documents PDF (*.pdf)"));
    // The extension is added when missing: "liste" becomes "liste.pdf", while "Liste.PDF" is kept
    // as it is.
    if (!pdf.isEmpty() && !pdf.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        pdf += QStringLiteral(".pdf");
    return pdf;
}

Printer::Preview QtPrinter::preview(const QString &title, const QPageSize &size,
                                    const Drawing &draw, QString *error)
{
    // The preview uses its own printer, independent of any job begun with begin.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    printer.setPageSize(size);
    // The drawing keeps its own margins from the sheet's edges.
    printer.setFullPage(true);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        // No printer: the preview still shows the pages; printing from it
        // goes to a PDF file.
        printer.setOutputFormat(QPrinter::PdfFormat);
    }
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    // Room to read a page: most of the screen, whatever its size.
    if (const QScreen *ecran = QApplication::primaryScreen())
        dialog.resize(ecran->availableGeometry().size() * 0.9);
    bool dessine = true;
    // The preview can ask for the pages several times; once any drawing returns false, dessine
    // stays false for the rest of the dialog.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter *p) { dessine = draw(*p) && dessine; });
    const int r = dialog.exec();
    if (error)
        error->clear();
    // Any result other than Accepted counts as Closed, with an empty reason.
    if (r != QDialog::Accepted)
        return Preview::Closed;
    if (!dessine) {
        if (error)
            *error = QStringLiteral("l'impression a été interrompue");
        return Preview::Failed;
    }
    return Preview::Printed;
}

extern "C" MALVIDO_MODULE_EXPORT Printer *malvido_creer_imprimante(Dialogs &dialogs,
                                                                   const QString &pdfParDefaut)
{
    // The caller owns the returned printer; the programs reach this function by name once the
    // module is loaded.
    return new QtPrinter(dialogs, pdfParDefaut);
}
