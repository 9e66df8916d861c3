/*
 * File, text and system helpers of the runtime. Texts turn into bytes and back as windows-1252 for
 * files and Base64. File lookups take a path whose last part may be a wildcard pattern, and
 * matches() resolves that pattern against the folder. SaveValues writes the values of a list of
 * elements one per line in a tagged text form (savedForm) and reads them back into the same
 * elements (fromSavedForm), either from a file or from a command text split by NextToken. Random
 * and RandomSeed share one process-wide generator state.
 */
#include "core/utilities.h"

#include "core/clock.h"
#include "core/decimal_text.h"
#include "core/messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QSysInfo>
#include <random>

namespace {

QByteArray toBytes(const QString& text) {
    QStringEncoder encode("windows-1252");
    return encode(text);
}

QString fromBytes(const QByteArray& bytes) {
    QStringDecoder decode("windows-1252");
    return decode(bytes);
}

// Files the path matches: its folder and the pattern of its last part.
QStringList matches(const QString& path, QDir& dir) {
    const QFileInfo info(path);
    dir = info.dir();
    if (info.fileName().isEmpty() || !dir.exists()) return {};
    return dir.entryList({info.fileName()}, QDir::Files, QDir::Name);
}

QString& programFolderOverride() {
    static QString folder;
    return folder;
}

QString withSlash(QString folder) {
    if (!folder.endsWith(u'/')) folder += u'/';
    return folder;
}

// Creates the file `path` that did not exist, with `bytes` in it, readable and writable by
// its owner alone (a temporary folder is open to every user of the machine); false (nothing
// written over) when the file is there already or cannot be written whole.
bool writeNew(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // NewOnly makes the open fail when the file already exists, so an existing file is never
    // overwritten.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (f.write(bytes) == bytes.size() && f.flush()) return true;
    // A partly written file is removed, so no half file stays behind.
    f.remove();
    return false;
}

bool writeAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    // Truncate replaces any earlier content of an existing file.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

// ---- The saved-values form ---------------------------------------------------

QString savedForm(const QzValue& v) {
    if (v.isText())
        return u'"' + QString(v.text()).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    if (v.isBool()) return v.boolean() ? QStringLiteral("#TRUE#") : QStringLiteral("#FALSE#");
    if (v.isNull()) return QStringLiteral("#NULL#");
    // A date is always written with a time of day, between # signs.
    if (v.isDate()) return u'#' + v.date().dateTime().toString(u"yyyy-MM-dd HH:mm:ss") + u'#';
    return v.toText(); // numbers in point notation; empty as nothing
}

// Reads one saved line back; `like` is the element it goes into (an amount stays an amount).
QzValue fromSavedForm(const QString& line, const QzValue& like) {
    const QString t = line.trimmed();
    if (t.isEmpty()) return QzValue();
    if (t.startsWith(u'"')) {
        QString inner = t.mid(1);
        // A missing closing quote is tolerated: the rest of the line is the text.
        if (inner.endsWith(u'"')) inner.chop(1);
        return QzValue(inner.replace(QStringLiteral("\"\""), QStringLiteral("\"")));
    }
    if (t == u"#TRUE#") return QzValue(true);
    if (t == u"#FALSE#") return QzValue(false);
    if (t == u"#NULL#") return QzValue::null();
    // At least one character must sit between the # signs, so "##" is not read as a date.
    if (t.size() > 2 && t.startsWith(u'#') && t.endsWith(u'#'))
        return QzValue(QzDate::fromStorage(t.mid(1, t.size() - 2)));
    // The line is read as a number with '.' as the decimal point; a line that is not a number
    // comes back as text.
    const auto d = qz_decimal::parse(t, u'.', QChar(0xFFFF));
    if (!d) return QzValue(t);
    // The element that receives the value decides the type: an amount stays an amount when the
    // conversion succeeds, and anything else becomes a double.
    if (like.isMoney()) {
        if (const auto m = d->toMoney()) return QzValue(*m);
    }
    return QzValue(d->toDouble());
}

// seeded is set by RandomSeed; initialised is set by the first draw of Random.
struct RandomState {
    std::mt19937_64 generator;
    bool seeded = false;
    bool initialised = false;
};

RandomState& randomState() {
    static RandomState state;
    return state;
}

} // namespace

namespace qz_stdfu_mod {

QString NextToken(QString& command) {
    QString word;
    int consumed = 0;
    // An unquoted word ends at the first blank. With no blank, the result is an empty word and the
    // command is left as it was.
    if (!command.startsWith(u'"')) {
        const int blank = command.indexOf(u' ');
        if (blank < 0) return {};
        word = command.left(blank);
        consumed = blank + 1;
    } else {
        int close = -1;
        for (int i = 1; i < command.size(); ++i) {
            if (command[i] != u'"') continue;
            // A doubled quote inside a quoted word is part of the word, not its end.
            if (i + 1 < command.size() && command[i + 1] == u'"') {
                ++i;
                continue;
            }
            close = i;
            break;
        }
        // A quote never closed takes the rest of the text.
        const int end = close < 0 ? command.size() : close;
        word = command.mid(1, end - 1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        // The consumed count is end + 2, which skips the closing quote and the blank after it. It
        // is capped at the length of the command.
        consumed = qMin(end + 2, int(command.size()));
    }
    // The rest is trimmed and gets one trailing blank, so the next unquoted word still finds a
    // blank to end at. Example: `"a ""b"" c" d ` gives the word `a "b" c` and leaves `d `.
    command = command.mid(consumed).trimmed() + u' ';
    return word;
}

QString CollapseBlanks(const QString& text) {
    // Each run of two or more blanks becomes one blank.
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    return QString(text).replace(blanks, QStringLiteral(" "));
}

QString FormatText(const QString& text, const QString& picture) {
    QString t = text;
    // When the picture has both '>' and '<', '>' wins.
    if (picture.contains(u'>'))
        t = t.toUpper();
    else if (picture.contains(u'<'))
        t = t.toLower();
    const bool leftToRight = picture.contains(u'!');
    QString pic = picture;
    pic.remove(u'>').remove(u'<').remove(u'!');
    const int places = int(pic.count(u'@') + pic.count(u'&'));
    // A picture with no '@' or '&' slots is returned in place of the text; an empty picture
    // returns the text.
    if (places == 0) return pic.isEmpty() ? t : pic;
    QString out;
    if (leftToRight) {
        int next = 0, seen = 0;
        for (QChar p : pic) {
            if (p != u'@' && p != u'&') {
                out += p;
                continue;
            }
            ++seen;
            // Example: text "ab" with picture "!@@@" fills 'a' and 'b' into the first two slots,
            // and the last '@' gets a blank, giving "ab ".
            if (seen == places) { // the last slot takes the rest
                const QString rest = t.mid(next);
                out += rest.isEmpty() && p == u'@' ? QStringLiteral(" ") : rest;
                next = t.size();
            } else if (next < t.size()) {
                out += t[next++];
            } else if (p == u'@') {
                out += u' ';
            }
        }
        return out;
    }
    // Without '!', slots fill from the right and the leftmost slot takes whatever is left.
    // Example: "12345" with "@@-@@" gives "123-45".
    int next = t.size() - 1, seen = 0;
    for (int i = pic.size() - 1; i >= 0; --i) {
        const QChar p = pic[i];
        if (p != u'@' && p != u'&') {
            out.prepend(p);
            continue;
        }
        ++seen;
        if (seen == places) { // the first slot takes what is left
            const QString rest = t.left(next + 1);
            out.prepend(rest.isEmpty() && p == u'@' ? QStringLiteral(" ") : rest);
            next = -1;
        } else if (next >= 0) {
            out.prepend(t[next--]);
        } else if (p == u'@') {
            out.prepend(u' ');
        }
    }
    return out;
}

QString FormatLongText(const QString& text, const QString& picture) {
    QString out;
    // The text is formatted in pieces of 240 characters, and the pieces are joined. The loop stops
    // as soon as the rest holds only blanks.
    for (QString rest = text; !rest.trimmed().isEmpty(); rest = rest.mid(240))
        out += FormatText(rest.left(240), picture);
    return out;
}

QString Base64Encode(const QString& text) {
    // Base64 of the windows-1252 bytes of the text.
    return QString::fromLatin1(toBytes(text).toBase64());
}

QString Base64Decode(const QString& text) {
    return fromBytes(QByteArray::fromBase64(text.toLatin1()));
}

QString FindFile(const QString& path) {
    QDir dir;
    const QStringList found = matches(path, dir);
    // Only the file name of the first match, sorted by name, comes back, without its folder.
    return found.isEmpty() ? QString() : found.first();
}

qint16 FileExists(const QString& path) {
    return FindFile(path).isEmpty() ? 0 : 1;
}

qint16 FileExistsFlag(const QString& path) {
    return FileExists(path);
}

bool DeleteFile(const QString& path) {
    QDir dir;
    const QStringList found = matches(path, dir);
    if (found.isEmpty()) return false;
    bool ok = true;
    for (const QString& name : found)
        ok = dir.remove(name) && ok;
    return ok;
}

QString ReadFile(const QString& path) {
    if (!FileExists(path)) return {};
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // The whole file is decoded as windows-1252; a missing or unopenable file gives an empty text.
    return fromBytes(f.readAll());
}

QString ReadFileIfNamed(const QString& path) {
    return path.trimmed().isEmpty() ? QString() : ReadFile(path);
}

QString programFolder() {
    // The set folder wins over the application folder; it is already stored with a trailing slash.
    if (!programFolderOverride().isEmpty()) return programFolderOverride();
    return withSlash(QCoreApplication::applicationDirPath());
}

void setProgramFolder(const QString& folder) {
    programFolderOverride() = folder.isEmpty() ? QString() : withSlash(folder);
}

QString temporaryFolder() {
    // TEMP is tried first, then TMP, each trimmed, and then Qt's temporary path.
    for (const char* name : {"TEMP", "TMP"}) {
        const QString v = qEnvironmentVariable(name).trimmed();
        if (!v.isEmpty()) return v;
    }
    return QDir::tempPath();
}

QString TempName() {
    // "_qz0" followed by four digits from 0000 to 9999, for example "_qz00042".
    return QStringLiteral("_qz0%1").arg(QRandomGenerator::global()->bounded(10000), 4, 10, QLatin1Char('0'));
}

QString TempFileName(const QString& folder) {
    QString last;
    // Up to ten random names are tried in the given folder (or the temporary one), then ten in the
    // program folder. The first name that does not exist is returned.
    const QStringList folders{folder.trimmed().isEmpty() ? temporaryFolder() : folder.trimmed(),
                              programFolder()};
    for (const QString& dir : folders) {
        for (int i = 0; i < 10; ++i) {
            last = QFileInfo(QDir(dir).filePath(TempName() + QStringLiteral(".TMP"))).absoluteFilePath();
            if (!QFileInfo::exists(last)) return last;
        }
    }
    // When all twenty names exist, the message is shown and the last name tried is returned.
    Msg::box(QStringLiteral("Error Cannot Open File in ") + QDir::cleanPath(programFolder()), Msg::OkOnly);
    return last;
}

QString WriteTempFile(const QString& text, const QString& folder) {
    if (text.isEmpty()) return {};
    const QString path = TempFileName(folder);
    // writeNew also fails if a file of that name appeared after TempFileName checked it; the
    // result is then empty.
    return writeNew(path, toBytes(text)) ? path : QString();
}

void SaveValues(QString& path, int mode, bool deleteAfter, bool create, QList<SavedElement>& list) {
    const bool isFile = !path.isEmpty() && QFileInfo(path).isFile();
    // Mode 0 writes and any other mode reads. Without `create`, writing happens only when `path`
    // names an existing file.
    if (mode == 0) {
        if (!create && !isFile) return;
        QString text;
        for (const SavedElement& e : list)
            for (const QzValue& v : e.values)
                text += savedForm(v) + QStringLiteral("\r\n");
        if (!path.isEmpty()) {
            writeAll(path, toBytes(text));
            return;
        }
        // With no path, the values go to a new temporary file, and `path` is set to it only when
        // the write succeeds.
        const QString target = TempFileName();
        if (writeNew(target, toBytes(text))) path = target;
        return;
    }
    QStringList source;
    bool fromFile = false;
    if (isFile) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) return;
        source = fromBytes(f.readAll()).split(QStringLiteral("\r\n"));
        if (!source.isEmpty() && source.last().isEmpty()) source.removeLast(); // after the last line
        fromFile = true;
    } else {
        // When `path` is not a file, its own text is split into words, and each word is quoted so
        // that it reads back as a text.
        QString command = path.trimmed() + u' ';
        for (QString word = NextToken(command); !word.isEmpty(); word = NextToken(command))
            source << u'"' + QString(word).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"';
    }
    int next = 0;
    for (SavedElement& e : list) {
        for (QzValue& v : e.values) {
            // When the source runs out, the values left keep what they held; extra source lines
            // are ignored.
            if (next >= source.size()) break;
            v = fromSavedForm(source[next++], v);
        }
    }
    // Only a file that was read is deleted, never one that was written.
    if (fromFile && deleteAfter) QFile::remove(path);
}

double Random() {
    RandomState& s = randomState();
    // The clock seeds the generator only on the first draw, and only if RandomSeed was never
    // called; later draws continue the same sequence.
    if (!s.seeded && !s.initialised) s.generator.seed(quint64(Clock::now().toMSecsSinceEpoch()));
    s.initialised = true;
    return std::uniform_real_distribution<double>(0.0, 1.0)(s.generator);
}

int RandomSeed(double seed) {
    RandomState& s = randomState();
    // The same seed always gives the same sequence, and seeded stays true, so Random never reseeds
    // from the clock afterwards.
    s.generator.seed(std::hash<double>{}(seed));
    s.seeded = true;
    return 0;
}

QString WorkstationName(int bufferLength) {
    // bufferLength caps the length of the result; a negative one gives an empty text.
    return QSysInfo::machineHostName().trimmed().left(qMax(bufferLength, 0));
}

QString NetworkUserName(int bufferLength) {
    QString user = qEnvironmentVariable("LOGNAME").trimmed();
    // An unset or blank LOGNAME gives "GUEST".
    if (user.isEmpty()) user = QStringLiteral("GUEST");
    return user.left(qMax(bufferLength, 0));
}

} // namespace qz_stdfu_mod

namespace QZ_AXFUN {

QString FirstMatchingFile(const QString& path) {
    return qz_stdfu_mod::FindFile(path);
}

} // namespace QZ_AXFUN
