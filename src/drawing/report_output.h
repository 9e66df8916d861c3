#pragma once
// Where a finished document goes: the screen preview, a printer, a PDF file, or (in
// tests) a recorder. The report bridge asks the output of the chosen device to get
// ready when the document is named, and hands it the document when it ends.

#include "drawing/page_document.h"

#include <QList>
#include <memory>

namespace Report {

// Device codes of the report bridge.
enum Device : int { Printer = 0, Screen = 1, File = 2 };

// The device code of an output word: "SCR" screen, "PRN" printer, anything else a file.
int deviceCode(const QString& word);

class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    // Gets ready for `doc` (which has its name and paper but no pages yet), e.g. by asking
    // for a printer or a file name; false when the user gave up or it cannot be done.
    virtual bool begin(const PageDocument& doc) = 0;
    // Takes the finished document; false when it could not be delivered.
    virtual bool finish(std::shared_ptr<const PageDocument> doc) = 0;
};

// The program's own outputs of the devices (the preview window, the printer, a PDF file),
// which belong to the user interface: it installs them at start-up
// (Report::installProgramOutputs). Without them a device with no output set refuses every
// document.
class ProgramOutputs {
public:
    virtual ~ProgramOutputs() = default;
    virtual std::unique_ptr<ReportOutput> make(int device) = 0;
    // Raises the preview opened last, maximized or kept on top; false when none is open.
    virtual bool raiseLastPreview(bool maximize) = 0;
};

ProgramOutputs* programOutputs();
void setProgramOutputs(ProgramOutputs* outputs); // not owned; nullptr takes them away

// Keeps every finished document in memory, for tests and for checks of a run.
class RecordingOutput : public ReportOutput {
public:
    bool begin(const PageDocument& doc) override;
    bool finish(std::shared_ptr<const PageDocument> doc) override;

    bool refuse = false; // answer false to begin(), as a cancelled printer or file choice does
    QStringList begun;   // names of the documents begin() was asked about
    QList<std::shared_ptr<const PageDocument>> documents;
    const PageDocument& last() const { return *documents.last(); }
};

} // namespace Report
