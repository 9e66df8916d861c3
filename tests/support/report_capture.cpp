#include "support/report_capture.h"

#include "framework/report/qzrview.h"

#include <QProcess>
#include <QRegularExpression>

namespace support {

QString toolOutput(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

ReportCapture::ReportCapture() {
    for (int device : {Report::Printer, Report::Screen, Report::File})
        QZRView::instance().setOutput(device, &output);
}

ReportCapture::~ReportCapture() {
    for (int device : {Report::Printer, Report::Screen, Report::File})
        QZRView::instance().setOutput(device, nullptr);
}

int pdfPageCount(const QString& path) {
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
