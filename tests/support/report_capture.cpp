/*
 * Captures report output for tests and reads PDFs back through command-line tools: the capture
 * installs one tap per device on the shared view, and each tap forwards to the single recording
 * output, noting its device just before forwarding a finished document, so devices lines up with
 * the documents recorded.
 */
#include "support/report_capture.h"

#include "drawing/qzrview.h"

#include <QProcess>
#include <QRegularExpression>

namespace support {

QString toolOutput(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    // A tool that runs past 30 seconds, crashes or exits non-zero gives an empty string, the same
    // as one that printed nothing.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The output of one device: hands everything to the shared recorder and notes the device.
class ReportCapture::DeviceTap : public Report::ReportOutput {
public:
    DeviceTap(ReportCapture& capture, int device) : capture_(capture), device_(device) {}
    bool begin(const Report::PageDocument& doc) override { return capture_.output.begin(doc); }
    bool finish(std::shared_ptr<const Report::PageDocument> doc) override {
        capture_.devices << device_;
        return capture_.output.finish(std::move(doc));
    }

private:
    ReportCapture& capture_;
    int device_;
};

ReportCapture::ReportCapture() {
    // taps_ is indexed by the device code itself, so the three codes must be 0, 1 and 2, the range
    // its size of 3 allows.
    for (int device : {Report::Printer, Report::Screen, Report::File}) {
        taps_[device] = std::make_unique<DeviceTap>(*this, device);
        QZRView::instance().setOutput(device, taps_[device].get());
    }
}

ReportCapture::~ReportCapture() {
    for (int device : {Report::Printer, Report::Screen, Report::File})
        QZRView::instance().setOutput(device, nullptr);
}

int pdfPageCount(const QString& path) {
    // Takes the number after "Pages:" in pdfinfo's report; -1 when the tool failed or printed no
    // such line.
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                       .match(toolOutput(QStringLiteral("pdfinfo"), {path}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pdfText(const QString& path, int page) {
    const QString n = QString::number(page);
    return toolOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"), n,
                                                    QStringLiteral("-l"), n, path, QStringLiteral("-")});
}

} // namespace support
