// The catalogue import: what a good file replaces and keeps, the files it refuses with
// the catalogue left exactly as it was, a failed write, a process killed half way, and the
// dialog and messages around it.

#include "catalogue/catalogue_import.h"
#include "core/messages.h"
#include "data/error_mapper.h"
#include "support/catalogue_builders.h"
#include "support/recording_host.h"
#include "support/test_database.h"
#include "ui/dialogs/chooser.h"
#include "ui/dialogs/qzcmddlg.h"
#include "ui/runtime/window_host.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using catalogue::CatalogueEntry;
using catalogue::ImportStatus;

namespace {

// Each entry goes through the same support::catalogueLine that the expected values use, so an
// entry written to a file and read back after the import can be compared whole with the entry it
// came from.
QStringList linesOf(const QList<CatalogueEntry>& entries) {
    QStringList lines;
    for (const CatalogueEntry& e : entries)
        lines << support::catalogueLine(e);
    return lines;
}

// Good records with codes 1 .. n.
QStringList goodLines(int n) {
    QStringList lines;
    for (int c = 1; c <= n; ++c)
        lines << support::catalogueLine(support::sampleEntry(qint16(c)));
    return lines;
}

// A line with field `field` (from 1) replaced by `value`.
QString withField(const QString& line, int field, const QString& value) {
    // The line is split on every '|' with no quoting, so a value that holds a '|' adds fields
    // instead of replacing one. For example, withField("1|A|B", 2, "X") gives "1|X|B", because
    // field 2 is index 1.
    QStringList f = line.split(u'|');
    f[field - 1] = value;
    return f.join(u'|');
}

// A code that is not stored gives a default CatalogueEntry and the error is dropped, so a missing
// row shows up as a failed comparison against the expected entry.
CatalogueEntry storedEntry(db::Database& d, qint16 code) {
    db::Error error;
    return catalogue::findEntry(d, code, error).value_or(CatalogueEntry{});
}

// A file that cannot be opened reads as an empty array, so the byte-for-byte checks compare the
// raw database file before and after only when it opens.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test opens its own TempDataFolder, so the only state tests share is dir_, the folder that
// holds the input files. file() overwrites a name already used.
class TstCatalogueImport : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // A file that cannot be written ends the whole run through qFatal instead of failing one test,
    // since every later step would read a file that is not there.
    QString file(const QString& name, const QStringList& lines) {
        const QString path = dir_.filePath(name);
        if (!support::writeCatalogueFile(path, lines)) qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // A catalogue with codes the import replaces (0, negative, up to 9000) and codes it
    // keeps unless the file carries them.
    static void storeCatalogue(db::Database& d) {
        // The codes lie on both sides of the bounds: -3 and 0 are not positive, 9000 is the top of
        // the replaced range, and 9001 and 9500 are above it. Each concept reads "ANTERIOR
        // <code>", so a surviving old row can be told apart from the file's values.
        for (int c : {-3, 0, 5, 100, 9000, 9001, 9500})
            QVERIFY(support::insertEntry(
                d, support::sampleEntry(qint16(c), QStringLiteral("ANTERIOR %1").arg(c))));
    }

private slots:
    // The temporary folder is made once for the whole run. A failure here would make every file()
    // call write into a folder that does not exist.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void goodFileReplacesTheCatalogue() {
        // The file holds codes 100, 200, 9500 and 300, plus a blank line. Of the stored codes,
        // only those up to 9000 must go, and of the codes above it only 9500 is rewritten.
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        storeCatalogue(d);
        // The rowids are taken before the import. Comparing them afterwards shows that 9001 and
        // 9500 stay in their own rows instead of being deleted and inserted again.
        const qint64 rowid9001 = d.scalar("SELECT rowid FROM OPERA WHERE OperaNro = 9001").toLongLong();
        const qint64 rowid9500 = d.scalar("SELECT rowid FROM OPERA WHERE OperaNro = 9500").toLongLong();
        const CatalogueEntry kept9001 = storedEntry(d, 9001);

        // Entry 100 carries the text cases: surrounding blanks, mixed case, a non-ASCII letter and
        // two texts longer than their columns.
        CatalogueEntry texts = support::sampleEntry(100);
        texts.conceptText = QStringLiteral("  compra Venta ñandú  "); // as read: blanks and case kept
        texts.description = QString(120, u'D');                       // cut to 100
        texts.calculation = QStringLiteral("x").repeated(150) + QString(60, u'y'); // cut to 200
        CatalogueEntry high = support::sampleEntry(9500, QStringLiteral("NUEVO 9500"));
        // Four records are written here. The blank line added next must not count, which is why
        // outcome.records is expected to be 4.
        QStringList lines = linesOf({texts, support::sampleEntry(200), high});
        // An empty number field is 0; a trailing "|" is no error; blank lines are passed over.
        lines << withField(support::catalogueLine(support::sampleEntry(300)), 10, QString()) + u'|'
              << QString();

        // The import takes only a path and works on the database that TempDataFolder opened. No
        // connection is passed to it.
        const auto outcome = catalogue::importCatalogueFile(file("good.txt", lines));
        QCOMPARE(outcome.status, ImportStatus::Imported);
        QCOMPARE(outcome.records, 4);
        QCOMPARE(outcome.message(), QStringLiteral("Actualizado!"));

        // Codes up to 9000 are the file's only; 9001 survives untouched; 9500 takes the file's
        // values in its own row.
        QCOMPARE(d.scalar("SELECT group_concat(OperaNro) FROM (SELECT OperaNro FROM OPERA ORDER BY OperaNro)")
                     .toString(),
                 QStringLiteral("100,200,300,9001,9500"));
        // 9001 is not in the file, so both its values and its rowid must stay exactly as they
        // were.
        QCOMPARE(storedEntry(d, 9001), kept9001);
        QCOMPARE(d.scalar("SELECT rowid FROM OPERA WHERE OperaNro = 9001").toLongLong(), rowid9001);
        // 9500 is above 9000 and is in the file, so it takes the file's record, including the
        // "NUEVO 9500" concept.
        QCOMPARE(storedEntry(d, 9500), high);
        QCOMPARE(d.scalar("SELECT rowid FROM OPERA WHERE OperaNro = 9500").toLongLong(), rowid9500);
        QCOMPARE(storedEntry(d, 200), support::sampleEntry(200));

        // Worked cut: the calculation of 150 x and 60 y is 210 characters. Cut to 200, it keeps
        // all 150 x and 50 y. The description of 120 D keeps 100.
        const CatalogueEntry read = storedEntry(d, 100);
        QCOMPARE(read.conceptText, QStringLiteral("  compra Venta ñandú  "));
        QCOMPARE(read.description, QString(100, u'D'));
        QCOMPARE(read.calculation, QStringLiteral("x").repeated(150) + QString(50, u'y'));
        QCOMPARE(read.years, texts.years); // each year read as aliquot, minimum, fixed amount

        // Field 10 was emptied in the file, and the stored entry shows it as base.minimum set to a
        // zero Money. Every other value of sampleEntry(300) must be unchanged.
        CatalogueEntry zeroMinimum = support::sampleEntry(300);
        zeroMinimum.base.minimum = Money();
        QCOMPARE(storedEntry(d, 300), zeroMinimum);
    }

    void codeTwiceTakesTheLaterRecord() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        const CatalogueEntry later = support::sampleEntry(8, QStringLiteral("SEGUNDO"));
        const QStringList lines =
            linesOf({support::sampleEntry(8, QStringLiteral("PRIMERO")), support::sampleEntry(9), later});
        const auto outcome = catalogue::importCatalogueFile(file("twice.txt", lines));
        QCOMPARE(outcome.status, ImportStatus::Imported);
        QCOMPARE(outcome.repeated, 1);
        QCOMPARE(outcome.message(), QStringLiteral("Actualizado!")); // the later record is simply taken
        QCOMPARE(support::rowCount(d, "OPERA"), 2);
        QCOMPARE(storedEntry(d, 8), later);
    }

    // Every number at the edge of its field's size is taken as written, negative ones too.
    void largestValuesOfTheirSizesImport() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // For each field, the number of whole digits is digits minus decimals, and limit is 10 to
        // that power. Money fields get the raw value limit*kScale - 1, which is all nines in every
        // place. qint16 fields get limit - 1, so a 4-digit code becomes 9999 or -9999. Fields of
        // any other type match neither branch and keep their values.
        CatalogueEntry largest = support::sampleEntry(9999), smallest = support::sampleEntry(-9999);
        for (CatalogueEntry* e : {&largest, &smallest}) {
            const qint64 sign = e == &largest ? 1 : -1;
            catalogue::visitFields(*e, [&](int i, auto& member) {
                using T = std::decay_t<decltype(member)>;
                const catalogue::FieldInfo& f = catalogue::fields()[size_t(i)];
                qint64 limit = 1;
                for (int d = 0; d < f.digits - f.decimals; ++d)
                    limit *= 10;
                if constexpr (std::is_same_v<T, Money>)
                    member = Money::fromRaw(sign * (limit * Money::kScale - 1));
                else if constexpr (std::is_same_v<T, qint16>)
                    member = qint16(sign * (limit - 1));
            });
        }
        // These two checks confirm that the loop built the edge values meant: the yearly fixed
        // amount has 8 whole digits, and the aliquot has 2.
        QCOMPARE(largest.yearRates(2023).fixedAmount.toPlainString(), QStringLiteral("99999999.9999"));
        QCOMPARE(largest.base.aliquot.toPlainString(), QStringLiteral("99.9999"));
        const auto outcome =
            catalogue::importCatalogueFile(file("largest.txt", linesOf({largest, smallest})));
        QCOMPARE(outcome.status, ImportStatus::Imported);
        QCOMPARE(storedEntry(data.db(), 9999), largest);
        QCOMPARE(storedEntry(data.db(), -9999), smallest);
    }

    // The status is carried as an int because the fetch reads the column by its declared type.
    // "told" lists fragments that must each appear somewhere in the message.
    void refusedFileChangesNothing_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("told"); // parts of the message

        QTest::newRow("empty file") << QStringList{} << int(ImportStatus::NoRecords)
                                    << QStringList{"Error de Importación", "no tiene ningún registro"};
        QTest::newRow("blank lines only")
            << QStringList{"", "   ", ""} << int(ImportStatus::NoRecords) << QStringList{"ningún registro"};
        QTest::newRow("a file of another kind")
            << QStringList{"01/01/2024;Año Nuevo", "24/03/2024;Día de la Memoria"}
            << int(ImportStatus::OtherKind)
            << QStringList{"no es un nomenclador", "Línea 1: tiene 1 campo;", "Línea 2: tiene 1 campo;"};

        const QStringList good = goodLines(600);
        auto broken = [&](int field, const QString& value) {
            QStringList l = good;
            l[499] = withField(l[499], field, value);
            return l;
        };
        // With exactly three fragments and a BadRecords status, the test method also checks that
        // "Línea 499" is absent, so the message names only the broken line and not its neighbour.
        auto expectLine500 = [](const QString& what) {
            return QStringList{"1 registro del archivo no se puede leer", what,
                               "El nomenclador no se modificó."};
        };
        QStringList shortRecord = good;
        // section(u'|', 0, 37) keeps fields 1 to 38 and drops the 39th.
        shortRecord[499] = shortRecord[499].section(u'|', 0, 37);
        QTest::newRow("line 500 with 38 fields")
            << shortRecord << int(ImportStatus::BadRecords)
            << expectLine500("Línea 500: tiene 38 campos; un registro del nomenclador tiene 39 campos");
        QTest::newRow("line 500: a number that does not read")
            << broken(9, "0.01x") << int(ImportStatus::BadRecords) << expectLine500("Línea 500, campo 9");
        QTest::newRow("line 500: code beyond 16 bits")
            << broken(1, "40000") << int(ImportStatus::BadRecords)
            << expectLine500("Línea 500, campo 1: 40000 está fuera del rango de OperaNro");
        QTest::newRow("line 500: type beyond 16 bits")
            << broken(8, "-32769") << int(ImportStatus::BadRecords) << expectLine500("campo 8: -32769");
        QTest::newRow("line 500: real-estate flag beyond 16 bits")
            << broken(39, "70000") << int(ImportStatus::BadRecords) << expectLine500("campo 39: 70000");
        // Whole-number fields take no fraction; texts no control character nor a byte
        // Windows-1252 leaves undefined; every number fits its field's size.
        QTest::newRow("line 500: code 12.5") << broken(1, "12.5") << int(ImportStatus::BadRecords)
                                             << expectLine500("Línea 500, campo 1: no es un número entero");
        QTest::newRow("line 500: type 2.7") << broken(8, "2.7") << int(ImportStatus::BadRecords)
                                            << expectLine500("Línea 500, campo 8: no es un número entero");
        QTest::newRow("line 500: an undefined byte in the description")
            << broken(3, QStringLiteral("COMPRAVENTA ") + QChar(0x81)) << int(ImportStatus::BadRecords)
            << expectLine500("Línea 500, campo 3: contiene un carácter no válido (código 0x81)");
        QTest::newRow("line 500: a CR inside the concept")
            << broken(2, "COMPRA\rVENTA") << int(ImportStatus::BadRecords)
            << expectLine500("Línea 500, campo 2: contiene un carácter no válido (código 0x0D)");
        QTest::newRow("line 500: a fixed amount of 10^13")
            << broken(11, "10000000000000") << int(ImportStatus::BadRecords)
            << expectLine500("Línea 500, campo 11: 10000000000000 está fuera del rango de OperaImpFijo "
                             "(hasta 5 cifras enteras)");
        QTest::newRow("line 500: a minimum of 2018 with six whole digits")
            << broken(22, "-100000") << int(ImportStatus::BadRecords)
            << expectLine500("campo 22: -100000 está fuera del rango de OperaMin2018 (hasta 5 cifras");
        QTest::newRow("line 500: a fixed amount of 2019 with nine whole digits")
            << broken(26, "100000000") << int(ImportStatus::BadRecords)
            << expectLine500("campo 26: 100000000 está fuera del rango de OperaFijo2019 (hasta 8 cifras");
        QTest::newRow("line 500: an aliquot of 100")
            << broken(12, "100") << int(ImportStatus::BadRecords)
            << expectLine500("campo 12: 100 está fuera del rango de OperaAlic2015 (hasta 2 cifras");
        QTest::newRow("line 500: a base percentage of 100000")
            << broken(7, "100000") << int(ImportStatus::BadRecords)
            << expectLine500("campo 7: 100000 está fuera del rango de OperaBaseImp");
        QTest::newRow("line 500: a five-digit code")
            << broken(1, "10000") << int(ImportStatus::BadRecords)
            << expectLine500("Línea 500, campo 1: 10000 está fuera del rango de OperaNro (-9999 a 9999)");
        QTest::newRow("line 500: type 10")
            << broken(8, "10") << int(ImportStatus::BadRecords)
            << expectLine500("campo 8: 10 está fuera del rango de OperaTipo (-9 a 9)");
        QTest::newRow("line 500: a field beyond the 39th")
            << QStringList(good).replaceInStrings(QRegularExpression("^(500\\|.*)$"), "\\1|EXTRA")
            << int(ImportStatus::BadRecords) << expectLine500("Línea 500: tiene 40 campos");

        QStringList many = good;
        for (int i = 100; i < 115; ++i)
            many[i] = withField(many[i], 7, "mucho");
        QTest::newRow("fifteen broken lines: ten named, the rest counted")
            << many << int(ImportStatus::BadRecords)
            << QStringList{"15 registros del archivo", "Línea 101, campo 7", "Línea 110, campo 7",
                           "… y 5 más"};
    }
    void refusedFileChangesNothing() {
        QFETCH(QStringList, lines);
        QFETCH(int, status);
        QFETCH(QStringList, told);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        storeCatalogue(data.db());
        // Both the dump and the raw bytes of the database file are saved. The byte check catches
        // any change to the file, even one that leaves every row equal.
        const QStringList before = support::catalogueDump(data.db());
        const QByteArray fileBefore = fileBytes(data.dbPath());

        const auto outcome = catalogue::importCatalogueFile(file("refused.txt", lines));
        QCOMPARE(int(outcome.status), status);
        for (const QString& part : told)
            QVERIFY2(outcome.message().contains(part), qPrintable(outcome.message()));
        // This check applies only to rows with three fragments: the single-line BadRecords cases
        // made by expectLine500.
        if (status == int(ImportStatus::BadRecords) && told.size() == 3)
            QVERIFY(!outcome.message().contains(QStringLiteral("Línea 499")));
        QCOMPARE(support::catalogueDump(data.db()), before);
        QVERIFY(fileBytes(data.dbPath()) == fileBefore); // the database file byte for byte
    }

    void unreadableFiles_data() {
        // A row with empty bytes makes no file at all, which gives the "no such file" case.
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("no such file") << QByteArray() << "Error de Apertura";
        QTest::newRow("not a text file")
            << QByteArray("1|A\0B|C", 7)
            << "Error de Importación\nEl archivo no es un archivo de texto.\nEl nomenclador no se modificó.";
        // Read in blocks, the file shows its NUL only after many good records.
        QByteArray nulFurtherOn;
        // 2000 good CRLF-ended lines come before a line with a NUL. The 13-byte length again keeps
        // the NUL. This case expects the same message as a NUL on the first line.
        for (const QString& line : goodLines(2000))
            nulFurtherOn += line.toLatin1() + "\r\n";
        nulFurtherOn += QByteArray("2001|A\0B|C\r\n", 13);
        QTest::newRow("a NUL after 2000 good records")
            << nulFurtherOn
            << "Error de Importación\nEl archivo no es un archivo de texto.\nEl nomenclador no se modificó.";
    }
    void unreadableFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        storeCatalogue(data.db());
        const QStringList before = support::catalogueDump(data.db());
        const QString path = dir_.filePath("unreadable.txt");
        // The file is removed first, so an earlier row's file cannot stand in for the "no such
        // file" case.
        QFile::remove(path);
        if (!bytes.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const QByteArray fileBefore = fileBytes(data.dbPath());
        // Here the whole message is compared exactly, not by fragments.
        QCOMPARE(catalogue::importCatalogueFile(path).message(), message);
        QCOMPARE(support::catalogueDump(data.db()), before);
        QVERIFY(fileBytes(data.dbPath()) == fileBefore);
    }

    // A write that fails half way (here the 301st row) is reported and undone whole.
    void failedWriteIsReportedAndUndone() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        storeCatalogue(d);
        const QStringList before = support::catalogueDump(d);
        // The trigger aborts only the insert of code 301, with the text 'disco lleno'. The message
        // must pass that text on, and the 300 rows already inserted must be undone.
        QVERIFY(d.exec("CREATE TRIGGER broken BEFORE INSERT ON OPERA WHEN NEW.OperaNro = 301 "
                       "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
        const auto outcome = catalogue::importCatalogueFile(file("fails.txt", goodLines(600)));
        QCOMPARE(outcome.status, ImportStatus::WriteFailed);
        // userTold stays false: the import itself has shown nothing for this failure.
        QVERIFY(!outcome.userTold);
        QVERIFY2(outcome.message().contains("No se pudo grabar el nomenclador"),
                 qPrintable(outcome.message()));
        QVERIFY2(outcome.message().contains("disco lleno"), qPrintable(outcome.message()));
        QCOMPARE(support::catalogueDump(d), before);
        // No transaction may stay open after the failure, or the connection would keep later work
        // from going through.
        QVERIFY(!d.inTransaction());
    }

    // Another user holds the data past the wait: the wait tells the user, once; the import
    // says nothing more and writes nothing.
    void heldByAnotherUserIsToldOnce() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        storeCatalogue(data.db());
        const QStringList before = support::catalogueDump(data.db());
        // The second connection starts a transaction, and held.ok() confirms it began. The import
        // is then expected to fail with ErrRecordLocked after its retry wait.
        auto other = data.openSecondConnection();
        db::Transaction held(*other);
        QVERIFY(held.ok());
        // The retry limit is shortened to 300 ms so the wait ends quickly. It is restored before
        // the message check that follows the second run.
        const int bound = qz_stdfu_mod::editRetryLimitMs();
        qz_stdfu_mod::setEditRetryLimitMs(300);
        Msg::Scripted msgs;
        const auto outcome = catalogue::importCatalogueFile(file("held.txt", goodLines(3)));
        QCOMPARE(outcome.status, ImportStatus::WriteFailed);
        QCOMPARE(outcome.error.number, int(db::ErrRecordLocked));
        QVERIFY(outcome.userTold);
        // Messages from the direct call are cleared, so msgs then records only what Execute shows.
        msgs.clear();
        support::RecordingHost host;
        host.files.push_back(dir_.filePath("held.txt"));
        // Execute gets held.txt from the host. Exactly one message is expected, the record-held
        // one, so the procedure adds nothing of its own after the wait.
        PIMPORTANOMEN_MOD::Execute(host);
        qz_stdfu_mod::setEditRetryLimitMs(bound);
        QCOMPARE(msgs.texts(), QStringList{qz_stdfu_mod::recordHeldMessage()});
        // The other connection's transaction is released before the catalogue is read back.
        held.rollback();
        QCOMPARE(support::catalogueDump(data.db()), before);
    }

    // A process killed in the middle of the write leaves the catalogue as it was: the
    // rows already written reached the file, and the journal left behind undoes them.
    void killedHalfWayLeavesTheCatalogue() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        storeCatalogue(data.db());
        const QStringList before = support::catalogueDump(data.db());
        const QByteArray fileBefore = fileBytes(data.dbPath());
        // The rollback journal is the database path plus "-journal". Its presence shows that a
        // write was open when the process was killed.
        const QString journal = data.dbPath() + QStringLiteral("-journal");

        QProcess helper;
        // CATALOGUE_IMPORT_HELPER comes from the build. The helper gets the database, a
        // 3000-record file and the argument "2000", and prints "halfway" partway through the
        // write.
        helper.start(QStringLiteral(CATALOGUE_IMPORT_HELPER),
                     {data.dbPath(), file("big.txt", goodLines(3000)), QStringLiteral("2000")});
        QVERIFY(helper.waitForStarted());
        QByteArray said;
        // Output is gathered until "halfway" appears or no output comes for 30 seconds, whichever
        // happens first.
        while (!said.contains("halfway") && helper.waitForReadyRead(30000))
            said += helper.readAllStandardOutput();
        QVERIFY2(said.contains("halfway"), said.constData());
        QVERIFY(QFileInfo(journal).size() > 0); // the write transaction is open

        // The process is killed at this point, so it can neither commit nor roll back. The journal
        // is left as the only record of the old pages.
        helper.kill();
        QVERIFY(helper.waitForFinished());
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        QVERIFY(QFileInfo::exists(journal));             // left behind by the killed process
        QVERIFY(fileBytes(data.dbPath()) != fileBefore); // half the import had reached the file

        // Reading through this connection must bring back the old rows from the journal left
        // behind. The quick_check and the removed journal then confirm the recovery finished.
        QCOMPARE(support::catalogueDump(data.db()), before); // read back: the half is undone
        QCOMPARE(data.db().scalar("PRAGMA quick_check").toString(), QStringLiteral("ok"));
        QVERIFY(!QFileInfo::exists(journal));

        // The same file imports whole afterwards.
        QCOMPARE(catalogue::importCatalogueFile(dir_.filePath("big.txt")).status, ImportStatus::Imported);
        // 3000 imported codes plus the kept 9001 and 9500 make 3002 rows.
        QCOMPARE(support::rowCount(data.db(), "OPERA"), 3002);
    }

    // The procedure: its dialog, and one message only after the commit: "Actualizado!" alone,
    // in an information box with one OK button.
    void executeAsksAndTells() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        storeCatalogue(data.db());
        Msg::Scripted msgs;
        Dialogs::ScriptedChooser chooser;
        const QString path = file("dialog.txt", goodLines(3));
        // The chosen path has blanks around it. The row count of 5 at the end shows that Execute
        // still finds the file.
        chooser.files.push_back(
            Dialogs::Choice<QString>::chosen(QStringLiteral("  ") + path + QStringLiteral(" ")));
        // whileOpen runs while the dialog is open. The 7 stored rows show that nothing is deleted
        // before a file is chosen.
        chooser.whileOpen = [&] { QCOMPARE(support::rowCount(data.db(), "OPERA"), 7); };

        PIMPORTANOMEN_MOD::Execute(windowHost());

        QCOMPARE(chooser.fileRequests.size(), 1);
        const Dialogs::FileRequest& r = chooser.fileRequests.first();
        QCOMPARE(r.title, QStringLiteral("ACTUALIZACION DE NOMENCLADOR DE OPERACIONES"));
        QCOMPARE(r.folder, Dialogs::localFolder(QStringLiteral("C:\\NOVAL")));
        QCOMPARE(r.filters, Dialogs::fileFilters(QStringLiteral("TXT")));
        QVERIFY(!r.save);
        QCOMPARE(msgs.texts(), QStringList{"Actualizado!"});
        QCOMPARE(msgs.shown.first().style, Msg::OkOnly | Msg::Information);
        // Codes 1 to 3 come from the file, and 9001 and 9500 remain from storeCatalogue.
        QCOMPARE(support::rowCount(data.db(), "OPERA"), 5); // 1, 2, 3 and the two above 9000
    }

    // The procedure never makes its host busy (no hourglass): it asks the file, lets the host
    // repaint at each row written, and sets the normal pointer back at its end.
    void executeReportsProgressToItsHost() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        support::RecordingHost host;
        host.files.push_back(file("host.txt", goodLines(3)));
        PIMPORTANOMEN_MOD::Execute(host);
        QCOMPARE(host.questions.size(), 1);
        QCOMPARE(host.questions[0].title, QStringLiteral("ACTUALIZACION DE NOMENCLADOR DE OPERACIONES"));
        QCOMPARE(host.questions[0].folder, QStringLiteral("C:\\NOVAL"));
        QCOMPARE(host.questions[0].extension, QStringLiteral("TXT"));
        // The list has no "busy": first the file is asked, then the steps, then idle. There is one
        // step per record, so 3 steps for the 3 records.
        QCOMPARE(host.told, (QStringList{"file?", "steps", "idle"}));
        QCOMPARE(host.steps, 3);
        QCOMPARE(host.lastDone, 3);
        QCOMPARE(host.lastTotal, 3);
        QCOMPARE(msgs.texts(), QStringList{"Actualizado!"});
    }

    void cancelledDialogChangesNothing() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        storeCatalogue(data.db());
        const QStringList before = support::catalogueDump(data.db());
        Msg::Scripted msgs;
        // With nothing scripted, the chooser returns a cancel. The procedure answers with
        // "Cancela" and leaves the rows alone.
        Dialogs::ScriptedChooser chooser; // nothing scripted: the dialog is cancelled
        PIMPORTANOMEN_MOD::Execute(windowHost());
        QCOMPARE(msgs.texts(), QStringList{"Cancela"});
        QCOMPARE(support::catalogueDump(data.db()), before);
    }

    void executeTellsARefusal() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted msgs;
        Dialogs::ScriptedChooser chooser;
        // The single line "a;b;c" has no '|', so it is one field and is refused as a file of
        // another kind.
        chooser.files.push_back(Dialogs::Choice<QString>::chosen(file("kind.txt", {"a;b;c"})));
        PIMPORTANOMEN_MOD::Execute(windowHost());
        QCOMPARE(msgs.shown.size(), 1);
        QVERIFY(msgs.shown.first().text.startsWith(QStringLiteral("Error de Importación\n")));
        QVERIFY(!msgs.shown.first().text.contains(QStringLiteral("Actualizado!")));
        QCOMPARE(msgs.shown.first().style, Msg::OkOnly | Msg::Information);
        // No catalogue was stored, so 0 rows show that the refusal wrote nothing.
        QCOMPARE(support::rowCount(data.db(), "OPERA"), 0);
    }
};

// The moc include at the end is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstCatalogueImport)
#include "tst_catalogue_import.moc"
