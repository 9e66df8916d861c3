#include "ui/runtime/app_state.h"
#include "ui/runtime/named_entries.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTimer>
#include <QWidget>
#include <optional>
#include <utility>

#include <sys/stat.h>

#include "core/messages.h"

namespace qz_stdfu_mod {
namespace {

QString withSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// When `folder` last changed, to the nanosecond, as the file system keeps it (a QDateTime
// would be turned into local time, which reads the time zone again each time); none when
// it is not a folder.
std::optional<std::pair<qint64, qint64>> folderChangeTime(const QString& folder) {
    struct stat st;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
    return std::pair(qint64(st.st_mtim.tv_sec), qint64(st.st_mtim.tv_nsec));
}

// A file of `folder` whose name matches `name` ignoring case, as the Windows file
// system found it; the exact name first. Every panel looks up its pictures: the names of
// a folder are listed again only when the folder has changed, and a folder unchanged since
// it was listed answers from its listing alone (a file put in or taken away changes it).
QString findIgnoringCase(const QString& folder, const QString& name) {
    // A listing answers alone only for a folder unchanged for a while when it was made: the
    // time of a change is coarse, and two changes close together may bear the same one.
    struct Listing {
        std::pair<qint64, qint64> changed;
        bool settled = false;
        QSet<QString> names;
        QHash<QString, QString> byLowerName;
    };
    static QHash<QString, Listing> listings;
    const auto changed = folderChangeTime(folder);
    if (!changed) {
        listings.remove(folder);
        return {};
    }
    Listing& listing = listings[folder];
    const bool current = listing.settled && listing.changed == *changed;
    if (current ? listing.names.contains(name) : QFileInfo(folder + name).isFile()) return folder + name;
    if (!current) {
        const qint64 changedMs = changed->first * 1000 + changed->second / 1000000;
        listing = {*changed, QDateTime::currentMSecsSinceEpoch() - changedMs > 2000, {}, {}};
        for (const QString& entry : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
            listing.names.insert(entry);
            listing.byLowerName.insert(entry.toLower(), entry);
        }
    }
    const QString entry = listing.byLowerName.value(name.toLower());
    if (entry.isEmpty()) return {};
    return listing.settled || QFileInfo(folder + entry).isFile() ? folder + entry : QString();
}

// Maps a Windows path (with a drive, a network path or a leading backslash) to a path of
// this machine; returns an empty text for a path that is neither.
QString mapWindowsPath(QString value) {
    QString rest;
    if (value.size() >= 2 && value.at(1) == u':' && value.at(0).isLetter()) {
        rest = value.mid(2);
    } else if (value.startsWith(u'\\')) {
        rest = value;
    } else {
        return {};
    }
    rest.replace(u'\\', u'/');
    while (rest.startsWith(u'/'))
        rest.remove(0, 1);
    return QDir::cleanPath(QDir::homePath() + u'/' + rest);
}

// The value of `key` in section QZFiles of an INI file, as the Windows profile reader
// gives it: section and key names ignore case, blanks around the value are dropped and a
// value in quotes loses them. nullopt when the file or the key is missing.
std::optional<QString> iniValue(const QString& file, const QString& section, const QString& key) {
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) return std::nullopt;
    QStringDecoder decode("Windows-1252");
    QString text = decode.isValid() ? decode(f.readAll()) : QString::fromLatin1(f.readAll());
    bool inSection = false;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.startsWith(u'[')) {
            const int close = line.indexOf(u']');
            inSection =
                close > 0 && line.mid(1, close - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection || line.startsWith(u';')) continue;
        const int eq = line.indexOf(u'=');
        if (eq <= 0 || line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
        QString value = line.mid(eq + 1).trimmed();
        const int nul = value.indexOf(QChar(0));
        if (nul >= 0) value.truncate(nul);
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return std::nullopt;
}

} // namespace

QString programName() {
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().trimmed();
    return name.isEmpty() ? QStringLiteral("noval") : name;
}

QString localFolder(const QString& value, const QString& base) {
    if (value.isEmpty() || value == QLatin1String("\\")) return withSlash(QDir::homePath());
    const QString mapped = mapWindowsPath(value);
    if (!mapped.isEmpty()) return withSlash(mapped);
    if (QDir::isAbsolutePath(value)) return withSlash(QDir::cleanPath(value));
    return withSlash(QDir::cleanPath(base + value));
}

// The program's INI file in `dir`: its own name with ".ini", whatever the case of the letters.
static QString iniFileIn(const QString& dir) {
    QString file = findIgnoringCase(dir, programName() + QStringLiteral(".ini"));
    if (file.isEmpty()) file = findIgnoringCase(dir, QStringLiteral("noval.ini"));
    return file;
}

QString ReadIniText(const QString& section, const QString& key, const QString& fallback) {
    return iniValue(iniFileIn(programFolder()), section, key).value_or(fallback);
}

QString ReadIniPath(const QString& folder, const QString& key) {
    const QString dir = withSlash(folder);
    const auto value = iniValue(iniFileIn(dir), QStringLiteral("QZFiles"), key);
    if (!value) return dir;
    return localFolder(*value, dir);
}

QString ImagePath(const QString& name) {
    QString n = name.trimmed();
    if (n.isEmpty()) return {};
    QString full;
    if (n.contains(QLatin1String(":\\")) || n.contains(QLatin1String("\\\\")) || n.startsWith(u'/')) {
        full = n.startsWith(u'/') ? n : mapWindowsPath(n);
    } else {
        n.replace(u'\\', u'/');
        while (n.startsWith(QLatin1String("./")))
            n.remove(0, 2);
        full = QZ_DISP_MOD::graphPath() + n;
    }
    const QFileInfo info(full);
    const QString found = findIgnoringCase(withSlash(info.path()), info.fileName());
    return found;
}

namespace {
// Ends a wait early when the user presses a key or a mouse button.
class InputWatch : public QObject {
public:
    explicit InputWatch(QEventLoop& loop) : loop_(loop) { qApp->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress) loop_.quit();
        return false;
    }

private:
    QEventLoop& loop_;
};
} // namespace

void Sleep(int ms) {
    QEventLoop loop;
    InputWatch watch(loop);
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace qz_stdfu_mod

namespace QZ_DISP_MOD {
namespace {

struct State {
    QString dataPath;
    QString graphPath;
    int count = 0;
    bool ended = false;
    int shutdownPause = 800;
    std::vector<std::function<void()>> shutdownSteps;
    std::function<bool()> viewerAlive;
    std::function<void()> endAction;
    // The named entries: per name, one function per signature.
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> function;
        QString signature;
    };
    QHash<QString, QList<Entry>> objects;
    std::function<void(const QString&)> mismatch;
};

State& state() {
    static State s;
    return s;
}

// The names that the program can open by name.
const QStringList& knownObjects() {
    static const QStringList names = {
        QStringLiteral("PINICIO"),       QStringLiteral("WACERCA"),       QStringLiteral("PIMPORTAFERIADOS"),
        QStringLiteral("WFERIADOS"),     QStringLiteral("WVENCIMIENTOS"), QStringLiteral("RNOMENCLA"),
        QStringLiteral("PIMPORTANOMEN"), QStringLiteral("WQZABOUT"),      QStringLiteral("WAGENTES"),
        QStringLiteral("UNOVAL"),
    };
    return names;
}

void runShutdownSteps() {
    // Each step runs once, even when a step ends the program again.
    auto steps = std::move(state().shutdownSteps);
    state().shutdownSteps.clear();
    for (auto& step : steps)
        step();
}

void finish() {
    state().ended = true;
    if (state().endAction) {
        state().endAction();
    } else {
        QCoreApplication::exit(0);
        // An end reached before the main event loop runs (the main menu closed during
        // its own start) must still end it: leaving loops that are not running yet does
        // nothing, so the exit is also queued for the first loop that runs.
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    }
}

} // namespace

QString dataPath() {
    return state().dataPath.isEmpty() ? qz_stdfu_mod::programFolder() : state().dataPath;
}

QString graphPath() {
    return state().graphPath.isEmpty() ? qz_stdfu_mod::programFolder() : state().graphPath;
}

void setDataPath(const QString& folder) {
    state().dataPath = folder;
}

void setGraphPath(const QString& folder) {
    state().graphPath = folder;
}

int openPanelCount() {
    return state().count;
}

bool ended() {
    return state().ended;
}

void onShutdown(std::function<void()> step) {
    state().shutdownSteps.push_back(std::move(step));
}

void setViewerAlive(std::function<bool()> alive) {
    state().viewerAlive = std::move(alive);
}

void setEndAction(std::function<void()> end) {
    state().endAction = std::move(end);
}

void AddOpenPanel(int delta) {
    if (state().ended) return;
    state().count += delta;
    if (state().count != 0) return;
    runShutdownSteps();
    HideAllAndWait();
    finish();
}

void endNow() {
    if (state().ended) return;
    runShutdownSteps();
    finish();
}

void HideAllAndWait() {
    for (QWidget* w : QApplication::topLevelWidgets())
        w->hide();
    do {
        qz_stdfu_mod::Sleep(state().shutdownPause);
    } while (state().viewerAlive && state().viewerAlive());
}

int shutdownPause() {
    return state().shutdownPause;
}

void setShutdownPause(int ms) {
    state().shutdownPause = qMax(0, ms);
}

void showHourglass() {
    if (!QGuiApplication::overrideCursor() || QGuiApplication::overrideCursor()->shape() != Qt::WaitCursor)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void restoreStartupPointer() {
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

void registerObject(const QString& name, std::function<void()> open) {
    installEntry<>(name, std::move(open));
}

bool isRegistered(const QString& name) {
    return !state().objects.value(name).isEmpty();
}

void CallObject(const QString& name) {
    showHourglass();
    const bool known = knownObjects().contains(name);
    if (known && isRegistered(name)) {
        callEntry<>(name);
        return;
    }
    restoreStartupPointer();
    if (known) {
        Msg::box(QStringLiteral("Opcion no disponible"));
    } else {
        Msg::box(QStringLiteral(" Error Calling ") + name);
    }
}

void uninstallEntry(const QString& name) {
    state().objects.remove(name);
}

void setEntryMismatchHandler(std::function<void(const QString&)> handler) {
    state().mismatch = std::move(handler);
}

namespace entries_detail {

void install(const QString& name, std::type_index type, std::shared_ptr<void> function,
             const QString& signature) {
    QList<State::Entry>& entries = state().objects[name];
    for (State::Entry& e : entries) {
        if (e.type == type) {
            e.function = std::move(function);
            return;
        }
    }
    entries.append({type, std::move(function), signature});
}

std::shared_ptr<void> find(const QString& name, std::type_index type, const QString& signature, bool quiet) {
    const QList<State::Entry> entries = state().objects.value(name);
    for (const State::Entry& e : entries)
        if (e.type == type) return e.function; // held by the caller: the call may install others
    if (entries.isEmpty()) {
        if (!quiet) Msg::box(QStringLiteral("Opcion no disponible"));
        return nullptr;
    }
    QStringList installed;
    for (const State::Entry& e : entries)
        installed << e.signature;
    const QString message = QStringLiteral("%1 called as %2, installed as %3")
                                .arg(name, signature, installed.join(QStringLiteral(" and ")));
    if (state().mismatch) {
        state().mismatch(message);
    } else {
        qFatal("Named entry signature mismatch: %s", qPrintable(message));
    }
    return nullptr;
}

} // namespace entries_detail

void resetForTests() {
    State& s = state();
    s.count = 0;
    s.ended = false;
    s.shutdownSteps.clear();
    s.viewerAlive = nullptr;
    s.objects.clear();
    s.mismatch = nullptr;
}

} // namespace QZ_DISP_MOD
