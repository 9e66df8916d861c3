#pragma once
// Test fixtures for printed documents.
//
//   support::ReportCapture capture;         // every device of the shared bridge recorded
//   capture.ask.choose(2);                  // the output dialog answers "Archivo"
//   RDETALLE_MOD::Execute(...);
//   capture.output.last().texts(0)          // what page 1 says
//   capture.devices.last()                  // 2: it went to the file device
//
//   support::pdfPageCount(path), support::pdfText(path, 1)   // a PDF read back with poppler

#include "drawing/qz_askm_mod.h"
#include "drawing/report_output.h"

#include <QList>
#include <QString>
#include <memory>

namespace support {

// Records every document drawn through QZRView::instance(), whatever the device, and
// answers the output dialog from a script (the first choice once it is used up). Puts the
// bridge's own outputs back when it goes away.
class ReportCapture {
public:
    ReportCapture();
    ~ReportCapture();
    ReportCapture(const ReportCapture&) = delete;
    ReportCapture& operator=(const ReportCapture&) = delete;

    Report::RecordingOutput output;
    // The device code (0 printer, 1 screen, 2 file) of each document in `output.documents`.
    QList<int> devices;
    qz_askm_mod::Scripted ask;

private:
    class DeviceTap;
    std::unique_ptr<DeviceTap> taps_[3];
};

// What a command-line tool writes, when it ends well; empty otherwise.
QString toolOutput(const QString& tool, const QStringList& args);

// Pages of a PDF file (pdfinfo); -1 when it cannot be read.
int pdfPageCount(const QString& path);
// The text of one page (1-based) of a PDF file, laid out as printed (pdftotext -layout);
// empty when it cannot be read.
QString pdfText(const QString& path, int page);

} // namespace support
