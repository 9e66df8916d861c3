/*
 * A process-wide pointer chooses between an installed Chooser and a static QtChooser. A
 * ScriptedChooser installs itself when built and puts back the chooser it replaced when destroyed,
 * so nested ones unwind in reverse order. Each scripted method records its request, then pops the
 * next answer from its own queue. AppPrinter keeps the chosen printer setup in a function-local
 * static. QtChooser::printer applies that setup before its dialog opens.
 */
#include "ui/dialogs/chooser.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

namespace Dialogs {
namespace {

// Not owned; null means the Qt dialogs.
Chooser* installed = nullptr;

// Takes the next scripted answer; a dialog with nothing scripted is cancelled.
template <typename T> Choice<T> next(std::deque<Choice<T>>& script, const std::function<void()>& whileOpen) {
    // whileOpen runs before the script is read, so an answer it queues is the one returned.
    if (whileOpen) whileOpen();
    if (script.empty()) return Choice<T>::cancelled();
    Choice<T> c = std::move(script.front());
    script.pop_front();
    return c;
}

} // namespace

Chooser& chooser() {
    // Created on first use and kept for the life of the program.
    static QtChooser qt;
    return installed ? *installed : qt;
}

void setChooser(Chooser* c) {
    installed = c;
}

Choice<QString> QtChooser::file(const FileRequest& r) {
    // The first filter is passed in as the selected one; the dialog may change it.
    QString filter = r.filters.value(0);
    const QString joined = r.filters.join(QStringLiteral(";;"));
    const QString name =
        r.save ? QFileDialog::getSaveFileName(nullptr, r.title, QDir(r.folder).filePath(r.proposedName),
                                              joined, &filter)
               : QFileDialog::getOpenFileName(nullptr, r.title, r.folder, joined, &filter);
    // An empty name is how the Qt dialog reports a cancel.
    if (name.isEmpty()) return Choice<QString>::cancelled();
    return Choice<QString>::chosen(QDir::toNativeSeparators(name));
}

Choice<QString> QtChooser::folder(const FolderRequest& r) {
    const QString dir =
        QFileDialog::getExistingDirectory(nullptr, r.title, r.folder, QFileDialog::ShowDirsOnly);
    if (dir.isEmpty()) return Choice<QString>::cancelled();
    return Choice<QString>::chosen(QDir::toNativeSeparators(dir));
}

Choice<FontChoice> QtChooser::font() {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok);
    if (!ok) return Choice<FontChoice>::cancelled();
    return Choice<FontChoice>::chosen(
        {f.family(), f.pointSizeF(), f.bold(), f.italic(), f.underline(), f.strikeOut()});
}

Choice<QColor> QtChooser::color(const QColor& initial) {
    const QColor c = QColorDialog::getColor(initial);
    // An invalid colour means the dialog was cancelled.
    if (!c.isValid()) return Choice<QColor>::cancelled();
    return Choice<QColor>::chosen(c);
}

Choice<PrinterSetup> QtChooser::printer(int) {
    QPrinter printer;
    // The saved setup is applied first, so the dialog opens on it.
    AppPrinter::applyTo(printer);
    QPrintDialog dialog(&printer);
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    // Output other than the native format, such as to a file, counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || printer.outputFormat() != QPrinter::NativeFormat)
        return Choice<PrinterSetup>::cancelled();
    PrinterSetup s;
    s.deviceName = printer.printerName();
    s.colorMode = printer.colorMode();
    s.copies = printer.copyCount();
    s.duplex = printer.duplex();
    s.paperSource = printer.paperSource();
    s.pageSize = printer.pageLayout().pageSize();
    s.resolution = printer.resolution();
    s.orientation = printer.pageLayout().orientation();
    return Choice<PrinterSetup>::chosen(s);
}

// The replaced chooser is noted before this one installs itself, so the destructor can restore it.
ScriptedChooser::ScriptedChooser() : previous_(installed) {
    setChooser(this);
}

ScriptedChooser::~ScriptedChooser() {
    setChooser(previous_);
}

Choice<QString> ScriptedChooser::file(const FileRequest& request) {
    fileRequests.append(request);
    return next(files, whileOpen);
}

Choice<QString> ScriptedChooser::folder(const FolderRequest& request) {
    folderRequests.append(request);
    return next(folders, whileOpen);
}

Choice<FontChoice> ScriptedChooser::font() {
    ++fontRequests;
    return next(fonts, whileOpen);
}

Choice<QColor> ScriptedChooser::color(const QColor& initial) {
    colorRequests.append(initial);
    return next(colors, whileOpen);
}

Choice<PrinterSetup> ScriptedChooser::printer(int flags) {
    printerRequests.append(flags);
    return next(printers, whileOpen);
}

} // namespace Dialogs

namespace AppPrinter {
namespace {
std::optional<Dialogs::PrinterSetup>& store() {
    static std::optional<Dialogs::PrinterSetup> setup;
    return setup;
}
} // namespace

std::optional<Dialogs::PrinterSetup> chosen() {
    return store();
}

void choose(const Dialogs::PrinterSetup& setup) {
    store() = setup;
}

void followSystemDefault() {
    store().reset();
}

void applyTo(QPrinter& printer) {
    const auto& s = store();
    // With no chosen setup, the printer keeps its own defaults.
    if (!s) return;
    // The name is only set when that printer is installed; the other settings are applied either
    // way.
    if (!QPrinterInfo::printerInfo(s->deviceName).isNull()) printer.setPrinterName(s->deviceName);
    printer.setColorMode(s->colorMode);
    printer.setCopyCount(s->copies);
    printer.setDuplex(s->duplex);
    printer.setPaperSource(s->paperSource);
    printer.setPageSize(s->pageSize);
    if (s->resolution > 0) printer.setResolution(s->resolution);
    printer.setPageOrientation(s->orientation);
}

} // namespace AppPrinter
