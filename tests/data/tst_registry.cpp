// Registry access over the settings store, and qz_sysfn_mod.

#include "core/messages.h"
#include "core/registry.h"

#include <QTemporaryDir>
#include <QtTest>

// Each test function runs against its own store file inside dir_, so values written by one test
// are never visible to another.
class TstRegistry : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
private slots:
    // Runs before every test function and names the store file after that function, so each test
    // starts on a fresh, empty store.
    void init() { QZRegAcc::setStoreFile(dir_.filePath(QString::fromLatin1(QTest::currentTestFunction()))); }
    void cleanupTestCase() { QZRegAcc::setStoreFile(QString()); }

    void splitKey_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<uint>("root");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // The root maps to 0x80000001u, and the text after the last backslash becomes the value
        // name: path "Software\\Noval", name "Ruta".
        QTest::newRow("current user")
            << "HKEY_CURRENT_USER\\Software\\Noval\\Ruta" << true << 0x80000001u << "Software\\Noval"
            << "Ruta";
        // Surrounding spaces and a lower-case root give the same split as the row above.
        QTest::newRow("lower-case root")
            << "  hkey_current_user\\Software\\Noval\\Ruta " << true << 0x80000001u << "Software\\Noval"
            << "Ruta";
        QTest::newRow("machine") << "HKEY_LOCAL_MACHINE\\A\\B" << true << 0x80000002u << "A"
                                 << "B";
        // A root followed by a single segment has no path part, so the key is refused.
        QTest::newRow("only the root's backslash") << "HKEY_USERS\\Valor" << false << 0u << ""
                                                   << "";
        QTest::newRow("unknown root") << "HKEY_OTHER\\A\\B" << false << 0u << ""
                                      << "";
    }
    void splitKey() {
        QFETCH(QString, key);
        QFETCH(bool, valid);
        QFETCH(uint, root);
        QFETCH(QString, path);
        QFETCH(QString, name);
        // Collects the texts of message boxes raised while it is alive: a refused key must show
        // exactly one "Invalid Registry Key" box, and a valid one must show none.
        Msg::Scripted boxes;
        uint32_t r = 0;
        QString p, n;
        QCOMPARE(QZRegAcc().SplitKey(key, r, p, n), valid);
        QCOMPARE(boxes.texts(), valid ? QStringList() : QStringList{"Invalid Registry Key"});
        // The outputs are checked only for accepted keys.
        if (!valid) return;
        QCOMPARE(uint(r), root);
        QCOMPARE(p, path);
        QCOMPARE(n, name);
    }

    void writeAndReadKeepTheValueType() {
        QZRegAcc reg;
        const QString text = "HKEY_CURRENT_USER\\Software\\Noval\\Nombre";
        const QString number = "HKEY_CURRENT_USER\\Software\\Noval\\Cantidad";
        // The store is new for this test, so an unwritten value reads back as an empty QString.
        QCOMPARE(reg.ReadRegKey(text), QString());
        QCOMPARE(reg.WriteRegKey(text, QStringLiteral("hola!")), 0);
        QCOMPARE(reg.WriteRegKey(number, 300), 0);
        QCOMPARE(reg.ReadRegKey(text), QStringLiteral("hola!"));
        // The integer 300 comes back through qz_sysfn_mod as the text "300".
        QCOMPARE(qz_sysfn_mod::ReadRegistry(number), QStringLiteral("300"));
        QZRegAcc::Key key;
        QCOMPARE(reg.CreateRegKeyNoCl(text, key), 0);
        QVariant v;
        // QueryValue keeps the stored type: Int for Cantidad, QString for Nombre.
        QCOMPARE(reg.QueryValue(key, "Cantidad", v), 0);
        QCOMPARE(v.typeId(), int(QMetaType::Int));
        QCOMPARE(reg.QueryValue(key, "Nombre", v), 0);
        QCOMPARE(v.typeId(), int(QMetaType::QString));
        QCOMPARE(reg.QueryValue(key, "NoHay", v), QZRegAcc::kNotFound);
        QCOMPARE(reg.SetValue(key, "Otro", 3, "x"), 0);
        QCOMPARE(reg.ReadRegKey("HKEY_CURRENT_USER\\Software\\Noval\\Otro"), QString());
        // Another root is another key.
        QCOMPARE(reg.ReadRegKey("HKEY_LOCAL_MACHINE\\Software\\Noval\\Nombre"), QString());
        Msg::Scripted boxes;
        // An unknown root makes WriteRegistry return kInvalidKey and raise the same message box.
        QCOMPARE(qz_sysfn_mod::WriteRegistry("HKEY_NADA\\x\\y", 1), QZRegAcc::kInvalidKey);
        QCOMPARE(boxes.texts(), QStringList{"Invalid Registry Key"});
    }

    void waitSecondsRefusesOutOfRange() {
        // Both -1 and 32769 are refused with 1, while 0 is accepted with 0.
        QCOMPARE(qz_sysfn_mod::WaitSeconds(-1), 1);
        QCOMPARE(qz_sysfn_mod::WaitSeconds(32769), 1);
        QCOMPARE(qz_sysfn_mod::WaitSeconds(0), 0);
        QCOMPARE(QZ_WINF::SystemCharset(), 0);
    }
};

QTEST_GUILESS_MAIN(TstRegistry)
#include "tst_registry.moc"
