// The error mapper, the record-lock retry, the write step and the SQL literal builders.

#include "core/messages.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "data/sql_literals.h"
#include "data/write_step.h"
#include "support/test_database.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

class TstErrorMapper : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QZ_LOCFU_MOD::LastErrorNumber = 0;
        QZ_LOCFU_MOD::LastErrorText.clear();
    }

    void mapperTable_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("message"); // empty: no box
        QTest::addColumn<int>("outCode");
        QTest::addColumn<int>("result");
        QTest::newRow("none") << 0 << ""
                              << "" << 0 << 0;
        QTest::newRow("76 path") << 76 << "x"
                                 << "" << -10 << -11;
        QTest::newRow("481 picture") << 481 << "x"
                                     << "" << -10 << -11;
        QTest::newRow("3022 duplicate") << 3022 << "x"
                                        << "Ya existe el registro" << 3022 << 3022;
        QTest::newRow("2004 log full") << 2004 << "x"
                                       << "Transaction Log Is Full, must commit or rollback" << 2004 << 2004;
        QTest::newRow("3197 changed")
            << 3197 << "x"
            << "Los datos fueron modificados por otro usuario. Descarta modificaciones" << 3197 << 3197;
        QTest::newRow("1100 own text") << 1100 << "Falta el dato"
                                       << "Falta el dato" << 1100 << 1100;
        QTest::newRow("3021 other") << 3021 << "Sin registro"
                                    << "Error No.  3021 : Sin registro" << 3021 << 3021;
        QTest::newRow("negative") << -5 << "t"
                                  << "Error No. -5 : t" << -5 << -5;
        QTest::newRow("beyond 16 bits") << 70000 << "t"
                                        << "Error No.  70000 : t" << 70000 << 70000;
    }
    void mapperTable() {
        QFETCH(int, number);
        QFETCH(QString, kept);
        QFETCH(QString, message);
        QFETCH(int, outCode);
        QFETCH(int, result);
        Msg::Scripted boxes;
        QZ_LOCFU_MOD::LastErrorNumber = number;
        QZ_LOCFU_MOD::LastErrorText = kept;
        int out = 99;
        QCOMPARE(int(QZ_LOCFU_MOD::HandleError(out)), result);
        QCOMPARE(int(out), outCode);
        QCOMPARE(boxes.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QVERIFY(QZ_LOCFU_MOD::LastErrorText.isEmpty());
        // The number stays: a later call without an error of its own handles it again,
        // its kept text gone.
        QCOMPARE(QZ_LOCFU_MOD::LastErrorNumber, number);
        QCOMPARE(int(QZ_LOCFU_MOD::HandleError(out)), result);
        QCOMPARE(int(out), outCode);
        QCOMPARE(boxes.shown.size(), message.isEmpty() ? 0 : 2);
        if (number == 3022) QCOMPARE(boxes.texts().last(), QStringLiteral("Ya existe el registro"));
    }

    // A pending error fills the state; a kept text wins over its description.
    void pendingErrorFillsTheState() {
        Msg::Scripted boxes;
        int out = 0;
        QZ_LOCFU_MOD::HandleError(out, db::makeError(db::ErrEngine, "disco lleno"));
        QCOMPARE(boxes.texts(), QStringList{"Error No.  3000 : Error de la base de datos disco lleno"});
        QZ_LOCFU_MOD::LastErrorText = "propio";
        QZ_LOCFU_MOD::HandleError(out, 3021, "del motor");
        QCOMPARE(boxes.texts().last(), QStringLiteral("Error No.  3021 : propio"));
    }

    void error1060EndsTheProgramAfterItsMessage() {
        Msg::Scripted boxes;
        QStringList order;
        QZ_LOCFU_MOD::setTerminateHandler([&] { order << "fin:" + boxes.texts().join('|'); });
        QZ_LOCFU_MOD::LastErrorNumber = 1060;
        QZ_LOCFU_MOD::LastErrorText = "Error fatal";
        int out = 0;
        QZ_LOCFU_MOD::HandleError(out);
        QZ_LOCFU_MOD::setTerminateHandler(nullptr);
        QCOMPARE(order, QStringList{"fin:Error fatal"});
    }

    // Another user holds the data past the bound: a message, no edit, nothing written.
    void editWithRetryGivesUpWithAMessage() {
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        auto other = data.openSecondConnection();
        QVERIFY(other);
        db::Cursor holder(*other, "MAESTRO", "IMAESTRO");
        QVERIFY(holder.find({"S-0001"}));
        QVERIFY(holder.edit());

        Msg::Scripted boxes;
        qz_stdfu_mod::setEditRetryLimitMs(400);
        db::Cursor c(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(c.find({"S-0001"}));
        QElapsedTimer t;
        t.start();
        QVERIFY(qz_stdfu_mod::EditWithRetry(c)); // it waited
        QVERIFY(t.elapsed() >= 400 && t.elapsed() < 3000);
        QCOMPARE(c.editMode(), db::Cursor::EditMode::None);
        QCOMPARE(c.errorNumber(), 3260);
        QCOMPARE(boxes.texts(), QStringList{qz_stdfu_mod::recordHeldMessage()});
        c.set("MaeNombre", "NO");
        QVERIFY(!c.update());
        holder.cancelUpdate();
        QVERIFY(c.find({"S-0001"}));
        QCOMPARE(c.text("MaeNombre"), QStringLiteral("ESCRIBANO DE PRUEBA"));
        qz_stdfu_mod::setEditRetryLimitMs(30000);
    }

    // The other user lets go during the wait (events keep running): the edit succeeds on
    // a later try, reports the wait, and sees the other user's change.
    void editWithRetrySucceedsWhenTheLockGoes() {
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        auto other = data.openSecondConnection();
        db::Cursor holder(*other, "MAESTRO", "IMAESTRO");
        QVERIFY(holder.find({"S-0001"}));
        QVERIFY(holder.edit());
        holder.set("MaeNombre", "CAMBIADO POR OTRO");
        QObject scope; // the call below goes with this frame, run or not
        QTimer::singleShot(300, &scope, [&] { QVERIFY(holder.update()); });

        Msg::Scripted boxes;
        db::Cursor c(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(c.find({"S-0001"}));
        QVERIFY(qz_stdfu_mod::EditWithRetry(c));
        QCOMPARE(c.editMode(), db::Cursor::EditMode::Edit);
        QCOMPARE(c.text("MaeNombre"), QStringLiteral("CAMBIADO POR OTRO"));
        c.set("MaeNombre", "MIO");
        QVERIFY(c.update());
        QVERIFY(boxes.shown.isEmpty());
        // Without anyone holding it, no wait.
        QVERIFY(!qz_stdfu_mod::EditWithRetry(c));
        c.cancelUpdate();
    }

    // Between two tries the wait runs the pause it was given (the program's keeps its
    // windows alive), never the event loop of itself: here the pause ends the other user's
    // hold, and the timer of the event loop never runs.
    void waitRunsItsPauseBetweenTries() {
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        auto other = data.openSecondConnection();
        auto held = std::make_unique<db::Transaction>(*other);
        QVERIFY(held->ok());
        QVERIFY(other->exec("UPDATE MAESTRO SET MaeNombre = 'OTRO' WHERE MaeAgente = 'S-0001'"));
        int pauses = 0;
        qz_stdfu_mod::setLockWaitPause([&](int ms) {
            QVERIFY(ms > 0 && ms <= 100);
            if (++pauses == 2) QVERIFY(held->commit());
        });
        QObject scope;
        bool timerRan = false;
        QTimer::singleShot(0, &scope, [&] { timerRan = true; });
        Msg::Scripted boxes;
        const auto tx = qz_stdfu_mod::BeginWithRetry(data.db());
        qz_stdfu_mod::setLockWaitPause(nullptr);
        QVERIFY(tx->ok());
        QCOMPARE(pauses, 2);
        QVERIFY(!timerRan);
        QVERIFY(boxes.shown.isEmpty());
        QCOMPARE(data.db().scalar("SELECT MaeNombre FROM MAESTRO").toString(), QStringLiteral("OTRO"));
    }

    // The program ends while a write waits for another user's lock (the user closed the
    // main window meanwhile, and the shutdown closed the database): the wait stops, the
    // write fails with 3024, and nothing of the connection that is gone is touched.
    void programEndsWhileAWriteWaitsForALock_data() {
        QTest::addColumn<bool>("edit");
        QTest::newRow("write step") << false;
        QTest::newRow("row edit") << true;
    }
    void programEndsWhileAWriteWaitsForALock() {
        QFETCH(bool, edit);
        QTemporaryDir folder;
        QString message;
        QVERIFY2(db::startAppDatabase(folder.path(), message), qPrintable(message));
        QVERIFY(support::insertAgent(db::appDb(), {}));
        db::Database other;
        QVERIFY(other.open(db::dataFilePath(folder.path())));
        db::Transaction held(other);
        QVERIFY(held.ok());
        QVERIFY(other.exec("UPDATE MAESTRO SET MaeNombre = 'OTRO'"));
        int pauses = 0;
        qz_stdfu_mod::setLockWaitPause([&](int) {
            if (++pauses == 2) db::closeAppDatabase();
        });
        Msg::Scripted boxes;
        int number = 0;
        if (edit) {
            db::Cursor c(db::appDb(), "MAESTRO", "IMAESTRO");
            QVERIFY(c.find({"S-0001"}));
            QVERIFY(qz_stdfu_mod::EditWithRetry(c));
            QCOMPARE(c.editMode(), db::Cursor::EditMode::None);
            number = c.errorNumber();
        } else {
            number = qz_stdfu_mod::BeginWithRetry(db::appDb())->error().number;
        }
        qz_stdfu_mod::setLockWaitPause(nullptr);
        QCOMPARE(pauses, 2);
        QCOMPARE(number, int(db::ErrCannotOpen));
        QVERIFY(boxes.shown.isEmpty());
        QVERIFY(!db::hasAppDb());
        held.rollback();
    }

    // Another user writes without pause, a transaction every few milliseconds: the wait
    // takes the lock in a gap between two of them, while that user is still writing.
    void waitGetsTheLockBetweenAnotherUsersWrites() {
        support::TempDataFolder data;
        const QString path = data.dbPath();
        const QString stop = path + QStringLiteral(".stop");
        const pid_t child = fork();
        if (child == 0) {
            db::Database d;
            if (!d.open(path)) _exit(1);
            QElapsedTimer t;
            t.start();
            // It writes until told to stop (a bound against a parent that never tells).
            for (int n = 1; !QFileInfo::exists(stop) && t.elapsed() < 60000; ++n) {
                d.exec("BEGIN IMMEDIATE");
                d.exec("INSERT INTO LOCALIDAD (LocCod, LocDes) VALUES (?1, 'OTRO USUARIO')", {n});
                usleep(5000);
                d.exec("COMMIT");
            }
            _exit(0);
        }
        QElapsedTimer started;
        started.start();
        while (support::rowCount(data.db(), "LOCALIDAD") == 0 && started.elapsed() < 2000)
            usleep(1000);
        Msg::Scripted boxes;
        {
            const auto tx = qz_stdfu_mod::BeginWithRetry(data.db());
            QVERIFY(tx->ok());
            QVERIFY(data.db().exec("INSERT INTO LOCALIDAD (LocCod, LocDes) VALUES (-1, 'YO')"));
            QVERIFY(tx->commit());
        }
        // The other user goes on writing after our transaction, however loaded the machine.
        const auto rowsAfterMine = [&] {
            return data.db()
                .scalar("SELECT count(*) FROM LOCALIDAD WHERE rowid > "
                        "(SELECT rowid FROM LOCALIDAD WHERE LocCod = -1)")
                .toInt();
        };
        started.restart();
        while (rowsAfterMine() == 0 && started.elapsed() < 30000)
            usleep(1000);
        QFile(stop).open(QIODevice::WriteOnly);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(boxes.shown.isEmpty());
        QFile::remove(stop);
        QVERIFY2(rowsAfterMine() > 0, "the wait only got the lock after the other user had stopped");
    }

    // An edit refused for another reason returns at once, not in edit mode.
    void editWithRetryOtherFailureReturnsAtOnce() {
        support::TempDataFolder data;
        db::Cursor c(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(!qz_stdfu_mod::EditWithRetry(c));
        QCOMPARE(c.errorNumber(), 3021);
        QCOMPARE(c.editMode(), db::Cursor::EditMode::None);
    }

    // A write step keeps all or nothing; its outcome says done, refused or failed, and the
    // report tells a refusal or failure once: never one the step told itself.
    void writeStepOutcomes_data() {
        QTest::addColumn<int>("ending"); // 0 done, 1 own refusal, 2 failed write, 3 told refusal
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("told");
        using O = db::WriteState::Outcome;
        QTest::newRow("done") << 0 << int(O::Done) << 1 << QStringList{};
        QTest::newRow("own refusal") << 1 << int(O::Refused) << 0 << QStringList{"Fecha rechazada"};
        QTest::newRow("failed write") << 2 << int(O::Failed) << 0 << QStringList{"Ya existe el registro"};
        QTest::newRow("told refusal") << 3 << int(O::Refused) << 0 << QStringList{};
    }
    void writeStepOutcomes() {
        QFETCH(int, ending);
        QFETCH(int, outcome);
        QFETCH(int, rows);
        QFETCH(QStringList, told);
        support::TempDataFolder data;
        const QString insert =
            QStringLiteral("INSERT INTO FERIADO (FeriadoFecha, FeriadoDesc) VALUES (?1, 'X')");
        const db::WriteState state = db::runWriteStep(data.db(), [&](db::Database& d) {
            if (!d.exec(insert, {"2024-05-01"})) return db::WriteState::from(d.lastError());
            switch (ending) {
            case 1:
                return db::WriteState::refused(1101, QStringLiteral("Fecha rechazada"));
            case 2:
                d.exec(insert, {"2024-05-01"});
                return db::WriteState::from(d.lastError());
            case 3:
                return db::WriteState::toldRefusal();
            default:
                return db::WriteState::done();
            }
        });
        QCOMPARE(int(state.outcome()), outcome);
        QCOMPARE(support::rowCount(data.db(), "FERIADO"), rows);
        Msg::Scripted boxes;
        db::reportWriteFailure(state);
        QCOMPARE(boxes.texts(), told);
    }

    // Another user holds the data and the step fails with 3260: the user is told once that
    // the change was not stored, by the wait when it gave up, else by the report. A reader
    // in the middle of its reading keeps the commit from having the file; a writer keeps
    // the step from beginning.
    void heldDataIsToldOnce_data() {
        QTest::addColumn<bool>("reader"); // else a writer
        QTest::addColumn<int>("wait");
        QTest::newRow("commit kept by a reader") << true << int(db::LockWait::Retry);
        QTest::newRow("commit kept by a reader, begun at once") << true << int(db::LockWait::Once);
        QTest::newRow("begun at once") << false << int(db::LockWait::Once);
        QTest::newRow("the wait gave up") << false << int(db::LockWait::Retry);
    }
    void heldDataIsToldOnce() {
        QFETCH(bool, reader);
        QFETCH(int, wait);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const QString insert =
            QStringLiteral("INSERT INTO FERIADO (FeriadoFecha, FeriadoDesc) VALUES (?1, 'X')");
        using Held = support::HeldByAnotherUser;
        Held held(data, reader ? Held::Kind::Reader : Held::Kind::Writer);
        QVERIFY(held.ok());
        Msg::Scripted boxes;
        const db::WriteState state = db::runWriteStep(
            data.db(),
            [&](db::Database& d) {
                return d.exec(insert, {"2024-05-01"}) ? db::WriteState::done()
                                                      : db::WriteState::from(d.lastError());
            },
            db::LockWait(wait));
        db::reportWriteFailure(state);
        held.release();
        QCOMPARE(state.number, int(db::ErrRecordLocked));
        QCOMPARE(boxes.texts(), QStringList{qz_stdfu_mod::recordHeldMessage()});
        QCOMPARE(support::rowCount(data.db(), "FERIADO"), 0);
    }

    // A change of one row the user confirmed: written in one step while the row is as read;
    // a row gone, changed by another user or held by another user is told (never while the
    // data is held), and nothing is written; a failed write goes through the error mapper.
    void changeRowTellsWhatStopsIt() {
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        struct Boxes : Msg::Scripted {
            db::Database* d = nullptr;
            QList<bool> held; // whether a transaction was open as each message was shown
            int show(const QString& text, int style, const QString& title) override {
                held << d->inTransaction();
                return Scripted::show(text, style, title);
            }
        } boxes;
        boxes.d = &data.db();
        const auto rename = [](const char* name) {
            return [name](db::Cursor& row) {
                row.set("MaeNombre", name);
                return row.update() ? db::WriteState::done() : db::WriteState::from(row.error());
            };
        };
        const auto storedName = [&] {
            return data.db().scalar("SELECT MaeNombre FROM MAESTRO WHERE MaeAgente = 'S-0001'").toString();
        };
        db::Cursor c(data.db(), "MAESTRO", "IMAESTRO");
        QCOMPARE(db::changeRow(c, {"S-0002"}, "Cambiado", rename("OTRA")), db::RowChange::Changed);
        QCOMPARE(db::changeRow(c, {"S-0001"}, "Cambiado",
                               [](db::Cursor&) { return db::WriteState::refused(db::ErrChangedByOther); }),
                 db::RowChange::Changed);
        QCOMPARE(db::changeRow(c, {"S-0001"}, "Cambiado", rename("MIO")), db::RowChange::Written);
        QCOMPARE(storedName(), QStringLiteral("MIO"));
        QCOMPARE(db::changeRow(c, {"S-0001"}, "Cambiado",
                               [](db::Cursor&) { return db::WriteState::toldRefusal(); }),
                 db::RowChange::Refused);
        auto other = data.openSecondConnection();
        QVERIFY(other);
        db::Cursor holder(*other, "MAESTRO", "IMAESTRO");
        QVERIFY(holder.find({"S-0001"}));
        QVERIFY(holder.edit());
        data.db().setBusyTimeout(50); // the other user does not let go: no need to wait long
        QCOMPARE(db::changeRow(c, {"S-0001"}, "Cambiado", rename("OTRO")), db::RowChange::Held);
        holder.cancelUpdate();
        QVERIFY(data.db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON MAESTRO "
                               "BEGIN SELECT RAISE(ABORT, 'no se puede cambiar'); END"));
        QCOMPARE(db::changeRow(c, {"S-0001"}, "Cambiado", rename("OTRO")), db::RowChange::Failed);
        QCOMPARE(boxes.texts().mid(0, 3),
                 (QStringList{"Cambiado", "Cambiado", "Registro reservado por otro"}));
        QCOMPARE(boxes.shown.size(), 4);
        QVERIFY(boxes.shown[3].text.startsWith("Error No. "));
        QCOMPARE(boxes.held, QList<bool>(4, false));
        QCOMPARE(storedName(), QStringLiteral("MIO"));
        QVERIFY(!data.db().inTransaction());
    }

    void bindParameter_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QzValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text, first ? only") << "a = ? AND b = ?" << QzValue("abc") << "a = 'abc' AND b = ?";
        QTest::newRow("quote doubled") << "n = ?" << QzValue("O'Brien") << "n = 'O''Brien'";
        QTest::newRow("injection stays a text")
            << "n = ?" << QzValue("x' OR '1'='1") << "n = 'x'' OR ''1''=''1'";
        QTest::newRow("number") << "n = ?" << QzValue(12.5) << "n = 12.5";
        QTest::newRow("money") << "n = ?" << QzValue(*Money::parse("3.25")) << "n = 3.25";
        QTest::newRow("date") << "d = ?" << QzValue(QzDate::fromYmd(2023, 5, 2)) << "d = #05/02/2023#";
        QTest::newRow("no mark") << "SELECT 1" << QzValue("x") << "SELECT 1";
    }
    void bindParameter() {
        QFETCH(QString, sql);
        QFETCH(QzValue, value);
        QFETCH(QString, expected);
        QCOMPARE(qz_stdfu_mod::BindParameter(sql, value), expected);
    }

    void sqlValueList() {
        using qz_stdfu_mod::SqlValueList;
        QCOMPARE(SqlValueList({QzValue(1.4), QzValue(2.6), QzValue(-3)}, "IN (", ")"),
                 QStringLiteral("IN (1, 3, -3)"));
        QCOMPARE(SqlValueList({QzValue("a'b"), QzValue("c")}, "(", ")"), QStringLiteral("('a''b', 'c')"));
        QCOMPARE(SqlValueList({QzValue(QzDate::fromYmd(2023, 5, 2))}, "(", ")"),
                 QStringLiteral("(#05/02/23#)"));
        QCOMPARE(SqlValueList({QzValue(true)}, "(", ")"), QStringLiteral("()"));
        QCOMPARE(SqlValueList({}, "(", ")"), QStringLiteral("()"));
    }
};

QTEST_GUILESS_MAIN(TstErrorMapper)
#include "tst_error_mapper.moc"
