#pragma once
// Registry access of the runtime, kept in a settings file of the user's own (there is
// no system registry here). Full key texts keep their usual form: a root name
// ("HKEY_CURRENT_USER\"...), the key path, and after its last "\" the value name.
// Values are texts (type 1) or 32-bit integers (type 4); result codes are 0 for
// success and non-zero otherwise (2: key or value not found, 87: invalid key,
// -1: a value of another type).
//
// Also here: the character-set routine of forms (nothing to do with Unicode fonts) and
// the registry routines of qz_sysfn_mod.

#include <QString>
#include <QVariant>

#include <cstdint>

class QObject;

class QZRegAcc {
public:
    static constexpr uint32_t kClassesRoot = 0x80000000u;
    static constexpr uint32_t kCurrentUser = 0x80000001u;
    static constexpr uint32_t kLocalMachine = 0x80000002u;
    static constexpr uint32_t kUsers = 0x80000003u;
    static constexpr int32_t kTypeText = 1;
    static constexpr int32_t kTypeInt = 4;
    static constexpr int32_t kNotFound = 2;
    static constexpr int32_t kInvalidKey = 87;

    // An open key: its root and path.
    struct Key {
        uint32_t root = 0;
        QString path;
    };

    // The value as text (an integer as its digits); empty when it cannot be read.
    QString ReadRegKey(const QString& fullKey);
    // Splits a full key; an invalid one shows "Invalid Registry Key" and returns false.
    bool SplitKey(const QString& fullKey, uint32_t& root, QString& keyPath, QString& valueName);
    // Reads value `name` of an open key into `value` (unchanged on failure).
    int32_t QueryValue(const Key& key, const QString& name, QVariant& value);
    // Writes `value` (type 1 for a text, 4 for anything else), creating the key.
    int32_t WriteRegKey(const QString& fullKey, const QVariant& value);
    // Creates (or opens) the key path of the full key and hands it over open.
    int32_t CreateRegKeyNoCl(const QString& fullKey, Key& key);
    int32_t CreateRegKey(const QString& fullKey);
    // Type 1 writes the text, type 4 the value as a 32-bit integer; other types write
    // nothing and return 0.
    int32_t SetValue(const Key& key, const QString& name, int32_t type, const QVariant& value);

    // The settings file that holds the keys (tests use their own; empty: the default).
    static void setStoreFile(const QString& path);

private:
    bool openKey(uint32_t root, const QString& path, Key& key);
};

namespace QZ_WINF {
// The character set of the system's code page: texts are Unicode here, so 0.
int32_t SystemCharset();
// Nothing to apply: fonts carry every character.
void ApplyCharset(QObject* form);
} // namespace QZ_WINF

namespace qz_sysfn_mod {
int32_t WriteRegistry(const QString& fullKey, const QVariant& value);
QString ReadRegistry(const QString& fullKey);
// Sleeps `seconds` without letting the interface run and returns 0; returns 1 at once
// for a number above 32768 or below 0.
int WaitSeconds(int seconds);
} // namespace qz_sysfn_mod
