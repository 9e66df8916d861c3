#pragma once
// The program's own outputs: the preview window on the screen, the printer, a PDF file.

#include "drawing/report_output.h"

#include <QString>
#include <functional>

class QPrinter;

namespace Report {

// Makes the preview window, the printer and the PDF file the program's own outputs
// (programOutputs()), and the print button of the preview print through the print dialog.
void installProgramOutputs();

// Sets the copies, colour mode (1 monochrome, 2 colour), sides (1 one, 2 long edge, 3 short
// edge) and, when above 0, the resolution of a printer; other codes leave it as it is.
void applyPrinterCodes(QPrinter& printer, int copies, int colour, int duplex, int quality);

// Sets a printer to the document's paper and print settings (no margins: the document
// keeps its own).
void preparePrinter(QPrinter& printer, const PageDocument& doc);

// Shows every finished document in a preview window of its own that stays open after
// the report has returned.
class ScreenOutput : public ReportOutput {
public:
    bool begin(const PageDocument& doc) override;
    bool finish(std::shared_ptr<const PageDocument> doc) override;

    enum Raise { Maximize, OnTop };
    // Acts on the preview opened last; false when none is open.
    static bool raiseLast(Raise how);
};

// Prints on a printer chosen in the print dialog when the document is named.
class PrinterOutput : public ReportOutput {
public:
    PrinterOutput();
    ~PrinterOutput() override;
    bool begin(const PageDocument& doc) override;
    bool finish(std::shared_ptr<const PageDocument> doc) override;

    // Lets the user confirm or change the printer; false gives up. The program's own shows
    // the print dialog; tests put a function here that sets the printer up without one.
    static void setChooser(std::function<bool(QPrinter&)> chooser);
    // Prints `doc` with the print dialog (or the chooser in its place); the preview's print button.
    static bool printWithDialog(const PageDocument& doc);

private:
    std::unique_ptr<QPrinter> printer_;
};

// Writes a PDF file at a path the user picks when the document is named.
class PdfFileOutput : public ReportOutput {
public:
    bool begin(const PageDocument& doc) override;
    bool finish(std::shared_ptr<const PageDocument> doc) override;

    // Gives the path for a document of the given name; an empty text gives up. The program's
    // own asks with a save dialog; tests put a function here that answers at once.
    static void setPathChooser(std::function<QString(const QString& docName)> chooser);
    // The file name offered for a document: its name, with no path separators, and ".pdf".
    static QString suggestedFileName(const QString& docName);
    // Writes `doc` as a PDF file at `path`; false (and a message) when it cannot be written.
    static bool write(const PageDocument& doc, const QString& path);

private:
    QString path_;
};

} // namespace Report
