#include "ui/shell/qzshell.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace {

clsQZShell::Opener& opener() {
    static clsQZShell::Opener fn = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return fn;
}

// A web link: only the first four letters are compared, so the secure scheme counts too.
bool isWebLink(const QString& text) {
    return text.trimmed().left(4).toUpper() == u"HTTP";
}

bool isLink(const QString& text) {
    return isWebLink(text) || text.trimmed().startsWith(u"mailto:", Qt::CaseInsensitive);
}

// A relative name is looked for in the working folder, then beside the program.
QString findFile(const QString& name) {
    const QFileInfo direct(name);
    if (direct.isFile()) return direct.absoluteFilePath();
    if (direct.isRelative()) {
        const QFileInfo beside(QDir(QCoreApplication::applicationDirPath()).filePath(name));
        if (beside.isFile()) return beside.absoluteFilePath();
    }
    return QString();
}

// Opens a link or an existing file; a missing file opens nothing and shows nothing.
bool openText(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return false;
    if (isLink(t)) return opener()(QUrl(t));
    const QString path = findFile(t);
    if (path.isEmpty()) return false;
    return opener()(QUrl::fromLocalFile(path));
}

int runAndWait(const QString& program, const QStringList& args) {
    QProcess process;
    QEventLoop loop;
    bool failedToStart = false;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    process.start(program, args);
    // The loop ends on the process's own signals: no polling that could miss its end.
    if (!failedToStart && process.state() != QProcess::NotRunning) loop.exec();
    if (failedToStart) return QFileInfo::exists(program) ? 5 /* access denied */ : 2 /* not found */;
    return 0;
}

} // namespace

void clsQZShell::setOpener(Opener fn) {
    opener() = fn ? std::move(fn) : Opener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

int clsQZShell::QZExploreFolder(const QString& folder, qintptr) {
    const QFileInfo info(folder.trimmed());
    if (info.isDir()) opener()(QUrl::fromLocalFile(info.absoluteFilePath()));
    return 0;
}

int clsQZShell::QZOpenDoc(const QString& document, qintptr) {
    const QString t = document.trimmed();
    // Only a web link counts as existing without a file of that name.
    if (!isWebLink(t) && findFile(t).isEmpty()) return -1;
    openText(t);
    return 0;
}

int clsQZShell::QZShellApp(const QString& text, const QString& modalFlag, qintptr) {
    bool ok = false;
    const double flag = modalFlag.trimmed().toDouble(&ok);
    if (ok && flag != 0) {
        QZShellModal(text);
        return 0;
    }
    openText(text);
    return 0;
}

int clsQZShell::QZPrintDoc(const QString& document, qintptr) {
    openText(document);
    return 0;
}

int clsQZShell::QZShellModal(const QString& commandLine) {
    QStringList parts = QProcess::splitCommand(commandLine);
    if (parts.isEmpty()) return 2;
    const QString program = parts.takeFirst();
    return runAndWait(program, parts);
}

int qz_stdfu_mod::ShellAndWait(const QString& program, const QString& argument) {
    runAndWait(program, argument.isEmpty() ? QStringList() : QStringList{argument});
    return 0;
}
