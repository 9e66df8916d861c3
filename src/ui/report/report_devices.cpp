/*
 * Sends a finished page document to a preview window, a printer or a PDF file. Each output works
 * in two calls: begin asks the user for a printer or a save path under an arrow pointer and may
 * give up, then finish draws the document. For the printer and the file, finish returns false
 * unless begin succeeded. The printer and path choosers live in function-local statics that
 * setChooser and setPathChooser replace. installProgramOutputs registers an object that makes an
 * output for a device code.
 */
#include "ui/report/report_devices.h"

#include "core/messages.h"
#include "drawing/page_renderer.h"
#include "ui/dialogs/chooser.h"
#include "ui/report/preview_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace Report {

namespace {
// Dots per inch of every PDF that write produces.
constexpr int kPdfResolution = 600;

// While the user picks a printer or a file, the pointer is the ordinary arrow even when the
// report shows the hourglass; the report's pointer comes back afterwards.
class ArrowWhileAsking {
public:
    ArrowWhileAsking() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowWhileAsking() { QGuiApplication::restoreOverrideCursor(); }
    ArrowWhileAsking(const ArrowWhileAsking&) = delete;
    ArrowWhileAsking& operator=(const ArrowWhileAsking&) = delete;
};

// A QPointer turns null once its window is destroyed, so raiseLast returns false instead of using
// a deleted window.
QPointer<PreviewWindow>& lastPreview() {
    static QPointer<PreviewWindow> window;
    return window;
}

bool showPrintDialog(QPrinter& printer) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    return dialog.exec() == QDialog::Accepted;
}

std::function<bool(QPrinter&)>& printerChooser() {
    static std::function<bool(QPrinter&)> chooser = showPrintDialog;
    return chooser;
}

// Through the program's file dialogs, so that a scripted chooser answers it in tests.
QString askPdfPath(const QString& docName) {
    Dialogs::FileRequest request;
    request.title = QStringLiteral("Guardar como");
    request.folder = QDir::homePath();
    request.filters = QStringList{QStringLiteral("Documentos PDF (*.pdf)")};
    request.proposedName = PdfFileOutput::suggestedFileName(docName);
    request.save = true;
    const auto choice = Dialogs::chooser().file(request);
    return choice.status == Dialogs::Status::Chosen ? choice.value : QString();
}

std::function<QString(const QString&)>& pathChooser() {
    static std::function<QString(const QString&)> chooser = askPdfPath;
    return chooser;
}
} // namespace

// A code outside its range leaves that setting untouched: colour 3 or duplex 0 change nothing, and
// copies or quality of 0 or below are skipped.
void applyPrinterCodes(QPrinter& printer, int copies, int colour, int duplex, int quality) {
    if (copies > 0) printer.setCopyCount(copies);
    if (colour == 1 || colour == 2) printer.setColorMode(colour == 2 ? QPrinter::Color : QPrinter::GrayScale);
    if (duplex >= 1 && duplex <= 3)
        printer.setDuplex(duplex == 2   ? QPrinter::DuplexLongSide
                          : duplex == 3 ? QPrinter::DuplexShortSide
                                        : QPrinter::DuplexNone);
    if (quality > 0) printer.setResolution(quality);
}

void preparePrinter(QPrinter& printer, const PageDocument& doc) {
    // Runs first, so a printer name from the document, set below, takes precedence.
    AppPrinter::applyTo(printer); // the printer the user chose for the program, if any
    if (!doc.print.printerName.isEmpty()) {
        // Names are compared ignoring case, but the printer gets the name as the system spells it.
        // When no printer matches, the earlier choice stays, and when several match, the last one
        // wins.
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            if (info.printerName().compare(doc.print.printerName, Qt::CaseInsensitive) == 0)
                printer.setPrinterName(info.printerName());
    }
    printer.setDocName(doc.name);
    printer.setFullPage(true);
    setPaper(printer, doc);
    applyPrinterCodes(printer, doc.print.copies, doc.print.colour, doc.print.duplex, doc.print.quality);
}

// --- The program's own outputs ---

namespace {
class WindowOutputs : public ProgramOutputs {
public:
    std::unique_ptr<ReportOutput> make(int device) override {
        switch (device) {
        case Printer:
            return std::make_unique<PrinterOutput>();
        case Screen:
            return std::make_unique<ScreenOutput>();
        default:
            // Any device code other than Printer or Screen gives the PDF file.
            return std::make_unique<PdfFileOutput>();
        }
    }
    bool raiseLastPreview(bool maximize) override {
        return ScreenOutput::raiseLast(maximize ? ScreenOutput::Maximize : ScreenOutput::OnTop);
    }
};
} // namespace

void installProgramOutputs() {
    static WindowOutputs outputs;
    setProgramOutputs(&outputs);
}

// --- Screen ---

bool ScreenOutput::begin(const PageDocument&) {
    return true;
}

bool ScreenOutput::finish(std::shared_ptr<const PageDocument> doc) {
    // Each finish opens a new window, and only the newest is remembered for raiseLast.
    auto* window = new PreviewWindow(std::move(doc));
    lastPreview() = window;
    window->show();
    return true;
}

bool ScreenOutput::raiseLast(Raise how) {
    PreviewWindow* window = lastPreview();
    if (!window) return false;
    if (how == Maximize) {
        window->showMaximized();
    } else {
        // In Qt, changing a window flag hides the window, so show must follow.
        window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        window->show();
    }
    window->raise();
    return true;
}

// --- Printer ---

PrinterOutput::PrinterOutput() = default;
PrinterOutput::~PrinterOutput() = default;

void PrinterOutput::setChooser(std::function<bool(QPrinter&)> chooser) {
    // An empty function puts the print dialog back.
    printerChooser() = chooser ? std::move(chooser) : showPrintDialog;
}

bool PrinterOutput::begin(const PageDocument& doc) {
    // A new printer for each begin. When the chooser declines, it is dropped so that finish
    // returns false.
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    preparePrinter(*printer_, doc);
    // Lives to the end of begin, so the arrow covers the chooser call only.
    const ArrowWhileAsking arrow;
    if (printerChooser()(*printer_)) return true;
    printer_.reset();
    return false;
}

bool PrinterOutput::finish(std::shared_ptr<const PageDocument> doc) {
    if (!printer_) return false;
    const bool printed = drawDocument(*printer_, *doc);
    // Released whether or not drawing succeeded, so a repeated finish returns false.
    printer_.reset();
    if (!printed) Msg::box(QStringLiteral("No se pudo imprimir el documento."), Msg::Exclamation);
    return printed;
}

bool PrinterOutput::printWithDialog(const PageDocument& doc) {
    PrinterOutput out;
    // finish runs only when begin was accepted; the copy is made because finish takes a shared
    // pointer.
    return out.begin(doc) && out.finish(std::make_shared<const PageDocument>(doc));
}

// --- File ---

void PdfFileOutput::setPathChooser(std::function<QString(const QString&)> chooser) {
    // An empty function puts the save dialog back.
    pathChooser() = chooser ? std::move(chooser) : askPdfPath;
}

QString PdfFileOutput::suggestedFileName(const QString& docName) {
    QString name = docName.trimmed();
    for (QChar bad : {QChar('/'), QChar('\\'), QChar(':')})
        name.replace(bad, QChar('_'));
    // For example, " a/b:c " becomes "a_b_c.pdf", an empty name becomes "documento.pdf" and ".x"
    // becomes "documento.x.pdf".
    if (name.isEmpty() || name.startsWith(QChar('.'))) name.prepend(QStringLiteral("documento"));
    return name + QStringLiteral(".pdf");
}

bool PdfFileOutput::begin(const PageDocument& doc) {
    {
        // The inner block ends the arrow as soon as the path is chosen.
        const ArrowWhileAsking arrow;
        path_ = pathChooser()(doc.name);
    }
    if (path_.isEmpty()) return false;
    // "informe" becomes "informe.pdf", while "informe.txt" keeps its own suffix.
    if (QFileInfo(path_).suffix().isEmpty()) path_ += QStringLiteral(".pdf");
    return true;
}

bool PdfFileOutput::finish(std::shared_ptr<const PageDocument> doc) {
    // Clearing the stored path makes a second finish return false without writing.
    const QString path = std::exchange(path_, QString());
    return !path.isEmpty() && write(*doc, path);
}

bool PdfFileOutput::write(const PageDocument& doc, const QString& path) {
    // Written beside the target and renamed into place, so a failure leaves no half file.
    const QString partial = path + QStringLiteral(".part");
    bool written = false;
    {
        // The writer is destroyed at the end of this block, before the file is renamed.
        QPdfWriter writer(partial);
        writer.setTitle(doc.name);
        writer.setResolution(kPdfResolution);
        setPaper(writer, doc);
        written = drawDocument(writer, doc);
    }
    if (written) {
        // QFile::rename does not replace an existing file, so the old target is removed first.
        QFile::remove(path);
        written = QFile::rename(partial, path);
    }
    if (!written) {
        // The partial file is removed after a failure in either drawing or renaming.
        QFile::remove(partial);
        Msg::box(QStringLiteral("No se pudo grabar el archivo %1").arg(QDir::toNativeSeparators(path)),
                 Msg::Exclamation);
    }
    return written;
}

} // namespace Report
