/*
 * Keeps registry keys and values in a QSettings store whose own format writes the whole map
 * through QDataStream, so each value keeps its type. SplitKey turns a full key text into a root
 * handle, a key path and a value name, and group() turns root and path into a settings group named
 * by the root's hexadecimal handle. A key exists only while its ".key" marker is true;
 * CreateRegKeyNoCl sets that marker on every level of the path. openKey, QueryValue,
 * CreateRegKeyNoCl and SetValue each open a store of their own, and the writers sync it and check
 * its status, so no store is held between calls. WriteRegKey opens the key, or creates it if it is
 * missing, before SetValue stores a text or a 32-bit integer.
 */
#include "core/registry.h"

#include "core/messages.h"

#include <QDataStream>
#include <QSettings>
#include <QThread>

#include <memory>

namespace {

// A settings format that keeps each value's type (a text stays a text, a number a
// number), stored as a serialized map.
bool readStore(QIODevice& device, QSettings::SettingsMap& map) {
    // The stream reads one serialized QVariantMap and its entries are copied into the settings
    // map; the read counts as good only if the stream status is still Ok.
    QDataStream in(&device);
    QVariantMap m;
    in >> m;
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        map.insert(it.key(), it.value());
    return in.status() == QDataStream::Ok;
}

bool writeStore(QIODevice& device, const QSettings::SettingsMap& map) {
    QDataStream out(&device);
    out << QVariantMap(map);
    return out.status() == QDataStream::Ok;
}

QSettings::Format storeFormat() {
    // The format is registered once, when the static is first initialised, and every later call
    // reuses it.
    static const QSettings::Format f =
        QSettings::registerFormat(QStringLiteral("reg"), readStore, writeStore);
    return f;
}

// An empty path selects the default user-scope store in openStore.
QString& storeFile() {
    static QString path;
    return path;
}

std::unique_ptr<QSettings> openStore() {
    // With a store file set, that file is used; otherwise the store is a user-scope settings file
    // for organisation "noval" and application "registro".
    if (!storeFile().isEmpty()) return std::make_unique<QSettings>(storeFile(), storeFormat());
    return std::make_unique<QSettings>(storeFormat(), QSettings::UserScope, QStringLiteral("noval"),
                                       QStringLiteral("registro"));
}

struct Root {
    const char* name;
    uint32_t handle;
};
// Each root name keeps its trailing backslash, so a prefix match also proves that the path begins
// right after the root.
const Root kRoots[] = {{"HKEY_CLASSES_ROOT\\", QZRegAcc::kClassesRoot},
                       {"HKEY_CURRENT_USER\\", QZRegAcc::kCurrentUser},
                       {"HKEY_LOCAL_MACHINE\\", QZRegAcc::kLocalMachine},
                       {"HKEY_USERS\\", QZRegAcc::kUsers}};

// The settings group of a key: root handle, then the path with "/" for "\".
QString group(uint32_t root, const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Example: root kCurrentUser with path "Software\App" gives the group "80000001/Software/App".
    return QString::number(root, 16) + QLatin1Char('/') + p;
}

// Each key's group has a value of this name; openKey treats the key as present only when that
// value reads true.
const QString kKeyMark = QStringLiteral(".key");

} // namespace

void QZRegAcc::setStoreFile(const QString& path) {
    storeFile() = path;
}

bool QZRegAcc::SplitKey(const QString& fullKey, uint32_t& root, QString& keyPath, QString& valueName) {
    const QString key = fullKey.trimmed();
    for (const Root& r : kRoots) {
        const QString name = QString::fromLatin1(r.name);
        // The prefix of the key text is uppercased before the comparison, so
        // "hkey_current_user\..." also matches.
        if (key.left(name.size()).toUpper() != name) continue;
        const QString rest = key.mid(name.size());
        const qsizetype last = rest.lastIndexOf(QLatin1Char('\\'));
        // A last backslash below 1 means the rest has no backslash, or has only a leading one with
        // no key path. The loop then breaks, and no later root is tried, so the message follows.
        if (last < 1) break;
        root = r.handle;
        // Example: "HKEY_CURRENT_USER\Software\App\Size" gives keyPath "Software\App" and
        // valueName "Size".
        keyPath = rest.left(last);
        valueName = rest.mid(last + 1);
        return true;
    }
    Msg::box(QStringLiteral("Invalid Registry Key"), Msg::OkOnly);
    return false;
}

bool QZRegAcc::openKey(uint32_t root, const QString& path, Key& key) {
    auto s = openStore();
    // A group that holds values but has no marker does not count as an open key.
    if (!s->value(group(root, path) + QLatin1Char('/') + kKeyMark).toBool()) return false;
    key = {root, path};
    return true;
}

int32_t QZRegAcc::QueryValue(const Key& key, const QString& name, QVariant& value) {
    auto s = openStore();
    const QVariant v = s->value(group(key.root, key.path) + QLatin1Char('/') + name);
    if (!v.isValid()) return kNotFound;
    // Only texts and ints come back. A stored value of any other type gives -1 and leaves `value`
    // untouched.
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::Int) {
        value = v;
        return 0;
    }
    return -1;
}

QString QZRegAcc::ReadRegKey(const QString& fullKey) {
    uint32_t root = 0;
    QString path, name;
    if (!SplitKey(fullKey, root, path, name)) return QString();
    Key key;
    if (!openKey(root, path, key)) return QString();
    QVariant v;
    if (QueryValue(key, name, v) != 0) return QString();
    return v.toString();
}

int32_t QZRegAcc::CreateRegKeyNoCl(const QString& fullKey, Key& key) {
    uint32_t root = 0;
    QString path, name;
    if (!SplitKey(fullKey, root, path, name)) return kInvalidKey;
    auto s = openStore();
    // Every level of the path exists from now on, as created keys do.
    const QStringList levels = path.split(QLatin1Char('\\'));
    // For the path "A\B\C" this marks "A", "A\B" and "A\B\C", because i runs up to the full count
    // of levels.
    for (int i = 1; i <= levels.size(); ++i)
        s->setValue(group(root, levels.mid(0, i).join(QLatin1Char('\\'))) + QLatin1Char('/') + kKeyMark,
                    true);
    // The store is synced before its status is read, so a failed write shows up here and is
    // reported as kNotFound.
    s->sync();
    if (s->status() != QSettings::NoError) return kNotFound;
    key = {root, path};
    return 0;
}

int32_t QZRegAcc::CreateRegKey(const QString& fullKey) {
    Key key;
    return CreateRegKeyNoCl(fullKey, key);
}

int32_t QZRegAcc::SetValue(const Key& key, const QString& name, int32_t type, const QVariant& value) {
    if (type != kTypeText && type != kTypeInt) return 0;
    auto s = openStore();
    const QString at = group(key.root, key.path) + QLatin1Char('/') + name;
    if (type == kTypeText)
        s->setValue(at, value.toString());
    else
        s->setValue(at, int(value.toLongLong()));
    s->sync();
    return s->status() == QSettings::NoError ? 0 : kNotFound;
}

int32_t QZRegAcc::WriteRegKey(const QString& fullKey, const QVariant& value) {
    uint32_t root = 0;
    QString path, name;
    if (!SplitKey(fullKey, root, path, name)) return kInvalidKey;
    Key key;
    // For a missing key, CreateRegKeyNoCl marks every level of the path and hands the key back
    // open.
    if (!openKey(root, path, key)) {
        const int32_t rc = CreateRegKeyNoCl(fullKey, key);
        if (rc != 0) return rc;
    }
    // Only a QString variant is stored as text; a bool, a double or any other variant goes to
    // SetValue as type 4.
    const int32_t type = value.typeId() == QMetaType::QString ? kTypeText : kTypeInt;
    return SetValue(key, name, type, value);
}

namespace QZ_WINF {
int32_t SystemCharset() {
    return 0;
}
void ApplyCharset(QObject*) {}
} // namespace QZ_WINF

namespace qz_sysfn_mod {

int32_t WriteRegistry(const QString& fullKey, const QVariant& value) {
    // A temporary accessor is made for each call, since QZRegAcc holds no fields.
    return QZRegAcc().WriteRegKey(fullKey, value);
}

QString ReadRegistry(const QString& fullKey) {
    return QZRegAcc().ReadRegKey(fullKey);
}

int WaitSeconds(int seconds) {
    if (seconds > 32768 || seconds < 0) return 1;
    // Blocks the calling thread for seconds × 1000 milliseconds, computed in unsigned 64-bit
    // arithmetic.
    QThread::msleep(qulonglong(seconds) * 1000);
    return 0;
}

} // namespace qz_sysfn_mod
