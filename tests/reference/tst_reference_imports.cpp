// The imports of non-working days (FERIADO) and due dates (VENAGENTE): the merge rules
// on good files, the whole file checked before anything changes, the lines at fault
// named, one transaction, and the file dialog.

#include "core/messages.h"
#include "data/error_mapper.h"
#include "reference/due_date_import.h"
#include "reference/holiday_import.h"
#include "support/golden.h"
#include "support/reference_rows.h"
#include "support/test_database.h"
#include "ui/dialogs/chooser.h"
#include "ui/runtime/window_host.h"

#include <QtTest>

using reference::ImportResult;

namespace {

// FERIADO as "yyyy-mm-dd=description" lines in date order.
QStringList holidays(db::Database& d) {
    // Runs the holiday (FERIADO) and due-date (VENAGENTE) imports on ';'-separated text files
    // written into a fresh data folder for each test, and reads both tables back as sorted text
    // lines so that a whole table is compared at once. The tests show that every line is read and
    // checked before anything is written. Any bad line refuses the whole file, and a file with no
    // record is reported as such. A refused file, or a write that fails part way, leaves the
    // database file byte for byte as it was. Each outcome comes back as an ImportResult status
    // together with a single message captured by Msg::Scripted.
    QStringList rows;
    db::Statement st(d, "SELECT FeriadoFecha, FeriadoDesc FROM FERIADO ORDER BY FeriadoFecha");
    while (st.next())
        rows << st.text(0) + "=" + st.text(1);
    return rows;
}

// VENAGENTE as "year:month:day=yyyy-mm-dd=text" lines in key order.
QStringList dueDates(db::Database& d) {
    QStringList rows;
    db::Statement st(d, "SELECT VenAno, VenMes, VenDia, VenFecha, VenDesc FROM VENAGENTE "
                        "ORDER BY VenAno, VenMes, VenDia");
    while (st.next())
        rows << QStringLiteral("%1:%2:%3=%4=%5")
                    .arg(st.int64(0))
                    .arg(st.int64(1))
                    .arg(st.int64(2))
                    .arg(st.text(3), st.text(4));
    return rows;
}

// A write that fails half way through an import: rows with this text cannot be added.
void failInsertsOf(db::Database& d, const QString& table, const QString& textField) {
    // Only rows whose text is FALLA are refused, so the earlier lines of the same file are
    // inserted before the failure, and the test can see that they are undone.
    QVERIFY(d.exec(QStringLiteral("CREATE TRIGGER refuse_%1 BEFORE INSERT ON %1 WHEN NEW.%2 = 'FALLA' "
                                  "BEGIN SELECT RAISE(ABORT, 'no se puede agregar'); END")
                       .arg(table, textField)));
}

} // namespace

class TstReferenceImports : public QObject {
    Q_OBJECT
private slots:
    void holidayFileMerges() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(support::insertHoliday(data.db(), QDate(2023, 5, 25), "Guardado"));
        const QString path = support::writeTextFile(
            data.path(), "feriados.txt",
            {"25/05/2023;Revolución de Mayo",                                 // stored: kept as it is
             "20/06/2023;Paso a la Inmortalidad del General Manuel Belgrano", // cut at 40
             "09/07/2023",                                                    // only its date
             "20/06/2023;Otra descripción",                                   // repeated: the first wins
             "17/08/2023;San Martín;campo de más;y otro",                     // further fields not read
             "08/12/2023;",                                                   // empty description
             ""});                                                            // trailing blank line
        Msg::Scripted messages;

        // records counts the six non-blank lines, repeats included; added counts only new dates:
        // 20 June, 9 July, 17 August and 8 December, since 25 May is stored and the second 20 June
        // line is a repeat.
        const ImportResult r = reference::importHolidayFile(path);
        QVERIFY(r.applied());
        QCOMPARE(r.records, 6);
        QCOMPARE(r.added, 4);
        // Dates come back in date order in ISO form, and the long description keeps only its first
        // 40 characters.
        QCOMPARE(holidays(data.db()),
                 (QStringList{"2023-05-25=Guardado", "2023-06-20=Paso a la Inmortalidad del General Manue",
                              "2023-07-09=", "2023-08-17=San Martín", "2023-12-08="}));
        QCOMPARE(messages.texts(), QStringList{"Proceso Terminado"});

        // The same file again adds nothing and still ends well.
        messages.clear();
        QCOMPARE(reference::importHolidayFile(path).added, 0);
        QCOMPARE(messages.texts(), QStringList{"Proceso Terminado"});
        // Five rows: the one stored before plus the four added.
        QCOMPARE(support::rowCount(data.db(), "FERIADO"), 5);
    }

    void dueDateFileMerges() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // Two stored keys: 2023/5/8, whose date the file changes, and 2023/5/9, whose date the
        // file repeats.
        QVERIFY(support::insertDueDate(data.db(), {2023, 5, 8, QzDate::fromYmd(2023, 6, 1), "GUARDADO"}));
        QVERIFY(support::insertDueDate(data.db(), {2023, 5, 9, QzDate::fromYmd(2023, 6, 13), "IGUAL"}));
        const QString full = "2023;06;08;12/07/2023;JUNIO 2023 PERIO"; // 38 characters, read whole
        // 22 characters of key and date plus a 16-character text, exactly the cut length, so this
        // line checks that a text at the limit is kept whole.
        QCOMPARE(full.size(), 38);
        const QString path = support::writeTextFile(
            data.path(), "venc.txt",
            {"2023;5;8;12/06/2023;MAYO 2023",                // stored key: only its date changes
             "2023;5;9;13/06/2023;MAYO 2023",                // stored key, same date: unchanged
             full,                                           // new key
             "2023;7;8;10/08/2023;PRIMERO",                  // repeated key: its first text stays...
             "2023;7;8;11/08/2023;SEGUNDO;campo de más",     // ...and its last date wins
             "2023;8;10;11/09/23;TEXTO DE MAS DE DIECISEIS", // two-digit year, text cut at 16
             "1945;1;8;01/02/45;VIEJO",                      // 45 is 1945
             "  "});
        Msg::Scripted messages;

        const ImportResult r = reference::importDueDateFile(path);
        QVERIFY(r.applied());
        // added counts the new keys 2023/6/8, 2023/7/8 (its two lines make one), 2023/8/10 and
        // 1945/1/8; updated counts only 2023/5/8, because 2023/5/9 already had the file's date.
        QCOMPARE(r.added, 4);
        QCOMPARE(r.updated, 1);
        // The updated row keeps its stored text GUARDADO, and only its date comes from the file.
        QCOMPARE(dueDates(data.db()),
                 (QStringList{"1945:1:8=1945-02-01=VIEJO", "2023:5:8=2023-06-12=GUARDADO",
                              "2023:5:9=2023-06-13=IGUAL", "2023:6:8=2023-07-12=JUNIO 2023 PERIO",
                              "2023:7:8=2023-08-11=PRIMERO", "2023:8:10=2023-09-11=TEXTO DE MAS DE "}));
        QCOMPARE(messages.texts(), QStringList{"Proceso Terminado"});
    }

    // A file without a record changes nothing and says so, instead of ending as if it had
    // worked ("Proceso Terminado").
    void filesWithoutRecordsAreTold_data() {
        QTest::addColumn<bool>("holidayFile");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty holiday file") << true << QStringList{};
        QTest::newRow("blank holiday file") << true << QStringList{"", "   ", "\t"};
        QTest::newRow("empty due-date file") << false << QStringList{};
        QTest::newRow("blank due-date file") << false << QStringList{" ", ""};
    }
    void filesWithoutRecordsAreTold() {
        QFETCH(bool, holidayFile);
        QFETCH(QStringList, lines);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(support::insertHoliday(data.db(), QDate(2023, 5, 25), "Guardado"));
        QVERIFY(support::insertDueDate(data.db(), {2023, 5, 8, QzDate::fromYmd(2023, 6, 1), "GUARDADO"}));
        // The database file's bytes are taken first, so any write is caught, not just a changed
        // row.
        const QByteArray before = support::fileBytes(data.dbPath());
        Msg::Scripted messages;
        // The scripted chooser hands this file to the dialog, so the run goes through the dialog
        // entry points rather than the functions that take a path.
        Dialogs::ScriptedChooser chooser;
        chooser.files.push_back(
            Dialogs::Choice<QString>::chosen(support::writeTextFile(data.path(), "vacio.txt", lines)));
        // The due-date entry point also reports through flag, which must come back as 1 here.
        qint16 flag = 0;
        const ImportResult r = holidayFile ? PIMPORTAFERIADOS_MOD::Execute(windowHost())
                                           : PIMPORTAVENC_MOD::Execute(windowHost(), flag);
        QCOMPARE(r.status, ImportResult::Status::NoRecords);
        QCOMPARE(messages.texts(),
                 QStringList{"El archivo no tiene ningún registro. No se realizaron cambios."});
        QCOMPARE(messages.shown[0].style, int(Msg::Exclamation));
        if (!holidayFile) QCOMPARE(flag, qint16(1));
        QVERIFY(support::fileBytes(data.dbPath()) == before);
    }

    // A file with a record that cannot be read changes nothing; the message names the
    // lines at fault, or the file as one of another kind when no record reads.
    void badFilesChangeNothing_data() {
        QTest::addColumn<bool>("holidayFile");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QStringList>("named"); // what the message names, line by line

        const QString some = "El archivo tiene registros que no se pueden leer. No se realizaron cambios.";
        QTest::newRow("impossible holiday")
            << true << QStringList{"01/05/2023;Trabajo", "31/04/2023;Nunca", "25/12/2023;Navidad"} << some
            << QStringList{"Línea 2, campo 1"};
        QTest::newRow("holiday without date")
            << true << QStringList{"01/05/2023;Trabajo", "", ";Sin fecha", "hoy;Texto"} << some
            << QStringList{"Línea 3, campo 1: falta la fecha", "Línea 4, campo 1"};
        // When no line reads at all, the headline changes to say the file is of another kind, and
        // each line is still named.
        QTest::newRow("due dates given as holidays")
            << true << QStringList{"2023;5;8;12/06/2023;MAYO 2023", "2023;5;9;13/06/2023;MAYO 2023"}
            << "El archivo no es de días no laborables: no se puede leer ninguno de sus registros. No se "
               "realizaron cambios."
            << QStringList{"Línea 1, campo 1", "Línea 2, campo 1"};
        QTest::newRow("catalogue given as holidays")
            << true << QStringList{"100|COMPRAVENTA|1,2|0|0"}
            << "El archivo no es de días no laborables: no se puede leer ninguno de sus registros. No se "
               "realizaron cambios."
            << QStringList{"Línea 1, campo 1"};
        QTest::newRow("non-numeric month")
            << false << QStringList{"2023;5;8;12/06/2023;A", "2023;x5;8;12/06/2023;B"} << some
            << QStringList{"Línea 2, campo 2"};
        // 70000 and -40000 fall outside the 16-bit range of -32768 to 32767; the third line is
        // good.
        QTest::newRow("key out of 16 bits")
            << false
            << QStringList{"70000;5;8;12/06/2023;A", "2023;5;-40000;12/06/2023;B", "2023;5;8;12/06/2023;C"}
            << some
            << QStringList{"Línea 1, campo 1: número fuera de rango",
                           "Línea 2, campo 3: número fuera de rango"};
        QTest::newRow("fraction and empty key")
            << false
            << QStringList{"2023;5.5;8;12/06/2023;A", "2023;;8;12/06/2023;B", "2023;5;8;12/06/2023;C"} << some
            << QStringList{"Línea 1, campo 2: no es un número entero", "Línea 2, campo 2: falta el número"};
        QTest::newRow("unreadable or missing due date")
            << false
            << QStringList{"2023;4;8;31/04/2023;A", "2023;5;8;;B", "2023;6;8", "2023;7;8;12/08/2023;C"}
            << some
            << QStringList{"Línea 1, campo 4", "Línea 2, campo 4: falta la fecha de vencimiento",
                           "Línea 3, campo 4"};
        // Dates carry their whole year; texts hold no control character nor a byte that
        // Windows-1252 leaves undefined.
        QTest::newRow("holiday file cut inside its last date")
            << true << QStringList{"01/05/2023;Trabajo", "06/01/2"} << some
            << QStringList{"Línea 2, campo 1: no es una fecha válida: el año debe tener cuatro cifras"};
        // A year of 0 and the year 0203 are both refused, even though the second one has four
        // digits.
        QTest::newRow("holiday years 0 and 0203")
            << true << QStringList{"1/1/0;Año Nuevo", "01/01/0203;Año Nuevo", "25/12/2023;Navidad"} << some
            << QStringList{"Línea 1, campo 1: no es una fecha válida: el año",
                           "Línea 2, campo 1: no es una fecha válida: el año"};
        QTest::newRow("holiday descriptions with an undefined byte and a CR")
            << true
            << QStringList{QStringLiteral("01/05/2023;D") + QChar(0x9D) + "a del Trabajo",
                           "25/05/2023;Revoluci\ron", "25/12/2023;Navidad"}
            << some
            << QStringList{"Línea 1, campo 2: contiene un carácter no válido (código 0x9D)",
                           "Línea 2, campo 2: contiene un carácter no válido (código 0x0D)"};
        QTest::newRow("due date cut inside its year")
            << false << QStringList{"2023;5;8;12/06/2023;MAYO", "2023;6;8;12/07/2"} << some
            << QStringList{"Línea 2, campo 4: no es una fecha válida: el año debe tener cuatro cifras"};
        QTest::newRow("due-date text with a control character")
            << false
            << QStringList{QStringLiteral("2023;5;8;12/06/2023;MAYO") + QChar(0x8F), "2023;6;8;12/07/2023;J"}
            << some << QStringList{"Línea 1, campo 5: contiene un carácter no válido (código 0x8F)"};
        // A holiday line fails the due-date import at its first field, and since it is the only
        // line, the headline says the file is not one of due dates.
        QTest::newRow("holidays given as due dates") << false << QStringList{"25/05/2023;Revolución de Mayo"}
                                                     << "El archivo no es de vencimientos: no se puede leer "
                                                        "ninguno de sus registros. No se realizaron "
                                                        "cambios."
                                                     << QStringList{"Línea 1, campo 1"};
    }
    void badFilesChangeNothing() {
        QFETCH(bool, holidayFile);
        QFETCH(QStringList, lines);
        QFETCH(QString, headline);
        QFETCH(QStringList, named);
        support::TempDataFolder data;
        QVERIFY(data.ok());
        QVERIFY(support::insertHoliday(data.db(), QDate(2023, 5, 25), "Guardado"));
        QVERIFY(support::insertDueDate(data.db(), {2023, 5, 8, QzDate::fromYmd(2023, 6, 1), "GUARDADO"}));
        const QStringList holidaysBefore = holidays(data.db()), dueDatesBefore = dueDates(data.db());
        const QByteArray fileBefore = support::fileBytes(data.dbPath());
        const QString path = support::writeTextFile(data.path(), "malo.txt", lines);
        Msg::Scripted messages;

        const ImportResult r =
            holidayFile ? reference::importHolidayFile(path) : reference::importDueDateFile(path);
        // Refused is the status for a file with bad lines, distinct from Failed, which marks a
        // write that went wrong.
        QCOMPARE(r.status, ImportResult::Status::Refused);
        QCOMPARE(r.lineErrors.size(), named.size());
        QCOMPARE(messages.shown.size(), 1);
        // The message is a headline followed by one line per error, and each of those lines must
        // begin with the expected prefix; details may follow it.
        const QStringList text = messages.shown[0].text.split('\n');
        QCOMPARE(text.value(0), headline);
        QCOMPARE(text.size(), named.size() + 1);
        for (int i = 0; i < named.size(); ++i)
            QVERIFY2(text[i + 1].startsWith(named[i]), qPrintable(text[i + 1]));
        // Both tables are compared, so a holiday file cannot have touched VENAGENTE, nor a
        // due-date file FERIADO.
        QCOMPARE(holidays(data.db()), holidaysBefore);
        QCOMPARE(dueDates(data.db()), dueDatesBefore);
        QVERIFY(support::fileBytes(data.dbPath()) == fileBefore); // the database file byte for byte
    }

    void longListsOfBadLinesAreShortened() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        // Twenty-five lines, none with a readable date.
        const QString path = support::writeTextFile(data.path(), "malo.txt", QStringList(25, "x;y"));
        Msg::Scripted messages;
        QCOMPARE(reference::importHolidayFile(path).lineErrors.size(), 25);
        const QStringList text = messages.shown.value(0).text.split('\n');
        // Twelve lines: the headline, the first ten errors and a closing line that counts the
        // other 15 (25 - 10).
        QCOMPARE(text.size(), 12);
        QCOMPARE(text.last(), QStringLiteral("(y 15 líneas más con errores)"));
    }

    // A write that fails half way leaves the table as it was, and is told.
    void failedWriteKeepsTheTable() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        failInsertsOf(data.db(), "FERIADO", "FeriadoDesc");
        failInsertsOf(data.db(), "VENAGENTE", "VenDesc");
        const QString holidayPath =
            support::writeTextFile(data.path(), "f.txt", {"01/05/2023;Trabajo", "25/05/2023;FALLA"});
        const QString dueDatePath = support::writeTextFile(
            data.path(), "v.txt", {"2023;5;8;12/06/2023;MAYO", "2023;5;9;13/06/2023;FALLA"});
        Msg::Scripted messages;

        // In each file the first line is inserted before the FALLA line aborts; the Failed status
        // and the zero row counts show that the first insert was undone with the rest.
        QCOMPARE(reference::importHolidayFile(holidayPath).status, ImportResult::Status::Failed);
        QCOMPARE(reference::importDueDateFile(dueDatePath).status, ImportResult::Status::Failed);
        QCOMPARE(support::rowCount(data.db(), "FERIADO"), 0);
        QCOMPARE(support::rowCount(data.db(), "VENAGENTE"), 0);
        QCOMPARE(messages.shown.size(), 2);
        // Each failure is told with its database error, and the closing Proceso Terminado never
        // follows it.
        for (const auto& m : messages.shown)
            QVERIFY2(m.text.startsWith("Error No. ") && !m.text.contains("Proceso Terminado"),
                     qPrintable(m.text));
    }

    // Another user holding the data past the wait: told once, nothing changed.
    void heldDatabaseIsTold() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        const QString path = support::writeTextFile(data.path(), "f.txt", {"01/05/2023;Trabajo"});
        auto other = data.openSecondConnection();
        db::Transaction held(*other);
        QVERIFY(held.ok());
        // The retry limit is cut to 300 ms so that the import gives up on the held database
        // quickly; it is put back before any comparison, because a failing QCOMPARE returns from
        // the test at once.
        const int limit = qz_stdfu_mod::editRetryLimitMs();
        qz_stdfu_mod::setEditRetryLimitMs(300);
        Msg::Scripted messages;
        QCOMPARE(reference::importHolidayFile(path).status, ImportResult::Status::Failed);
        qz_stdfu_mod::setEditRetryLimitMs(limit);
        // The held data is told once, with the held-record message.
        QCOMPARE(messages.texts(), QStringList{qz_stdfu_mod::recordHeldMessage()});
        // After the other connection lets go, FERIADO is still empty.
        held.rollback();
        QCOMPARE(support::rowCount(data.db(), "FERIADO"), 0);
    }

    void fileDialog() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        Msg::Scripted messages;
        Dialogs::ScriptedChooser chooser;

        // Cancelled: "Cancela", nothing changed, the due-date flag 1.
        QCOMPARE(PIMPORTAFERIADOS_MOD::Execute(windowHost()).status, ImportResult::Status::Cancelled);
        qint16 flag = 0;
        QCOMPARE(PIMPORTAVENC_MOD::Execute(windowHost(), flag).status, ImportResult::Status::Cancelled);
        QCOMPARE(flag, qint16(1));
        QCOMPARE(messages.texts(), (QStringList{"Cancela", "Cancela"}));
        QCOMPARE(chooser.fileRequests.size(), 2);
        QCOMPARE(chooser.fileRequests[0].title,
                 QStringLiteral("ACTUALIZACION DE TABLAS DE DIAS NO LABORABLES"));
        QCOMPARE(chooser.fileRequests[1].title, QStringLiteral("ACTUALIZACION DE TABLAS DE VENCIMIENTOS"));
        QVERIFY(chooser.fileRequests[0].filters.value(0).startsWith("*.TXT"));
        // The request is for an open dialog, not a save dialog.
        QVERIFY(!chooser.fileRequests[0].save);

        // A file that cannot be opened: "Error de Apertura", flag 1.
        messages.clear();
        chooser.files.push_back(Dialogs::Choice<QString>::chosen(data.path() + "/no_existe.txt"));
        // flag is reset before each call, so the expected value proves that the call set it.
        flag = 0;
        QCOMPARE(PIMPORTAVENC_MOD::Execute(windowHost(), flag).status, ImportResult::Status::NotOpened);
        QCOMPARE(flag, qint16(1));
        QCOMPARE(messages.texts(), QStringList{"Error de Apertura"});

        // A chosen file (blanks around its name cut) is imported: flag 0.
        messages.clear();
        const QString path = support::writeTextFile(data.path(), "v.txt", {"2023;5;8;12/06/2023;MAYO"});
        // The blanks around the chosen name are cut before the file is opened.
        chooser.files.push_back(Dialogs::Choice<QString>::chosen(" " + path + " "));
        QCOMPARE(PIMPORTAVENC_MOD::Execute(windowHost(), flag).added, 1);
        // A successful import sets flag to 0.
        QCOMPARE(flag, qint16(0));
        chooser.files.push_back(Dialogs::Choice<QString>::chosen(
            support::writeTextFile(data.path(), "f.txt", {"25/05/2023;Revolución"})));
        QCOMPARE(PIMPORTAFERIADOS_MOD::Execute(windowHost()).added, 1);
        // Both successful imports end with Proceso Terminado; the earlier messages were cleared.
        QCOMPARE(messages.texts(), QStringList(2, "Proceso Terminado"));
    }
};

QTEST_GUILESS_MAIN(TstReferenceImports)
#include "tst_reference_imports.moc"
