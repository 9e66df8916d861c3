/*
 * Entry points that open the user's dialogs through Dialogs::chooser() and return 1 for a choice
 * and 0 otherwise, also through an optional retCode. They turn older-style arguments into request
 * structs: a packed colour integer, a path with a drive letter, an extension, or font style
 * letters. finish sets the result and shows a failure's description. The file also has a copy
 * routine with a retry prompt and a modeless calculator launcher. The QZCMDDLG_MOD forms of the
 * file dialogs put the current folder back afterwards.
 */
#include "ui/dialogs/qzcmddlg.h"

#include "core/file_errors.h"
#include "core/messages.h"
#include "ui/dialogs/calc_window.h"
#include "ui/dialogs/chooser.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

using Dialogs::Status;

namespace {

// The member's result: 1 for a choice, 0 otherwise; a failure other than a cancel
// shows its description.
int finish(Status status, const QString& error, int* retCode) {
    if (status == Status::Failed) Msg::box(error, Msg::OkOnly);
    const int rc = status == Status::Chosen ? 1 : 0;
    // retCode may be null; the return value carries the same result.
    if (retCode) *retCode = rc;
    return rc;
}

int chooseFile(QString& selected, const Dialogs::FileRequest& request, int* retCode) {
    const auto c = Dialogs::chooser().file(request);
    // Anything other than a choice leaves the selection empty.
    selected = c.status == Status::Chosen ? c.value : QString();
    return finish(c.status, c.error, retCode);
}

// Runs `dialog` and puts the current folder back afterwards, wherever the user browsed.
template <typename F> int keepingCurrentFolder(F dialog) {
    // The current folder is noted before the dialog and restored after it, whatever the user
    // browsed to.
    const QString noted = QDir::currentPath();
    const int rc = dialog();
    QDir::setCurrent(noted);
    return rc;
}

// One attempt at the copy, through a temporary file renamed over the target, so a
// failure half way leaves the target as it was.
bool copyOnce(const QString& source, const QString& target, QString& error) {
    // The system's reason is noted right after the call that failed (Qt has none for a
    // short write).
    int err = 0;
    QFile in(source);
    // Each lambda fills error and returns false, so a failing step can simply return through it.
    const auto cannotRead = [&] {
        error =
            QStringLiteral("No se puede leer el archivo %1: %2").arg(source, file_errors::reason(in, err));
        return false;
    };
    if (!file_errors::attempt(err, [&] { return in.open(QIODevice::ReadOnly); })) return cannotRead();
    // Unbuffered, so a short write (a full disk) shows in write() itself: a buffered one is
    // written at the commit, which keeps a file cut short as if it were whole.
    QSaveFile out(target);
    const auto cannotWrite = [&] {
        error = QStringLiteral("No se puede escribir el archivo %1: %2")
                    .arg(target, file_errors::reason(out, err));
        return false;
    };
    if (!file_errors::attempt(err, [&] { return out.open(QIODevice::WriteOnly | QIODevice::Unbuffered); }))
        return cannotWrite();
    while (!in.atEnd()) {
        QByteArray chunk;
        if (!file_errors::attempt(err, [&] {
                // Copies in 1 MiB chunks, so large files never sit whole in memory.
                chunk = in.read(1 << 20);
                return in.error() == QFileDevice::NoError;
            }))
            return cannotRead();
        // A chunk counts as written only when every byte of it is written.
        if (!file_errors::attempt(err, [&] { return out.write(chunk) == chunk.size(); }))
            return cannotWrite();
    }
    // commit replaces the target. An early return skips it, and an uncommitted QSaveFile discards
    // its temporary file when destroyed.
    if (!file_errors::attempt(err, [&] { return out.commit(); })) return cannotWrite();
    return true;
}

} // namespace

namespace Dialogs {

QString localFolder(const QString& path) {
    // An empty path opens on the current folder.
    if (path.isEmpty()) return QDir::currentPath();
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:[\\\\/]?(.*)$"));
    const QRegularExpressionMatch m = drive.match(path);
    if (!m.hasMatch()) return QDir::fromNativeSeparators(path);
    QString rest = m.captured(1);
    rest.replace(u'\\', u'/');
    // A drive path is mapped under the home folder. For example, "D:\Data\x" becomes home/Data/x,
    // or home itself when that folder does not exist.
    const QString local = QDir::cleanPath(QDir::home().filePath(rest));
    return QDir(local).exists() ? local : QDir::homePath();
}

QStringList fileFilters(const QString& extension) {
    const QString all = QStringLiteral("All Files (*.*) (*)");
    if (extension.isEmpty() || extension == u"*") return {QStringLiteral("*.* (*)"), all};
    QStringList patterns{QStringLiteral("*.") + extension};
    for (const QString& e : {extension.toUpper(), extension.toLower()})
        if (!patterns.contains(QStringLiteral("*.") + e)) patterns << QStringLiteral("*.") + e;
    // Example: "txt" gives "*.txt (*.txt *.TXT)" followed by the all-files filter.
    return {QStringLiteral("*.%1 (%2)").arg(extension, patterns.join(u' ')), all};
}

} // namespace Dialogs

namespace CMDDLGS {

int QzSelColor(quint32& selected, quint32 defaultColor, int* retCode) {
    // The low byte is red, the next is green and the next is blue.
    const QColor initial(int(defaultColor & 0xFF), int(defaultColor >> 8 & 0xFF),
                         int(defaultColor >> 16 & 0xFF));
    const auto c = Dialogs::chooser().color(initial);
    // A cancel or failure sets selected to 0.
    selected = c.status == Status::Chosen ? Dialogs::rgb(c.value.red(), c.value.green(), c.value.blue()) : 0;
    return finish(c.status, c.error, retCode);
}

int QzSelFile(QString& selected, const QString& initialPath, const QString& extensions,
              const QString& caption, const QString&, int, int* retCode) {
    // An open dialog with no proposed name. The button caption and type arguments are not used.
    return chooseFile(
        selected,
        {caption, Dialogs::localFolder(initialPath), Dialogs::fileFilters(extensions), QString(), false},
        retCode);
}

int QzNewFile(QString& selected, const QString& initialPath, const QString& defaultName,
              const QString& extensions, const QString& caption, int* retCode) {
    return chooseFile(
        selected,
        {caption, Dialogs::localFolder(initialPath), Dialogs::fileFilters(extensions), defaultName, true},
        retCode);
}

int QzSelFont(QString& selectedFont, float& selectedSize, QString& selectedStyle, int* retCode) {
    const auto c = Dialogs::chooser().font();
    // The outputs are cleared first, so a cancel leaves them empty and 0.
    selectedFont.clear();
    selectedSize = 0;
    selectedStyle.clear();
    if (c.status == Status::Chosen) {
        selectedFont = c.value.family;
        selectedSize = float(c.value.pointSize);
        // Style letters come in the order B, I, U, S; bold with underline gives "BU".
        if (c.value.bold) selectedStyle += u'B';
        if (c.value.italic) selectedStyle += u'I';
        if (c.value.underline) selectedStyle += u'U';
        if (c.value.strikeOut) selectedStyle += u'S';
    }
    return finish(c.status, c.error, retCode);
}

int QzSelPict(QString&, const QString&, const QString&, const QString&, int*) {
    return 0;
}

int QzSelPrn(QString& selected, int* retCode) {
    auto c = Dialogs::chooser().printer(kPrintDialogFlags);
    // A dialog that gives no device name, or the cancel name, was cancelled.
    if (c.status == Status::Chosen && (c.value.deviceName.isEmpty() || c.value.deviceName == u"QZCANCEL"))
        c.status = Status::Cancelled;
    selected.clear();
    if (c.status == Status::Chosen) {
        AppPrinter::choose(c.value);
        selected = c.value.deviceName;
    }
    return finish(c.status, c.error, retCode);
}

int QzCopyFile(const QString& source, const QString& target, int* retCode) {
    QString error;
    // Retries until the copy succeeds or the user answers anything but Yes. Declining gives 0 with
    // no further message.
    for (;;) {
        if (copyOnce(source, target, error)) return finish(Status::Chosen, QString(), retCode);
        const int answer =
            Msg::box(error + QStringLiteral("\n\nRetry ?"), Msg::YesNo | Msg::Critical | Msg::DefaultButton2,
                     QStringLiteral("Copy File Error"));
        if (answer != Msg::Yes) return finish(Status::Cancelled, QString(), retCode);
    }
}

int QzCalculator(int* retCode) {
    // Modeless and heap-allocated, it deletes itself when finished. The function returns 1 at once
    // and reads no value back.
    auto* calc = new Calc();
    calc->setModal(false);
    QObject::connect(calc, &QDialog::finished, calc, &QObject::deleteLater);
    calc->show();
    return finish(Status::Chosen, QString(), retCode);
}

} // namespace CMDDLGS

namespace QZCMDDLG_MOD {

int SelectFile(QString& selected, const QString& initialPath, const QString& extensions,
               const QString& caption, const QString& buttonCaption, int buttonsType, int* retCode) {
    return keepingCurrentFolder([&] {
        return CMDDLGS::QzSelFile(selected, initialPath, extensions, caption, buttonCaption, buttonsType,
                                  retCode);
    });
}

int SelectNewFile(QString& selected, const QString& initialPath, const QString& defaultName,
                  const QString& extensions, const QString& caption, int* retCode) {
    return keepingCurrentFolder(
        [&] { return CMDDLGS::QzNewFile(selected, initialPath, defaultName, extensions, caption, retCode); });
}

int SelectFileBasic(QString& selected, const QString& initialPath, const QString& extensions,
                    const QString& caption, const QString& buttonCaption, int* retCode) {
    // buttonsType is passed as 0.
    return SelectFile(selected, initialPath, extensions, caption, buttonCaption, 0, retCode);
}

int SelectColor(quint32& selected, quint32 defaultColor, int* retCode) {
    return CMDDLGS::QzSelColor(selected, defaultColor, retCode);
}

int SelectFont(QString& selectedFont, float& selectedSize, QString& selectedStyle, int* retCode) {
    return CMDDLGS::QzSelFont(selectedFont, selectedSize, selectedStyle, retCode);
}

int SelectPrinter(QString& selected, int* retCode) {
    return CMDDLGS::QzSelPrn(selected, retCode);
}

int CopyFile(const QString& source, const QString& target, int* retCode) {
    return CMDDLGS::QzCopyFile(source, target, retCode);
}

int SelectFolder(QString& folder, const QString& initialFolder, const QString& title, int* retCode) {
    // The folder browser starts from the same drive-letter mapping as the file dialogs.
    const auto c = Dialogs::chooser().folder({title, Dialogs::localFolder(initialFolder)});
    folder = c.status == Status::Chosen ? c.value : QString();
    // The browser reports no errors of its own: a failure counts as a cancel.
    const int rc = c.status == Status::Chosen ? 1 : 0;
    if (retCode) *retCode = rc;
    return rc;
}

} // namespace QZCMDDLG_MOD
