// The temporary work database and the work tables in it.
#include "core/messages.h"
#include "data/error_mapper.h"
#include "data/work_database.h"
#include "data/work_table.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Each test starts with TEMP pointing at this object's temporary folder and TMP unset, and ends
// with the work database closed, so each test that opens it gets a new file.
class TstWorkDatabase : public QObject {
    Q_OBJECT
    QTemporaryDir temp_;

    // Four columns, one of each stored type; the Name text is five characters wide, so longer
    // texts are cut to five, and the Amount column shows two decimals.
    static QList<WorkColumn> columns() {
        return {{QStringLiteral("Name"), WorkType::Text, 5},
                {QStringLiteral("Qty"), WorkType::Int32, 6},
                {QStringLiteral("Amount"), WorkType::Money, 15, QString(), 0, 2},
                {QStringLiteral("When"), WorkType::Date, 10}};
    }
    // Counts the tables in the open work database's catalogue; the tests use it to see a work
    // table appear on create and go on drop.
    static int tableCount() {
        return WorkDatabase::instance()
            .database()
            .scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table'"))
            .toInt();
    }

private slots:
    void init() {
        // Every test starts from this folder, even after one that changed TEMP.
        qputenv("TEMP", temp_.path().toUtf8());
        // With TMP unset, the TMP fallback is only used where a test sets it.
        qunsetenv("TMP");
    }
    // Closing removes the database file, so the next test opens a fresh one.
    void cleanup() { WorkDatabase::instance().close(); }

    void tempNameHasFixedForm() {
        // "_qz0" and then exactly four digits; fifty draws check that the form holds across many
        // random names.
        const QRegularExpression re(QStringLiteral("^_qz0\\d{4}$"));
        for (int i = 0; i < 50; ++i)
            QVERIFY(re.match(qz_stdfu_mod::TempName()).hasMatch());
    }

    void opensInTempElseTmpAndRemovesFileAtClose() {
        // An argument of 1 opens the work database and 0 closes it.
        QVERIFY(qz_stdfu_mod::TempDatabase(1));
        const QString file = WorkDatabase::instance().fileName();
        QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(temp_.path()).absoluteFilePath());
        QVERIFY(QRegularExpression(QStringLiteral("^_qz0\\d{4}\\.MDB$"))
                    .match(QFileInfo(file).fileName())
                    .hasMatch());
        QVERIFY(QFile::exists(file));
        QVERIFY(qz_stdfu_mod::TempDatabase(1)); // already open: same file
        QCOMPARE(WorkDatabase::instance().fileName(), file);
        // The close deletes the file it made.
        qz_stdfu_mod::TempDatabase(0);
        QVERIFY(!QFile::exists(file));
        qz_stdfu_mod::TempDatabase(0); // a second close does nothing

        QTemporaryDir tmp;
        // A TEMP of only blanks counts as unset, so TMP is used instead.
        qputenv("TEMP", "   ");
        qputenv("TMP", tmp.path().toUtf8());
        QVERIFY(qz_stdfu_mod::TempDatabase(1));
        QCOMPARE(QFileInfo(WorkDatabase::instance().fileName()).absolutePath(),
                 QFileInfo(tmp.path()).absoluteFilePath());
    }

    // The work tables hold names and CUITs: the file is its owner's alone from the moment it
    // exists, whatever the process's umask, in TEMP and in the current folder alike.
    void onlyItsOwnerReadsTheFile() {
        // With the mask cleared, nothing the process inherits can take away group or other rights,
        // so owner-only rights must come from the code itself. The mask is put back straight after
        // the open.
        const mode_t before = umask(0);
        const bool opened = WorkDatabase::instance().open();
        umask(before);
        QVERIFY(opened);
        // Qt reports the current user's rights as both Owner and User flags; the file must have
        // exactly read and write for its owner.
        const QFileDevice::Permissions own =
            QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
        QCOMPARE(QFileInfo(WorkDatabase::instance().fileName()).permissions(), own);
    }

    void everyNameTakenFallsBackToCurrentFolder() {
        QTemporaryDir crowded, current;
        // Filling all 10000 four-digit names leaves no free "_qz0dddd.MDB" name in TEMP.
        for (int i = 0; i < 10000; ++i) {
            // The number is padded to four digits with zeros: 7 gives "_qz00007.MDB".
            QFile f(crowded.filePath(QStringLiteral("_qz0%1.MDB").arg(i, 4, 10, QLatin1Char('0'))));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        qputenv("TEMP", crowded.path().toUtf8());
        const QString before = QDir::currentPath();
        // The fallback lands in the current folder, so an empty folder is made current for the
        // open and the old one is restored before the checks.
        QDir::setCurrent(current.path());
        const bool opened = WorkDatabase::instance().open();
        QDir::setCurrent(before);
        QVERIFY(opened);
        const QFileInfo file(WorkDatabase::instance().fileName());
        QCOMPARE(file.absolutePath(), QFileInfo(current.path()).absoluteFilePath());
        // The fallback file ends in ".TMP", not ".MDB".
        QVERIFY(file.fileName().endsWith(QStringLiteral(".TMP")));
        QVERIFY(!(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup)));
        // No file of the crowded folder was touched.
        QCOMPARE(QFileInfo(crowded.filePath(QStringLiteral("_qz00000.MDB"))).size(), 0);
    }

    // A work database that cannot be made is told, and then the program ends at once.
    void unusableFolderIsToldAndEndsTheProgram() {
        Msg::Scripted msgs;
        QStringList order;
        // The handler records how many messages had been shown when the end was asked for, so the
        // message must come before the end and not after it.
        QZ_LOCFU_MOD::setTerminateHandler(
            [&] { order << QStringLiteral("end after %1").arg(msgs.shown.size()); });
        // Neither TEMP nor the current folder can hold a new file under /proc.
        qputenv("TEMP", "/proc/no-such-folder");
        const QString before = QDir::currentPath();
        QDir::setCurrent(QStringLiteral("/proc"));
        const bool opened = WorkDatabase::instance().open();
        QDir::setCurrent(before);
        // The handler is cleared before the checks, so a failed check cannot leave it set for
        // later tests.
        QZ_LOCFU_MOD::setTerminateHandler(nullptr);
        QVERIFY(!opened);
        QCOMPARE(msgs.shown.size(), 1);
        // The message text starts with a blank.
        QVERIFY(msgs.shown[0].text.startsWith(QStringLiteral(" Error no. ")));
        QCOMPARE(order, QStringList{"end after 1"});
    }

    void workTablesGetTheirOwnNamesAndAreDropped() {
        WorkTable a(columns()), b(columns());
        QVERIFY(a.create());
        QVERIFY(b.create());
        QVERIFY(a.name() != b.name());
        QCOMPARE(tableCount(), 2);
        a.drop();
        QCOMPARE(tableCount(), 1);
        b.drop();
        QCOMPARE(tableCount(), 0);
    }

    void rowsKeepTheirValuesAndTextsAreCut() {
        WorkTable t(columns());
        QVERIFY(t.create());
        // The name is cut to the column's five characters; raw money 123456 shows as 12.35 at two
        // decimals.
        const qint64 bm = t.append(0, {QStringLiteral("Ñandú sur"), qint64(42), Money::fromRaw(123456),
                                       QzDate::fromYmd(2024, 2, 29)});
        // A row appended with no values at all.
        t.append(1, {});
        QVERIFY(bm > 0);
        const auto rows = t.readLines(0, 10);
        QCOMPARE(rows.size(), size_t(2));
        QCOMPARE(work::toText(rows[0].values[0]), QStringLiteral("Ñandú"));
        QCOMPARE(work::toInt(rows[0].values[1]), 42);
        QCOMPARE(work::toMoney(rows[0].values[2]).raw(), 123456);
        QCOMPARE(work::toDate(rows[0].values[3]), QzDate::fromYmd(2024, 2, 29));
        // A row added without values reads as 0, the empty text and the empty date.
        QCOMPARE(work::toInt(rows[1].values[1]), 0);
        QVERIFY(work::toDate(rows[1].values[3]).isEmpty());
        QCOMPARE(work::displayText(columns()[3], rows[1].values[3]), QString());
        // Dates show as day/month/year.
        QCOMPARE(work::displayText(columns()[3], rows[0].values[3]), QStringLiteral("29/02/2024"));
        QCOMPARE(work::displayText(columns()[2], rows[0].values[2]), QStringLiteral("12.35"));
        QVERIFY(t.empty());
        QCOMPARE(t.rowCount(), 0);
    }

    // Dates keep their time of day and sort by day and time, the empty date first; a text
    // column holding no text stores the empty text; a changed text is cut to its width.
    void datesSortInDateOrderAndValuesRoundTrip() {
        WorkTable t(columns());
        QVERIFY(t.create());
        const QzDate late = QzDate::fromQDateTime(QDateTime(QDate(2024, 3, 1), QTime(10, 30)));
        const QList<QzDate> days{late, QzDate(), QzDate::fromYmd(1999, 12, 31), QzDate::fromYmd(2024, 3, 1),
                                 QzDate::fromSerial(-3.5)};
        for (int i = 0; i < days.size(); ++i)
            t.append(i, {qint64(7), qint64(i), Money(), days[i]});
        const auto lines = [&] {
            QList<qint64> order;
            for (const WorkTableRow& r : t.readLines(0, 10))
                order << work::toInt(r.values[1]);
            return order;
        };
        QVERIFY(t.reorder(3, false));
        // Ascending order puts the empty date first, then serial -3.5, which falls before
        // 1999-12-31, and then the same day at midnight before 10:30.
        QCOMPARE(lines(), (QList<qint64>{1, 4, 2, 3, 0}));
        QVERIFY(t.reorder(3, true));
        // Descending is the exact reverse of the ascending order above.
        QCOMPARE(lines(), (QList<qint64>{0, 3, 2, 4, 1}));
        const WorkTableRow first = t.readLines(0, 1).at(0);
        QCOMPARE(work::toDate(first.values[3]), late);
        // Each row stored the number 7 in the text column; it reads back as the empty text and not
        // as a number.
        QCOMPARE(work::toText(first.values[0]), QString()); // a number in a text column
        QVERIFY(!first.values[0].valueless_by_exception() &&
                std::holds_alternative<QString>(first.values[0]));
        // Writing by bookmark cuts to the width as well: "abcdefgh" becomes "abcde".
        QVERIFY(t.setValue(first.bookmark, 0, QStringLiteral("abcdefgh")));
        QCOMPARE(work::toText(t.readBookmark(first.bookmark).values[0]), QStringLiteral("abcde"));
        QVERIFY(!t.setValue(first.bookmark + 1000, 0, QStringLiteral("x"))); // no such row
        QCOMPARE(WorkDatabase::instance().database().scalar(QStringLiteral("PRAGMA encoding")).toString(),
                 QStringLiteral("UTF-16le"));
    }

    void unusableFieldNameFailsCreationWithMessage() {
        Msg::Scripted msgs;
        // A double quote in a field name makes creation fail.
        WorkTable t({{QStringLiteral("bad\"name"), WorkType::Text, 5}});
        QVERIFY(!t.create());
        QVERIFY(!t.exists());
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY(msgs.shown[0].text.startsWith(QStringLiteral(" Error creating SubFile")));
    }

    void addIndexReplacesAnIndexOfTheSameName() {
        WorkTable t(columns());
        QVERIFY(t.create());
        WorkDatabase& db = WorkDatabase::instance();
        QVERIFY(db.addIndex(t.name(), QStringLiteral("byname"), QStringLiteral("Name"), false));
        // A second index with the same name replaces the first; in the key list "-" means
        // descending, and true makes the index unique.
        QVERIFY(db.addIndex(t.name(), QStringLiteral("byname"), QStringLiteral("-Qty;+Name"), true));
        const QString sql = db.database()
                                .scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'byname'"))
                                .toString();
        QVERIFY(sql.contains(QStringLiteral("UNIQUE")));
        QVERIFY(sql.contains(QStringLiteral("\"Qty\" DESC")));
        // A key list that is not a list of column names is refused.
        QVERIFY(
            !db.addIndex(t.name(), QStringLiteral("x"), QStringLiteral("Name); DROP TABLE y; --"), false));
    }

    void tempFileNameIsFree() {
        const QString name = qz_stdfu_mod::TempFileName();
        // The name is made in TEMP, like the database, but no file is created for it.
        QCOMPARE(QFileInfo(name).absolutePath(), QFileInfo(temp_.path()).absoluteFilePath());
        QVERIFY(name.endsWith(QStringLiteral(".TMP")));
        QVERIFY(!QFile::exists(name));
    }
};

QTEST_MAIN(TstWorkDatabase)
#include "tst_work_database.moc"
