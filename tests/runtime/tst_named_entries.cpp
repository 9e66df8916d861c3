// Named, typed entries between subsystems: installed and called by name with their
// arguments by reference, "Opcion no disponible" for an entry not installed (or silence when
// asked), a signature mismatch reported loudly without running anything, and the one name
// table shared with registerObject / CallObject.

#include "core/messages.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/named_entries.h"

#include <QtTest>

namespace {
const NamedEntry<QString, qint16> stamp{"WTESTSTAMP"};
} // namespace

class TstNamedEntries : public QObject {
    Q_OBJECT
    std::unique_ptr<Msg::Scripted> msgs;
    QStringList mismatches;

private slots:
    void init() {
        QZ_DISP_MOD::resetForTests();
        mismatches.clear();
        QZ_DISP_MOD::setEntryMismatchHandler([this](const QString& m) { mismatches << m; });
        msgs = std::make_unique<Msg::Scripted>();
    }
    void cleanup() { msgs.reset(); }

    void installedEntryRunsWithItsArgumentsByReference() {
        stamp.install([](QString& text, qint16& count) {
            text += QStringLiteral("+visto");
            ++count;
        });
        QString text = QStringLiteral("escritura");
        qint16 count = 4;
        QVERIFY(stamp.call(text, count));
        QCOMPARE(text, QString("escritura+visto"));
        QCOMPARE(count, qint16(5));
        // Installing again replaces the entry of that signature.
        stamp.install([](QString& text, qint16&) { text = QStringLiteral("otra"); });
        QVERIFY(QZ_DISP_MOD::callEntry("WTESTSTAMP", text, count));
        QCOMPARE(text, QString("otra"));
        QVERIFY(msgs->shown.isEmpty());
    }

    void entryNotInstalledAnswersNotAvailable() {
        QString text;
        qint16 count = 0;
        QVERIFY(!stamp.call(text, count));
        QCOMPARE(msgs->texts(), QStringList({"Opcion no disponible"}));
        QVERIFY(!stamp.callQuietly(text, count));
        QCOMPARE(msgs->shown.size(), 1); // the quiet call says nothing
        stamp.install([](QString&, qint16&) {});
        stamp.uninstall();
        QVERIFY(!stamp.callQuietly(text, count));
    }

    // Arguments of other types than the installed signature: a programming error, told
    // loudly (qFatal unless a test listens), and the entry does not run.
    void signatureMismatchIsReportedAndNothingRuns() {
        bool ran = false;
        stamp.install([&](QString&, qint16&) { ran = true; });
        QString text;
        int wide = 0; // an int where the entry takes a 16-bit integer
        QVERIFY(!QZ_DISP_MOD::callEntry("WTESTSTAMP", text, wide));
        QVERIFY(!ran);
        QCOMPARE(mismatches.size(), 1);
        QVERIFY2(mismatches[0].contains("WTESTSTAMP") && mismatches[0].contains("(QString&, short&)") &&
                     mismatches[0].contains("(QString&, int&)"),
                 qPrintable(mismatches[0]));
        QVERIFY(msgs->shown.isEmpty()); // not the user's business
    }

    // One name table: an entry without arguments is an object CallObject opens (when its
    // name is one CallObject knows), and a name may hold that and a typed entry side by side.
    void sharedWithTheObjectTable() {
        QStringList ran;
        QZ_DISP_MOD::registerObject("WACERCA", [&] { ran << "free"; });
        QZ_DISP_MOD::installEntry<qint16>("WACERCA", [&](qint16& form) { ran << QString::number(form); });
        QVERIFY(QZ_DISP_MOD::isRegistered("WACERCA"));
        QZ_DISP_MOD::CallObject("WACERCA");
        qint16 form = 0;
        QVERIFY(QZ_DISP_MOD::callEntry("WACERCA", form));
        QVERIFY(QZ_DISP_MOD::callEntry<>("WACERCA"));
        QCOMPARE(ran, QStringList({"free", "0", "free"}));
        // CallObject of a name of its table that holds only typed entries is a mismatch too.
        QZ_DISP_MOD::installEntry<QString, qint16>("WAGENTES", [](QString&, qint16&) {});
        QZ_DISP_MOD::CallObject("WAGENTES");
        QCOMPARE(mismatches.size(), 1);
        QVERIFY(msgs->shown.isEmpty());
    }
};

QTEST_MAIN(TstNamedEntries)
#include "tst_named_entries.moc"
