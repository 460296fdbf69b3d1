// SPDX-License-Identifier: GPL-3.0-or-later
// Printing text lines with a chosen font size.
#pragma once

#include <QString>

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
};
