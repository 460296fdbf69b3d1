// SPDX-License-Identifier: GPL-3.0-or-later
// Printing through Qt Print Support (the module malvido_impression).
#pragma once

#include "Dialogs.h"
#include "Printer.h"

#include <QString>

#include <memory>

// Prints on the default printer; when the machine has none, asks whether
// to save the listing as a PDF file instead.
class QtPrinter : public Printer
{
  public:
    QtPrinter(Dialogs &dialogs, QString defaultPdfPath);
    ~QtPrinter() override;
    bool begin(QString *error) override;
    void setFontSize(double points) override;
    void print(const QString &text) override;
    void endLine() override;
    bool end(QString *error) override;
    double lineWidth() const override;
    double textWidth(const QString &text) const override;
    Preview preview(const QString &title, const QPageSize &size, const Drawing &draw,
                    QString *error) override;
    QString askPdfPath(const QString &title, const QString &suggested) override;

    // Prints into this PDF file instead of asking (tests, "save as PDF").
    void setPdfOutput(const QString &path) { pdfPath_ = path; }

  private:
    struct Job;
    Dialogs &dialogs_;
    QString defaultPdf_;
    QString pdfPath_;
    std::unique_ptr<Job> job_;
};
