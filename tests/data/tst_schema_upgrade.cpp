// The upgrade at start on databases made older on purpose.

#include "core/clock.h"
#include "data/cursor.h"
#include "data/layout.h"
#include "data/schema_upgrade.h"
#include "data/version.h"
#include "data/write_check.h"
#include "schema_reads.h"
#include "support/damaged_files.h"
#include "support/test_database.h"

#include <QDir>
#include <QRegularExpression>
#include <QtTest>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <optional>
#include <set>

namespace {

// What an older version's file lacked: fields, indexes, tables; plus indexes it held
// under another definition ("NAME" -> "UNIQUE?|COL,COL").
struct Older {
    std::set<QString> fields;  // "TABLE.FIELD"
    std::set<QString> indexes; // "INDEX"
    std::set<QString> tables;
    std::map<QString, QString> otherIndexes;
};

Older typicalOlder() {
    Older o;
    for (int y = 2015; y <= 2023; ++y)
        for (const char* f : {"OPERAALIC", "OPERAMIN", "OPERAFIJO"})
            o.fields.insert(QStringLiteral("OPERA.%1%2").arg(f).arg(y));
    o.fields.insert("OPERA.OPERAINMUE");
    o.fields.insert("PERDETA.PDETOPERACALC");
    o.fields.insert("PERDETA.PDetExCuil");
    o.fields.insert("MAESTRO.MAEESCBNRO");
    o.fields.insert("MAESTRO.MAEESCBANO");
    for (const char* t : {"PERCABE", "PERDETA", "CONSTANCIA"})
        o.fields.insert(QStringLiteral("%1.PCABESSEC").arg(t));
    o.indexes = {"IOPER1", "ICONSTANCIA1", "IPERCABUSU1", "IPERCABUSU2", "IPERDETA1"};
    o.tables = {"PERPADRON", "PERPADRON1"};
    o.otherIndexes["IPERCABE"] = "1|MaeAgente,PCabEsPro,PCabEsNro,PCabEsAno,PCabEsBis";
    o.otherIndexes["IPERDETA"] = "1|PDetNro,MaeAgente,PCabEsPro,PCabEsNro,PCabEsAno,PCabEsBis";
    return o;
}

bool makeOlder(db::Database& d, const Older& o) {
    for (const db::TableDef& full : db::appLayout()) {
        if (o.tables.count(full.name)) continue;
        db::TableDef t{full.name, {}, {}};
        for (const db::FieldDef& f : full.fields)
            if (!o.fields.count(full.name + '.' + f.name)) t.fields.push_back(f);
        if (!d.exec(db::createTableSql(t))) return false;
        for (const db::IndexDef& i : full.indexes) {
            if (o.indexes.count(i.name)) continue;
            db::IndexDef def = i;
            auto other = o.otherIndexes.find(i.name);
            if (other != o.otherIndexes.end()) {
                def.unique = other->second.startsWith('1');
                def.columns.clear();
                for (const QString& c : other->second.section('|', 1).split(','))
                    def.columns.push_back({c, false});
            }
            bool columnsThere = true;
            for (const db::IndexColumn& c : def.columns)
                columnsThere = columnsThere && t.field(c.name);
            if (columnsThere && !d.exec(db::createIndexSql(t.name, def))) return false;
        }
    }
    d.schemaChanged();
    return true;
}

QString shape(db::Database& d, const QString& index) {
    QString out = d.scalar("SELECT \"unique\" FROM pragma_index_list((SELECT tbl_name FROM sqlite_master "
                           "WHERE name=?1)) WHERE name=?1",
                           {index})
                          .toInt()
                      ? "U:"
                      : "N:";
    db::Statement st(d, "SELECT name, desc FROM pragma_index_xinfo(?1) WHERE key=1 ORDER BY seqno");
    st.bind(1, index);
    QStringList cols;
    while (st.next())
        cols << (st.int64(1) ? "-" : "") + st.text(0).toUpper();
    return out + cols.join(',');
}

// Every definition of the file, in name order.
QString schemaText(db::Database& d) {
    QStringList out;
    db::Statement st(d, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    while (st.next())
        out << st.text(0) + ' ' + st.text(1) + ": " + st.text(2);
    return out.join('\n');
}

// The file's tables, fields (any order, any case) and index definitions equal the layout's.
void verifyCurrent(db::Database& d) {
    QStringList tables;
    for (const db::TableDef& t : db::appLayout()) {
        tables << t.name;
        QStringList want, have;
        for (const db::FieldDef& f : t.fields)
            want << f.name.toUpper();
        for (const QString& c : schema::columns(d, t.name))
            have << c.toUpper();
        want.sort();
        have.sort();
        QCOMPARE(have, want);
        QStringList wantIdx;
        for (const db::IndexDef& i : t.indexes) {
            wantIdx << i.name;
            QStringList cols;
            for (const db::IndexColumn& c : i.columns)
                cols << (c.descending ? "-" : "") + c.name.toUpper();
            QCOMPARE(shape(d, i.name), QString((i.unique ? "U:" : "N:") + cols.join(',')));
        }
        wantIdx.sort();
        QCOMPARE(schema::indexes(d, t.name), wantIdx);
    }
    tables.sort();
    QCOMPARE(schema::tables(d), tables);
}

} // namespace

class TstSchemaUpgrade : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(8, 0, 0))); }
    void cleanup() { Clock::reset(); }

    void olderDatabaseBecomesCurrentAndKeepsItsRows() {
        QTemporaryDir tmp;
        db::Database d;
        QVERIFY(d.open(tmp.filePath("QZ_DATA.MDB"), db::Database::Mode::Create));
        QVERIFY(makeOlder(d, typicalOlder()));
        QVERIFY(d.exec(
            "INSERT INTO SISTEMA VALUES (10, 10900, '2019-02-01', 'Aplicativo NOVAL - Versión 1.09')"));
        QVERIFY(
            d.exec("INSERT INTO MAESTRO (MaeAgente, MaeNombre, MaeEscNro) VALUES ('S-0001', 'PEREZ', 41)"));
        QVERIFY(d.exec(
            "INSERT INTO OPERA (OperaNro, OperaConcepto, OperaAlic) VALUES (100, 'COMPRAVENTA', 120)"));
        QVERIFY(d.exec(
            "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, DecAno, DecMes, "
            "DecSec, PCabTotalSel) VALUES ('S-0001', 'A', 7, 2018, 0, 2018, 4, 0, 1234500)"));
        QVERIFY(d.exec("INSERT INTO PERDETA (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PDetNro, "
                       "PDetImpSel) VALUES ('S-0001', 'A', 7, 2018, 0, 1, 1234500)"));
        QVERIFY(d.exec(
            "INSERT INTO CONSTANCIA (MaeAgente, ConstaAno, ConstaNro, PCabEsPro, PCabEsNro, PCabEsAno, "
            "PCabEsBis) VALUES ('S-0001', 2018, 3, 'A', 7, 2018, 0)"));

        PINICIO_MOD::Execute(d);
        QVERIFY2(PINICIO_MOD::Failures().isEmpty(), qPrintable(PINICIO_MOD::Failures().join('\n')));
        QCOMPARE(PINICIO_MOD::ErrorFlag(), 0);
        verifyCurrent(d);

        // Rows survive; the added sequence reads 0 in old rows and in rows added later.
        db::Cursor h(d, "PERCABE", "IPERCABE");
        QVERIFY(h.find({"S-0001", "A", 7, 2018, 0, 0}));
        QCOMPARE(h.money("PCabTotalSel").toString(2), QStringLiteral("123.45"));
        QCOMPARE(d.scalar("SELECT count(*) FROM PERDETA WHERE PCABESSEC = 0").toInt(), 1);
        QCOMPARE(d.scalar("SELECT count(*) FROM CONSTANCIA WHERE PCABESSEC = 0").toInt(), 1);
        QVERIFY(
            d.exec("INSERT INTO CONSTANCIA (MaeAgente, ConstaAno, ConstaNro) VALUES ('S-0001', 2018, 4)"));
        QCOMPARE(d.scalar("SELECT PCABESSEC FROM CONSTANCIA WHERE ConstaNro = 4"), QVariant(qlonglong(0)));
        db::Cursor m(d, "MAESTRO", "IMAESTRO");
        QVERIFY(m.find({"S-0001"}));
        QCOMPARE(m.int32("MaeEscNro"), 41);
        QCOMPARE(m.int32("MAEESCBNRO"), 0);
        db::Cursor o(d, "OPERA", "IOPER1");
        QVERIFY(o.find({"COMPRAVENTA"}));
        QCOMPARE(o.money("OperaAlic").toString(4), QStringLiteral("0.0120"));

        // Version row 11, today; the last row wins for the readers.
        const db::VersionRow v = support::storedVersion(d);
        QCOMPARE(int(v.nro), 11);
        QCOMPARE(v.fecAct.date(), QDate(2024, 3, 15));
        QCOMPARE(v.vs.toString(2), QStringLiteral("1.10"));
        QCOMPARE(v.descrip, QStringLiteral("Aplicativo NOVAL - Versión 1.10"));

        // The next start changes nothing: no key is rebuilt for nothing, row 11 stays.
        Clock::setFixed(QDateTime(QDate(2024, 4, 1), QTime(8, 0, 0)));
        const QVariant schemaBefore = d.scalar("PRAGMA schema_version");
        PINICIO_MOD::Execute(d);
        QCOMPARE(PINICIO_MOD::Changes(), QStringList());
        QCOMPARE(d.scalar("PRAGMA schema_version"), schemaBefore);
        QCOMPARE(PINICIO_MOD::ErrorFlag(), 1);
        QCOMPARE(PINICIO_MOD::ErrorText(), QStringLiteral("Ya existe el registro"));
        QCOMPARE(support::storedVersion(d).fecAct.date(), QDate(2024, 3, 15));
    }

    // The process stopped half way through the upgrade (killed after its third change):
    // the file is the old one, not one that claims the new version with half its steps,
    // and the next start upgrades it whole.
    void killedUpgradeLeavesTheOldFile() {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("QZ_DATA.MDB");
        QString before;
        {
            db::Database d;
            QVERIFY(d.open(path, db::Database::Mode::Create));
            QVERIFY(makeOlder(d, typicalOlder()));
            QVERIFY(d.exec(
                "INSERT INTO SISTEMA VALUES (10, 10900, '2019-02-01', 'Aplicativo NOVAL - Versión 1.09')"));
            QVERIFY(d.exec("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis) "
                           "VALUES ('S-0001', 'A', 7, 2018, 0)"));
            before = schemaText(d);
        }
        const pid_t child = fork();
        if (child == 0) {
            db::Database d;
            if (!d.open(path)) _exit(1);
            int changes = 0;
            PINICIO_MOD::setChangeObserver([&](const QString&) {
                if (++changes == 3) raise(SIGKILL);
            });
            PINICIO_MOD::Execute(d);
            _exit(2); // not reached
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));

        db::Database d;
        QVERIFY(d.open(path));
        QCOMPARE(schemaText(d), before);
        QCOMPARE(d.scalar("SELECT count(*) FROM SISTEMA").toInt(), 1);
        QCOMPARE(d.scalar("SELECT count(*) FROM PERCABE").toInt(), 1);
        PINICIO_MOD::Execute(d);
        QVERIFY2(PINICIO_MOD::Failures().isEmpty(), qPrintable(PINICIO_MOD::Failures().join('\n')));
        verifyCurrent(d);
        QCOMPARE(int(support::storedVersion(d).nro), 11);
    }

    // A new database is already current: the upgrade finds nothing to do.
    void newDatabaseNeedsNothing() {
        support::TempDataFolder data;
        PINICIO_MOD::Execute(data.db());
        QCOMPARE(PINICIO_MOD::Changes(), QStringList());
        QCOMPARE(PINICIO_MOD::Failures(), QStringList());
        verifyCurrent(data.db());
    }

    // The fields of one year come as a group, tested by the year's aliquot only.
    void fieldGroupsAreTestedByTheirFirstField() {
        QTemporaryDir tmp;
        db::Database d;
        QVERIFY(d.open(tmp.filePath("x.db"), db::Database::Mode::Create));
        Older o;
        o.fields = {"OPERA.OPERAINMUE", "OPERA.OPERAALIC2016", "OPERA.OPERAMIN2016", "OPERA.OPERAFIJO2016"};
        o.tables = {"PERPADRON1"}; // PERPADRON present: neither parcel table is created
        QVERIFY(makeOlder(d, o));
        PINICIO_MOD::Execute(d);
        QVERIFY(schema::hasColumn(d, "OPERA", "OPERAFIJO2016"));
        QVERIFY(!schema::hasColumn(d, "OPERA", "OPERAINMUE"));
        QVERIFY(!schema::hasTable(d, "PERPADRON1"));
        QCOMPARE(PINICIO_MOD::Changes(),
                 QStringList({"OPERA.OPERAALIC2016", "OPERA.OPERAMIN2016", "OPERA.OPERAFIJO2016"}));
    }

    // Table names are compared without case: a table "Opera" is upgraded like OPERA.
    void tableNamesAnyCase() {
        QTemporaryDir tmp;
        db::Database d;
        QVERIFY(d.open(tmp.filePath("x.db"), db::Database::Mode::Create));
        // The version table, whose row the upgrade writes first.
        QVERIFY(d.exec(db::createTableSql(*db::findTable("SISTEMA"))));
        QVERIFY(d.exec("CREATE TABLE \"Opera\" (OperaNro INTEGER, OperaConcepto TEXT COLLATE RTRIM)"));
        QVERIFY(d.exec("INSERT INTO Opera VALUES (5, 'X')"));
        PINICIO_MOD::Execute(d);
        QVERIFY(schema::hasColumn(d, "Opera", "OPERAALIC2023"));
        QVERIFY(schema::indexes(d, "Opera").contains("IOPER1"));
        QCOMPARE(d.scalar("SELECT OperaNro FROM OPERA WHERE OPERACONCEPTO='X'").toInt(), 5);
    }

    // A key that cannot be made unique (duplicate rows) keeps its old definition: the
    // table is never left without its key. That step alone is undone: the other steps are
    // made and kept, and the upgrade does not count as failed (the start goes on, since
    // the user could do nothing about those rows); the key is tried again at the next start.
    void failedKeyRebuildKeepsTheOldKey() {
        QTemporaryDir tmp;
        db::Database d;
        QVERIFY(d.open(tmp.filePath("x.db"), db::Database::Mode::Create));
        Older o;
        o.otherIndexes["IPERCABE"] = "0|MaeAgente,PCabEsPro,PCabEsNro,PCabEsAno,PCabEsBis,PCABESSEC";
        o.otherIndexes["IPERDETA"] = "1|PDetNro,MaeAgente,PCabEsPro,PCabEsNro,PCabEsAno,PCabEsBis";
        QVERIFY(makeOlder(d, o));
        for (int i = 0; i < 2; ++i)
            QVERIFY(d.exec(
                "INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC) "
                "VALUES ('S-1', 'A', 1, 2020, 0, 0)"));
        for (int run = 0; run < 2; ++run) {
            PINICIO_MOD::Execute(d);
            QCOMPARE(PINICIO_MOD::Failures().size(), 1);
            QVERIFY(PINICIO_MOD::Failures().first().startsWith("IPERCABE: "));
            QVERIFY(!PINICIO_MOD::Failed());
            QCOMPARE(PINICIO_MOD::FailureMessage(), QString());
            QCOMPARE(shape(d, "IPERCABE"),
                     QStringLiteral("N:MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC"));
            QCOMPARE(d.scalar("SELECT count(*) FROM PERCABE").toInt(), 2);
            // The other keys were still made right, and kept.
            QCOMPARE(shape(d, "IPERDETA"),
                     QStringLiteral("U:PDETNRO,MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC"));
            QCOMPARE(d.scalar("SELECT count(*) FROM SISTEMA WHERE SistemaNro = 11").toInt(), 1);
            QVERIFY(PINICIO_MOD::Changes().contains("IPERDETA") == (run == 0));
        }
    }

    // An upgrade that cannot be made (the disk full, the file read-only, the file found
    // damaged by the check that every first write waits for) is undone whole: the file is
    // as it was, and the message says why in Spanish.
    void failedUpgradeLeavesTheFileAsItWas_data() {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("told");
        QTest::newRow("disk full") << "full"
                                   << ": el disco está lleno: no hay espacio para grabar los datos.";
        QTest::newRow("read-only file") << "readonly"
                                        << "la base de datos o su carpeta son de solo lectura.";
        QTest::newRow("damaged file") << "damaged"
                                      << "está dañado: no pasó la verificación de integridad.";
    }
    void failedUpgradeLeavesTheFileAsItWas() {
        QFETCH(QString, cause);
        QFETCH(QString, told);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("QZ_DATA.MDB");
        {
            db::Database d;
            QVERIFY(d.open(path, db::Database::Mode::Create));
            QVERIFY(makeOlder(d, typicalOlder()));
            QVERIFY(d.exec(
                "INSERT INTO SISTEMA VALUES (10, 10900, '2019-02-01', 'Aplicativo NOVAL - Versión 1.09')"));
            QVERIFY(d.exec("BEGIN"));
            for (int n = 1; n <= 600; ++n)
                QVERIFY(d.exec("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                               "PCabPadNom) VALUES ('S-0001', 'A', ?1, 2018, 0, ?2)",
                               {n, QString(40, u'x')}));
            QVERIFY(d.exec("COMMIT"));
        }
        if (cause == "damaged") QVERIFY(support::damageInnerPage(path, "PERCABE"));
        db::Database d;
        QVERIFY(
            d.open(path, cause == "readonly" ? db::Database::Mode::ReadOnly : db::Database::Mode::ReadWrite));
        if (cause == "full")
            QVERIFY(d.exec("PRAGMA max_page_count = " + d.scalar("PRAGMA page_count").toString()));
        if (cause == "damaged") db::guardWritesWithCheck(d, nullptr);
        const QString before = schemaText(d);

        PINICIO_MOD::Execute(d);
        QVERIFY(PINICIO_MOD::Failed());
        QCOMPARE(PINICIO_MOD::Changes(), QStringList());
        const QString message = PINICIO_MOD::FailureMessage();
        QVERIFY2(
            message.startsWith(QStringLiteral("No se pudo actualizar la base de datos %1 a la versión 1.10")
                                   .arg(QDir::toNativeSeparators(path))),
            qPrintable(message));
        QVERIFY2(message.contains(told), qPrintable(message));
        QVERIFY2(message.endsWith("\nLa base de datos quedó como estaba."), qPrintable(message));
        QVERIFY2(!message.contains(QRegularExpression("database|disk|readonly")), qPrintable(message));
        QCOMPARE(schemaText(d), before);
        QCOMPARE(d.scalar("SELECT count(*) FROM SISTEMA").toInt(), 1);
        QCOMPARE(d.scalar("SELECT count(*) FROM PERCABE").toInt(), 600);
    }

    // Another user commits while the upgrade looks at the file (from the read each row names
    // on, every read of it waits and fails), and lets go just before the upgrade would write:
    // what could not be read is told with its cause, not taken for a table, field or index
    // that is missing, and the file stays as it was.
    void aLayoutThatCannotBeReadIsToldAndChangesNothing_data() {
        QTest::addColumn<QString>("heldFrom"); // the first statement the other user's lock meets
        QTest::addColumn<QString>("told");     // what the message says could not be read
        QTest::newRow("the version row") << ""
                                         << "la tabla SISTEMA";
        QTest::newRow("the tables") << "NOT LIKE 'sqlite%'"
                                    << "las tablas";
        QTest::newRow("the indexes of a table") << "tbl_name='OPERA'"
                                                << "los índices de OPERA";
        QTest::newRow("the fields of a table") << "pragma_table_info('PERDETA')"
                                               << "los campos de PERDETA";
        QTest::newRow("the keys of an index") << "pragma_index_list('PERCABE')"
                                              << "el índice IPERCABE";
    }
    void aLayoutThatCannotBeReadIsToldAndChangesNothing() {
        QFETCH(QString, heldFrom);
        QFETCH(QString, told);
        support::TempDataFolder data;
        db::Database& d = data.db();
        // An older file: it lacks a key and a field the upgrade adds.
        QVERIFY(d.exec("DROP INDEX IOPER1"));
        QVERIFY(d.exec("ALTER TABLE PERDETA DROP COLUMN PDetExCuil"));
        d.schemaChanged();
        const QByteArray before = support::fileHash(data.dbPath());

        struct Watch {
            support::TempDataFolder& data;
            QString heldFrom;
            std::optional<support::HeldByAnotherUser> held;
        } watch{data, heldFrom, {}};
        sqlite3_trace_v2(
            d.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* context, void* st, void*) {
                auto& w = *static_cast<Watch*>(context);
                char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(st));
                if (!w.held && QString::fromUtf8(sql).contains(w.heldFrom))
                    w.held.emplace(w.data, support::HeldByAnotherUser::Kind::Committing);
                sqlite3_free(sql);
                return 0;
            },
            &watch);
        // The other user's commit is over by the time the upgrade would begin to write.
        d.setWriteGate([&watch](bool) {
            if (watch.held) watch.held->release();
            return db::Error();
        });
        PINICIO_MOD::Execute(d);
        sqlite3_trace_v2(d.handle(), 0, nullptr, nullptr);
        d.setWriteGate(nullptr);
        QVERIFY(watch.held && watch.held->ok());
        watch.held.reset();

        QVERIFY(PINICIO_MOD::Failed());
        QCOMPARE(PINICIO_MOD::Changes(), QStringList());
        QCOMPARE(
            PINICIO_MOD::FailureMessage(),
            QStringLiteral("No se pudo actualizar la base de datos %1 a la versión 1.10 (al leer %2): el "
                           "registro está siendo usado por otro usuario.\nLa base de datos quedó como "
                           "estaba.")
                .arg(QDir::toNativeSeparators(data.dbPath()), told));
        QCOMPARE(support::fileHash(data.dbPath()), before);
    }

    // Each rebuilt key held under another definition (other order, a descending field
    // ascending, other uniqueness, a field short) is made the required one; rows stay.
    void keyUnderAnotherDefinitionIsRebuilt_data() {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("older"); // "UNIQUE?|COL,COL"
        QTest::newRow("IPERCABE not unique")
            << "IPERCABE"
            << "0|MaeAgente,PCabEsPro,PCabEsNro,PCabEsAno,PCabEsBis,PCABESSEC";
        QTest::newRow("IPERDETA line last")
            << "IPERDETA"
            << "1|MaeAgente,PCabEsPro,PCabEsNro,PCabEsAno,PCabEsBis,PCABESSEC,"
               "PDetNro";
        QTest::newRow("ICONSTANCIA1 short") << "ICONSTANCIA1"
                                            << "0|MaeAgente,PCabEsPro,PCabEsNro,PCabEsAno,PCabEsBis";
        QTest::newRow("IPERCABUSU1 all ascending") << "IPERCABUSU1"
                                                   << "0|MaeAgente,PCabEsPro,PCabEsAno,PCabEsNro";
        QTest::newRow("IPERCABUSU2 unique") << "IPERCABUSU2"
                                            << "1|MaeAgente,PCabBoleta";
        QTest::newRow("IPERDETA1 other order")
            << "IPERDETA1"
            << "0|MaeAgente,PCabEsNro,PCabEsPro,PCabEsAno,PCabEsBis,PCABESSEC";
    }
    void keyUnderAnotherDefinitionIsRebuilt() {
        QFETCH(QString, index);
        QFETCH(QString, older);
        QTemporaryDir tmp;
        db::Database d;
        QVERIFY(d.open(tmp.filePath("x.db"), db::Database::Mode::Create));
        Older o;
        o.otherIndexes[index] = older;
        QVERIFY(makeOlder(d, o));
        QVERIFY(d.exec("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabBoleta) "
                       "VALUES ('S-1', 'A', 1, 2020, 4), ('S-1', 'A', 2, 2020, 9)"));
        QVERIFY(d.exec("INSERT INTO PERDETA (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PDetNro) "
                       "VALUES ('S-1', 'A', 1, 2020, 1), ('S-1', 'A', 1, 2020, 2)"));
        QVERIFY(d.exec("INSERT INTO CONSTANCIA (MaeAgente, ConstaAno, ConstaNro, PCabEsNro) "
                       "VALUES ('S-1', 2020, 1, 1)"));
        PINICIO_MOD::Execute(d);
        QVERIFY2(PINICIO_MOD::Failures().isEmpty(), qPrintable(PINICIO_MOD::Failures().join('\n')));
        QCOMPARE(PINICIO_MOD::Changes(), QStringList{index});
        verifyCurrent(d);
        QCOMPARE(d.scalar("SELECT count(*) FROM PERCABE").toInt(), 2);
        QCOMPARE(d.scalar("SELECT count(*) FROM PERDETA").toInt(), 2);
        QCOMPARE(d.scalar("SELECT count(*) FROM CONSTANCIA").toInt(), 1);
    }

    // The version row carries the real date of the day it was written, also from 2040.
    void versionRowDate_data() {
        QTest::addColumn<QDate>("today");
        QTest::newRow("2039-12-31") << QDate(2039, 12, 31);
        QTest::newRow("2040-01-01") << QDate(2040, 1, 1);
        QTest::newRow("2099-06-30") << QDate(2099, 6, 30);
    }
    void versionRowDate() {
        QFETCH(QDate, today);
        support::TempDataFolder data;
        QVERIFY(data.db().exec("DELETE FROM SISTEMA"));
        Clock::setFixed(QDateTime(today, QTime(23, 59, 59)));
        PINICIO_MOD::Execute(data.db());
        QCOMPARE(PINICIO_MOD::ErrorFlag(), 0);
        QCOMPARE(support::storedVersion(data.db()).fecAct.date(), today);
        QVERIFY(!support::storedVersion(data.db()).fecAct.hasTime());
    }
};

QTEST_GUILESS_MAIN(TstSchemaUpgrade)
#include "tst_schema_upgrade.moc"
