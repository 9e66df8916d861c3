#pragma once
// The dialogs that ask the user for a file, a folder, a font, a colour or a printer,
// behind one replaceable service. The application uses Qt's dialogs; tests install a
// ScriptedChooser that records every request and answers from a script, so that the
// features built on these dialogs run without a window.

#include <QColor>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

namespace Dialogs {

// How one dialog ended.
enum class Status { Chosen, Cancelled, Failed };

template <typename T> struct Choice {
    Status status = Status::Cancelled;
    T value{};
    QString error; // the description of a failure

    static Choice chosen(T v) { return {Status::Chosen, std::move(v), QString()}; }
    static Choice cancelled() { return {}; }
    static Choice failed(QString why) { return {Status::Failed, T{}, std::move(why)}; }
};

struct FileRequest {
    QString title;
    QString folder;       // the folder it opens on
    QStringList filters;  // Qt name filters; the first one is selected
    QString proposedName; // save dialogs: the name offered
    bool save = false;    // a save dialog (asks before overwriting) instead of an open one
};

struct FolderRequest {
    QString title;
    QString folder; // the folder it opens on
};

struct FontChoice {
    QString family;
    double pointSize = 0;
    bool bold = false, italic = false, underline = false, strikeOut = false;
};

// A printer and the settings chosen for it.
struct PrinterSetup {
    QString deviceName;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    int copies = 1;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::PaperSource paperSource = QPrinter::Auto;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    int resolution = 0; // dots per inch; 0 keeps the printer's own
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
};

class Chooser {
public:
    virtual ~Chooser() = default;
    virtual Choice<QString> file(const FileRequest& request) = 0;
    virtual Choice<QString> folder(const FolderRequest& request) = 0;
    virtual Choice<FontChoice> font() = 0;
    virtual Choice<QColor> color(const QColor& initial) = 0;
    // `flags` are the caller's print-dialog flags (print to file is never offered).
    virtual Choice<PrinterSetup> printer(int flags) = 0;
};

// The installed chooser; without one, the one showing Qt's dialogs.
Chooser& chooser();
// Installs `c` (not owned); nullptr goes back to Qt's dialogs.
void setChooser(Chooser* c);

// Qt's dialogs.
class QtChooser : public Chooser {
public:
    Choice<QString> file(const FileRequest& request) override;
    Choice<QString> folder(const FolderRequest& request) override;
    Choice<FontChoice> font() override;
    Choice<QColor> color(const QColor& initial) override;
    Choice<PrinterSetup> printer(int flags) override;
};

// A chooser for tests: records the requests and answers each kind of dialog from its
// own script; a dialog with nothing scripted is cancelled. `whileOpen` runs inside
// every dialog, as the user's own actions would (browsing elsewhere, say).
class ScriptedChooser : public Chooser {
public:
    ScriptedChooser();           // installs itself
    ~ScriptedChooser() override; // puts the previous chooser back

    Choice<QString> file(const FileRequest& request) override;
    Choice<QString> folder(const FolderRequest& request) override;
    Choice<FontChoice> font() override;
    Choice<QColor> color(const QColor& initial) override;
    Choice<PrinterSetup> printer(int flags) override;

    std::deque<Choice<QString>> files, folders;
    std::deque<Choice<FontChoice>> fonts;
    std::deque<Choice<QColor>> colors;
    std::deque<Choice<PrinterSetup>> printers;

    QList<FileRequest> fileRequests;
    QList<FolderRequest> folderRequests;
    QList<QColor> colorRequests;
    QList<int> printerRequests;
    int fontRequests = 0;
    std::function<void()> whileOpen;

private:
    Chooser* previous_;
};

} // namespace Dialogs

// The printer the application prints on: the system's default printer until the
// user chooses one.
namespace AppPrinter {
// The chosen printer, or nothing while the system's default is followed.
std::optional<Dialogs::PrinterSetup> chosen();
void choose(const Dialogs::PrinterSetup& setup);
void followSystemDefault();
// Sets up `printer` with the chosen printer (when it is installed) and settings.
void applyTo(QPrinter& printer);
} // namespace AppPrinter
