// A damaged database that the start's bounded check lets open: the whole file is checked
// from the start, the first write waits for that check, and on a damaged file the user is
// told at once and no write is made, through any path; reading goes on.

#include "core/messages.h"
#include "data/app_database.h"
#include "data/error_mapper.h"
#include "data/write_check.h"
#include "deed_fixture.h"
#include "deeds/deed_deletion.h"
#include "support/damaged_files.h"

#include <QTemporaryDir>
#include <QtTest>

#include <condition_variable>
#include <mutex>

using deed_fixture::key;

namespace damaged_writes {

// A data folder whose database holds deed 1 with 200 operation lines among 1,000 deeds;
// `damaged`: a leaf of PERCABE in the middle of its tree overwritten, where neither the
// start's check nor the deletion of deed 1 reads.
void makeDataFolder(const QString& folder, bool damaged) {
    QString message;
    {
        auto d = db::openDataFolder(folder, message);
        QVERIFY2(d, qPrintable(message));
        QVERIFY(d->exec("BEGIN"));
        for (int n = 1; n <= 1000; ++n)
            deed_fixture::addHeader(*d, key(n));
        for (int line = 1; line <= 200; ++line)
            deed_fixture::addLine(*d, key(1), line);
        QVERIFY(d->exec("COMMIT"));
    }
    if (damaged) QVERIFY(support::damageInnerPage(db::dataFilePath(folder), "PERCABE"));
}

int linesOfDeed1() {
    return db::appDb()
        .scalar("SELECT count(*) FROM PERDETA WHERE MaeAgente = 'S-0001' AND PCabEsNro = 1")
        .toInt();
}

// Holds the check on its thread until release().
struct CheckHold {
    std::mutex m;
    std::condition_variable cv;
    bool released = false;
    CheckHold() {
        db::WriteCheck::setBeforeCheck([this] {
            std::unique_lock lock(m);
            cv.wait(lock, [this] { return released; });
        });
    }
    ~CheckHold() {
        release();
        db::WriteCheck::setBeforeCheck(nullptr);
    }
    void release() {
        {
            const std::lock_guard lock(m);
            released = true;
        }
        cv.notify_all();
    }
};

} // namespace damaged_writes

using namespace damaged_writes;

class TstDamagedFileWrites : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        db::closeAppDatabase();
        qz_stdfu_mod::setLockWaitPause(nullptr);
    }

    // The deed deletion on a damaged file: refused, the file unchanged, the user told once
    // with the damaged-file message; the rows still read. Every other way of writing (a
    // cursor's row on its own, a statement outside a step) is refused the same way.
    void noWriteOnADamagedFile() {
        QTemporaryDir tmp;
        makeDataFolder(tmp.path(), true);
        const QString path = db::dataFilePath(tmp.path());
        const QByteArray before = support::fileHash(path);
        Msg::Scripted msg;
        QString message;
        QVERIFY2(db::startAppDatabase(tmp.path(), message), qPrintable(message));

        const DeedWriteState deleted = PELIMINAESCRITURA_MOD::Execute(key(1));
        QVERIFY(!deleted.ok());
        QCOMPARE(deleted.number, int(db::ErrWriteOnDamagedFile));
        QCOMPARE(deleted.text, db::damagedMessage(path));
        QCOMPARE(msg.texts(), QStringList{db::damagedNotice(path)});
        QCOMPARE(linesOfDeed1(), 200);

        db::Cursor agent(db::appDb(), "MAESTRO", "IMAESTRO");
        agent.addNew();
        agent.set("MaeAgente", QStringLiteral("S-0002"));
        QVERIFY(!agent.update());
        QCOMPARE(agent.errorNumber(), int(db::ErrWriteOnDamagedFile));
        QVERIFY(!db::appDb().exec("DELETE FROM PERDETA"));
        QCOMPARE(db::appDb().lastError().number, int(db::ErrWriteOnDamagedFile));
        QVERIFY(!PELIMINAESCRITURA_MOD::Execute(key(1)).ok());
        QCOMPARE(msg.shown.size(), 1); // told once

        // The error mapper shows the refusal with its text alone.
        int out = 0;
        QZ_LOCFU_MOD::HandleError(out, deleted.number, deleted.text);
        QCOMPARE(msg.texts().last(), db::damagedMessage(path));

        db::closeAppDatabase();
        QCOMPARE(support::fileHash(path), before);
    }

    // The user is told as soon as the check finds the damage, before any write.
    void damageIsToldAtOnce() {
        QTemporaryDir tmp;
        makeDataFolder(tmp.path(), true);
        Msg::Scripted msg;
        QString message;
        QVERIFY2(db::startAppDatabase(tmp.path(), message), qPrintable(message));
        QVERIFY(msg.shown.isEmpty()); // the start itself says nothing
        QTRY_COMPARE(msg.texts(), QStringList{db::damagedNotice(db::dataFilePath(tmp.path()))});
        QCOMPARE(msg.shown.first().style, Msg::OkOnly | Msg::Critical);
        QVERIFY(!PELIMINAESCRITURA_MOD::Execute(key(1)).ok());
        QCOMPARE(msg.shown.size(), 1);
    }

    // A write made before the check has answered waits for it, the windows running
    // meanwhile (the pause of a wait for another user's lock), then goes ahead on a sound
    // file and is refused on a damaged one.
    void firstWriteWaitsForTheCheck_data() {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("sound") << false;
        QTest::newRow("damaged") << true;
    }
    void firstWriteWaitsForTheCheck() {
        QFETCH(bool, damaged);
        QTemporaryDir tmp;
        makeDataFolder(tmp.path(), damaged);
        Msg::Scripted msg;
        CheckHold hold;
        int pauses = 0;
        qz_stdfu_mod::setLockWaitPause([&](int) {
            if (++pauses == 5) hold.release();
        });
        QString message;
        QVERIFY2(db::startAppDatabase(tmp.path(), message), qPrintable(message));
        const DeedWriteState deleted = PELIMINAESCRITURA_MOD::Execute(key(1));
        QVERIFY(pauses >= 5);
        QCOMPARE(deleted.ok(), !damaged);
        QCOMPARE(linesOfDeed1(), damaged ? 200 : 0);
        QCOMPARE(msg.shown.size(), damaged ? 1 : 0);
    }

    // The program ends while a write waits for the check (the user closed the main window
    // meanwhile, and the shutdown closed the database): the write fails, writes nothing
    // and touches nothing of the connection that is gone.
    void shutdownWhileAWriteWaits() {
        QTemporaryDir tmp;
        makeDataFolder(tmp.path(), false);
        const QByteArray before = support::fileHash(db::dataFilePath(tmp.path()));
        Msg::Scripted msg;
        CheckHold hold;
        qz_stdfu_mod::setLockWaitPause([&](int) {
            if (!db::hasAppDb()) return;
            db::closeAppDatabase();
            hold.release();
        });
        QString message;
        QVERIFY2(db::startAppDatabase(tmp.path(), message), qPrintable(message));
        const DeedWriteState deleted = PELIMINAESCRITURA_MOD::Execute(key(1));
        QVERIFY(!deleted.ok());
        QCOMPARE(deleted.number, int(db::ErrCannotOpen));
        QCOMPARE(support::fileHash(db::dataFilePath(tmp.path())), before);
    }
};

QTEST_GUILESS_MAIN(TstDamagedFileWrites)
#include "tst_damaged_file_writes.moc"
