// Running one statement of the program's own on the application database, and the fields a
// table definition gets.

#include "core/messages.h"
#include "data/error_mapper.h"
#include "data/sql_conveniences.h"
#include "schema_reads.h"
#include "support/test_database.h"

#include <QtTest>

using namespace qz_stdfu_mod;

namespace {

// A table of every kind of field, made through the statement runner.
db::TableDef scratchTable() {
    db::TableDef t{QStringLiteral("PRUEBA"), {}, {}};
    AddPlainField(t, "Clave", FieldInteger, 4);
    AddPlainField(t, "Nombre", FieldText, 5);
    AddPlainField(t, "Importe", FieldCurrency, 15);
    return t;
}

int rowsOf(db::Database& d, const QString& table) {
    return d.scalar("SELECT COUNT(*) FROM " + db::quoteName(table)).toInt();
}

} // namespace

class TstSqlConveniences : public QObject {
    Q_OBJECT
private slots:
    void fieldsOfEveryType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("counter");
        QTest::addColumn<bool>("added");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("width");
        using K = db::FieldKind;
        QTest::newRow("integer") << 3 << 4 << false << true << int(K::Int16) << 0;
        QTest::newRow("long") << 4 << 8 << false << true << int(K::Int32) << 0;
        QTest::newRow("currency") << 5 << 15 << false << true << int(K::Money) << 0;
        QTest::newRow("date") << 8 << 10 << false << true << int(K::Date) << 0;
        QTest::newRow("text keeps its size") << 10 << 40 << false << true << int(K::Text) << 40;
        QTest::newRow("memo has no limit") << 12 << 40 << false << true << int(K::Text) << 0;
        QTest::newRow("double") << 7 << 12 << false << true << int(K::Double) << 0;
        QTest::newRow("boolean") << 1 << 1 << false << true << int(K::Int16) << 0;
        QTest::newRow("counter is a long") << 10 << 40 << true << true << int(K::Int32) << 0;
        QTest::newRow("unknown type") << 9 << 4 << false << false << 0 << 0;
    }
    void fieldsOfEveryType() {
        QFETCH(int, type);
        QFETCH(int, size);
        QFETCH(bool, counter);
        QFETCH(bool, added);
        QFETCH(int, kind);
        QFETCH(int, width);
        db::TableDef t;
        QCOMPARE(AddField(t, "Campo", type, size, counter), added);
        QCOMPARE(t.fields.size(), added ? 1u : 0u);
        if (!added) return;
        QCOMPARE(t.fields[0].name, QString("Campo"));
        QCOMPARE(int(t.fields[0].kind), kind);
        QCOMPARE(t.fields[0].width, width);
        QCOMPARE(t.fields[0].counter, counter);
        db::TableDef plain;
        QCOMPARE(AddPlainField(plain, "Campo", type, size), added);
        QVERIFY(!plain.fields[0].counter);
    }

    // A table built with plain fields and a counter is made, filled and numbered by the
    // database through the statement runner.
    void statementsRunAndChangeTheDatabase() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::TableDef t = scratchTable();
        QVERIFY(ExecuteSql(db::createTableSql(t)).ok());
        QVERIFY(schema::hasTable(data.db(), "PRUEBA"));
        QCOMPARE(schema::columns(data.db(), "PRUEBA"), QStringList({"Clave", "Nombre", "Importe"}));
        QVERIFY(ExecuteSql("INSERT INTO PRUEBA (Clave, Nombre, Importe) VALUES (1, 'uno', 12500)").ok());
        QVERIFY(ExecuteSql("UPDATE PRUEBA SET Nombre = 'otro' WHERE Clave = 1").ok());
        QCOMPARE(data.db().scalar("SELECT Nombre FROM PRUEBA").toString(), QString("otro"));

        db::TableDef numbered{QStringLiteral("NUMERADA"), {}, {}};
        QVERIFY(AddField(numbered, "Numero", FieldLong, 8, true));
        QVERIFY(AddPlainField(numbered, "Texto", FieldText, 10));
        QVERIFY(ExecuteSql(db::createTableSql(numbered)).ok());
        QVERIFY(ExecuteSql("INSERT INTO NUMERADA (Texto) VALUES ('a')").ok());
        QVERIFY(ExecuteSql("INSERT INTO NUMERADA (Texto) VALUES ('b')").ok());
        QCOMPARE(data.db().scalar("SELECT MAX(Numero) FROM NUMERADA").toInt(), 2);
    }

    // A statement that fails is told to the caller with the error mapper's number and text,
    // and changes nothing; so is a text with no statement or with more than one.
    void failuresAreToldAndChangeNothing_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("number");
        QTest::newRow("duplicate key") << "INSERT INTO PRUEBA (Clave, Nombre) VALUES (1, 'dos')" << 3022;
        QTest::newRow("no such table") << "DELETE FROM NINGUNA" << 3000;
        QTest::newRow("syntax") << "DELETE * FROM PRUEBA" << 3000;
        QTest::newRow("empty") << "  " << 3000;
        QTest::newRow("only a comment") << "-- nada" << 3000;
        QTest::newRow("two statements") << "DELETE FROM PRUEBA; DROP TABLE PRUEBA" << 3000;
        QTest::newRow("a statement after a good one") << "DELETE FROM PRUEBA; x" << 3000;
    }
    void failuresAreToldAndChangeNothing() {
        QFETCH(QString, sql);
        QFETCH(int, number);
        support::TempDataFolder data;
        QVERIFY(ExecuteSql(db::createTableSql(scratchTable())).ok());
        QVERIFY(ExecuteSql("CREATE UNIQUE INDEX IPRUEBA ON PRUEBA (Clave)").ok());
        QVERIFY(ExecuteSql("INSERT INTO PRUEBA (Clave, Nombre) VALUES (1, 'uno')").ok());
        const db::WriteState state = ExecuteSql(sql);
        QVERIFY(!state.ok());
        QCOMPARE(state.number, number);
        QVERIFY(!state.text.isEmpty());
        QVERIFY(!state.told);
        QVERIFY(schema::hasTable(data.db(), "PRUEBA"));
        QCOMPARE(rowsOf(data.db(), "PRUEBA"), 1);
        QVERIFY(!data.db().inTransaction());
        // The caller tells it through the error mapper.
        Msg::Scripted boxes;
        db::reportWriteFailure(state);
        QCOMPARE(boxes.shown.size(), 1);
        QVERIFY2(boxes.shown[0].text.contains(state.text), qPrintable(boxes.shown[0].text));
    }

    // While another user holds the data for writing, the statement waits to its bound and
    // comes back refused with 3260 (the wait told the user): never as done.
    void aHeldDatabaseIsNotDone() {
        support::TempDataFolder data;
        QVERIFY(ExecuteSql(db::createTableSql(scratchTable())).ok());
        auto other = data.openSecondConnection();
        QVERIFY(other);
        db::Transaction holder(*other);
        QVERIFY(holder.ok());
        Msg::Scripted boxes;
        setEditRetryLimitMs(300);
        data.db().setBusyTimeout(50);
        const db::WriteState state = ExecuteSql("INSERT INTO PRUEBA (Clave) VALUES (2)");
        setEditRetryLimitMs(30000);
        QVERIFY(!state.ok());
        QCOMPARE(state.number, int(db::ErrRecordLocked));
        QCOMPARE(boxes.shown.size(), 1); // the wait's own message
        holder.rollback();
        QCOMPARE(rowsOf(data.db(), "PRUEBA"), 0);
    }
};

QTEST_GUILESS_MAIN(TstSqlConveniences)
#include "tst_sql_conveniences.moc"
