// The database layer: schema of a new database, record-access conventions, the
// start-up open/create step.

#include "core/clock.h"
#include "core/dates.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "data/folder_lock.h"
#include "data/layout.h"
#include "data/version.h"
#include "data/write_step.h"
#include "schema_reads.h"
#include "support/damaged_files.h"
#include "support/test_database.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>

using db::Cursor;
using support::fileHash;

namespace {

// "name col1,-col2,..." of an index as the file holds it ('-' marks descending), with
// "!" before the name of a unique one.
QString indexShape(db::Database& d, const QString& index) {
    db::Statement u(d, QStringLiteral("SELECT \"unique\" FROM pragma_index_list((SELECT tbl_name FROM "
                                      "sqlite_master WHERE name=?1)) WHERE name=?1"));
    u.bind(1, index);
    QString out = (u.next() && u.int64(0)) ? QStringLiteral("!") : QString();
    out += index + QLatin1Char(' ');
    db::Statement st(
        d, QStringLiteral("SELECT name, desc FROM pragma_index_xinfo(?1) WHERE key=1 ORDER BY seqno"));
    st.bind(1, index);
    QStringList cols;
    while (st.next())
        cols << (st.int64(1) ? QStringLiteral("-") : QString()) + st.text(0).toUpper();
    return out + cols.join(QLatin1Char(','));
}

// Records the misspelt field names the cursors report, for as long as it lives.
struct FieldReports {
    QStringList seen;
    FieldReports() {
        db::setUnknownFieldHandler([this](const QString& t, const QString& f) { seen << t + "." + f; });
    }
    ~FieldReports() { db::setUnknownFieldHandler(nullptr); }
};

// Agents S-1, S-2 and S-4, and a second connection (another user) whose writes wait
// 50 ms at the most.
struct AgentsAndAnotherUser : support::TempDataFolder {
    std::unique_ptr<db::Database> other;
    AgentsAndAnotherUser() {
        for (const char* a : {"S-1", "S-2", "S-4"}) {
            support::Agent agent;
            agent.maeAgente = a;
            if (!support::insertAgent(db(), agent)) return;
        }
        other = openSecondConnection();
        if (other) other->setBusyTimeout(50);
    }
    bool ready() const { return other != nullptr; }
    bool otherAdds(const char* agent) {
        return other->exec("INSERT INTO MAESTRO (MaeAgente) VALUES (?1)", {agent});
    }
    // The agents a walk meets from its next row to its end.
    static QString walkedOn(Cursor& c) {
        QStringList seen;
        for (c.moveNext(); c.hasRow(); c.moveNext())
            seen << c.text("MaeAgente");
        return seen.join(' ');
    }
};

} // namespace

class TstDataLayer : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 30, 0))); }
    void cleanup() { Clock::reset(); }

    // Every table, field and index of the layout, and nothing else, in a new file.
    void newDatabaseHasTheWholeLayout() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        QStringList expectedTables;
        for (const db::TableDef& t : db::appLayout()) {
            expectedTables << t.name;
            QStringList fields;
            for (const db::FieldDef& f : t.fields)
                fields << f.name;
            QCOMPARE(schema::columns(d, t.name), fields);
            QStringList indexes;
            for (const db::IndexDef& i : t.indexes)
                indexes << i.name;
            indexes.sort();
            QCOMPARE(schema::indexes(d, t.name), indexes);
            // Texts ignore trailing blanks; everything else has its storage class.
            db::Statement st(d, QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
            st.bind(1, t.name);
            while (st.next())
                QCOMPARE(st.text(1), db::sqlType(*t.field(st.text(0))).section(' ', 0, 0));
        }
        expectedTables.sort();
        QCOMPARE(schema::tables(d), expectedTables);
        QVERIFY(d.scalar("SELECT sql FROM sqlite_master WHERE name='PERCABE'")
                    .toString()
                    .contains("\"MaeAgente\" TEXT COLLATE RTRIM"));
    }

    // The indexes the program positions on, with their key order, as the file holds them.
    void namedIndexesHaveTheirKeys_data() {
        QTest::addColumn<QString>("shape");
        const char* const shapes[] = {
            "!ISISTEMA SISTEMANRO",
            "!IMAESTRO MAEAGENTE",
            "IMAESTRO2 LOCCOD",
            "!IPADRON PADRONNRO",
            "IPADRON2 PADRONLOCCOD",
            "IPADRONUS1 PADRONNOMCONT",
            "!IOPERA OPERANRO",
            "IOPER1 OPERACONCEPTO",
            "!IDECLARA MAEAGENTE,DECANO,DECMES,DECSEC",
            "!IPERCABE MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC",
            "IPERCABE1 MAEAGENTE,DECANO,DECMES,DECSEC,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC",
            "IPERCABUSU1 MAEAGENTE,PCABESPRO,PCABESANO,-PCABESNRO",
            "IPERCABUSU2 MAEAGENTE,-PCABBOLETA",
            "!IPERDETA PDETNRO,MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC",
            "IPERDETA1 MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC",
            "!IPERPADRON PPADNRO,MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC",
            "!IPERPADRON11 PPADNRO,MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC,PPADLIN",
            "!ICONSTANCIA MAEAGENTE,CONSTAANO,CONSTANRO",
            "ICONSTANCIA1 MAEAGENTE,PCABESPRO,PCABESNRO,PCABESANO,PCABESBIS,PCABESSEC",
            "ICONSTUS1 MAEAGENTE,CONSTAANO,-CONSTANRO",
            "!IARCHIVO MAEAGENTE,DECANO,DECMES,DECSEC,ARCHIVONRO",
            "!ILOCALIDAD LOCCOD",
            "ILOC1 LOCDES",
            "!IFERIADO FERIADOFECHA",
            "!IVENAGENTE VENANO,VENMES,VENDIA",
        };
        for (const char* s : shapes)
            QTest::newRow(s) << QString::fromLatin1(s);
    }
    void namedIndexesHaveTheirKeys() {
        QFETCH(QString, shape);
        support::TempDataFolder data;
        const QString name = shape.section(' ', 0, 0).remove('!');
        QCOMPARE(indexShape(data.db(), name), shape);
    }

    // Every field of every table with its kind and width (T<width>, T0 no limit; I 16-bit;
    // L 32-bit; M fixed-point; D date), written out independently of the layout code, so
    // a field lost, misspelt or given the wrong kind or width there shows up here, in the
    // layout and in a new file alike.
    void everyTableHasItsFields_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("fields");
        const QString deedKey = "MaeAgente:T10 PCabEsPro:T1 PCabEsNro:L PCabEsAno:I PCabEsBis:I PCabEsSec:I";
        QString yearly;
        for (int y = 2015; y <= 2023; ++y)
            yearly += QStringLiteral(" OperaAlic%1:M OperaMin%1:M OperaFijo%1:M").arg(y);
        QTest::newRow("SISTEMA") << "SISTEMA"
                                 << "SistemaNro:I SistemaVs:M SistemaFecAct:D SistemaDescrip:T50";
        QTest::newRow("MAESTRO")
            << "MAESTRO"
            << "MaeAgente:T10 MaeCuit:M MaeGrupo:T10 MaeNombre:T40 MaeTit_ads:T2 MaeNroReg:I MaeLet:T2 "
               "MaeRec:I MaeReg:L MaeCalle:T30 MaePuerta:L MaePiso:T3 MaeDpto:T3 MaeOfic:T3 MaeTel:T15 "
               "MaeMail:T60 LocCod:I MaeFecIni:D MaeTipo:T1 MaeTNom:T40 MaeTCuit:M MaeTAgente:T10 MaeDia:I "
               "MaeBolPago:I MaeConsAno:I MaeConsNro:L MaeEscAno:I MaeEscNro:L MaeEscBNro:L MaeEscBAno:I";
        QTest::newRow("PADRON")
            << "PADRON"
            << "PadronNro:I MaeAgente:T10 PadronNomCont:T40 PadronTipo:I PadronCuitCont:M "
               "PadronCalleCont:T30 PadronPuertaCont:L PadronPisoCont:T3 PadronDptoCont:T3 "
               "PadronOficCont:T3 PadronLocCod:I";
        QTest::newRow("OPERA") << "OPERA"
                               << "OperaNro:I OperaConcepto:T40 OperaDescrip:T100 OperaNorma1:T50 "
                                  "OperaNorma2:T65 OperaCalculo:T200 OperaBaseImp:M OperaTipo:I OperaAlic:M "
                                  "OperaMinimo:M OperaImpFijo:M OperaInmue:I" +
                                      yearly;
        QTest::newRow("DECLARA")
            << "DECLARA"
            << "MaeAgente:T10 DecAno:I DecMes:I DecSec:I DecPeriodo:T9 DecPeriNro:L DecFecVenc:D "
               "DecPresentada:I DecTotalPercibido:M DecPagosAdelan:M DecCantPagosAdelan:I "
               "DecMontoDepositar:M DecMontoPagado:M DecCantEsc:L DecCantEscAnu:I DecConsEmitidas:I "
               "DecConsAnuladas:I DecNroConsP:L DecNroConsU:L DecEscNroP:L DecEscNroU:L";
        QTest::newRow("PERCABE") << "PERCABE"
                                 << deedKey + " DecAno:I DecMes:I DecSec:I PCabFecha:D PCabMes:I PCabAno:I "
                                              "PCabTotalSel:M PCabCantOper:I PCabAnula:T1 PCabFecGraba:D "
                                              "PCabImpreso:I PCabBoleta:L PCabBolFPago:D PCabBolNLiq:L "
                                              "PCabBolALiq:I PCabNroCons:L PCabAnoCons:I PCabPadNro:I "
                                              "PCabPadCuit:M PCabPadNom:T40";
        QTest::newRow("PERDETA")
            << "PERDETA"
            << deedKey + " PDetNro:L PDetOperaNro:I PDetOperaDesc:T100 PDetOperaCalc:T255 PDetTipo:I "
                         "PDetAlic:M PDetSujeto:I PDetProvin:T2 PDetFecInst:D PDetFecVen:D PDetValFis:M "
                         "PDetCantAno:I PDetMasDe:I PDetBImp:M PDetImpCalc:M PDetTipExe:I PDetPorExe:M "
                         "PDetImpSel:M PDetPercibe:T1 PDetNoPerc:I PDetLiqNro:L PDetLiqAno:I PDetPlanNro:L "
                         "PDetPlanAno:I PDetImpDeu:M PDetObs:T80 PDetExCuil:M PDetAnula:I PDetResNro:L "
                         "PDetResAno:I PDetFecRes:D PDetPerDes:I PDetPerHas:I";
        QTest::newRow("PERPADRON") << "PERPADRON"
                                   << "PPadNro:I " + deedKey + " PPadOperaNro:I PPadTotal:M PPadConfir:T1";
        QTest::newRow("PERPADRON1")
            << "PERPADRON1"
            << "PPadNro:I " + deedKey +
                   " PPadLin:I PPadCert:L PPadFecReg:D PPadPadLet:T1 PPadPadReg:I PPadPadPad:L PPadPadPH:I "
                   "PPadTInmue:T1 PPadVIR:M PPadValFis:M PPadPrecCon:M PPadParteInd:M PPadImporte:M";
        QTest::newRow("CONSTANCIA") << "CONSTANCIA"
                                    << "MaeAgente:T10 ConstaAno:I ConstaNro:L ConstaAnu:I PCabEsPro:T1 "
                                       "PCabEsNro:L PCabEsAno:I PCabEsBis:I PCabEsSec:I";
        // ArchivoNro counts past 32,767 lines (a declaration of many deeds).
        QTest::newRow("ARCHIVO") << "ARCHIVO"
                                 << "MaeAgente:T10 DecAno:I DecMes:I DecSec:I ArchivoNro:L ArchivoLin:I "
                                    "ArchivoChar:T0";
        QTest::newRow("LOCALIDAD") << "LOCALIDAD"
                                   << "LocCod:I LocProv:I LocDes:T30 LocPos:T10";
        QTest::newRow("FERIADO") << "FERIADO"
                                 << "FeriadoFecha:D FeriadoDesc:T40";
        QTest::newRow("VENAGENTE") << "VENAGENTE"
                                   << "VenAno:I VenMes:I VenDia:I VenFecha:D VenDesc:T20";
    }
    void everyTableHasItsFields() {
        QFETCH(QString, table);
        QFETCH(QString, fields);
        const db::TableDef* t = db::findTable(table);
        QVERIFY(t);
        auto code = [](const db::FieldDef& f) {
            switch (f.kind) {
            case db::FieldKind::Text:
                return QStringLiteral("T%1").arg(f.width);
            case db::FieldKind::Int16:
                return QStringLiteral("I");
            case db::FieldKind::Int32:
                return QStringLiteral("L");
            case db::FieldKind::Money:
                return QStringLiteral("M");
            case db::FieldKind::Date:
                return QStringLiteral("D");
            case db::FieldKind::Double:
                return QStringLiteral("F");
            }
            return QString();
        };
        QStringList want, inLayout;
        for (const QString& f : fields.split(' ', Qt::SkipEmptyParts))
            want << f.section(':', 0, 0).toUpper() + ':' + f.section(':', 1);
        for (const db::FieldDef& f : t->fields)
            inLayout << f.name.toUpper() + ':' + code(f);
        want.sort();
        inLayout.sort();
        QCOMPARE(inLayout, want);

        support::TempDataFolder data;
        QStringList inFile;
        for (const QString& c : schema::columns(data.db(), table))
            inFile << c.toUpper() + ':' + code(*t->field(c));
        inFile.sort();
        QCOMPARE(inFile, want);
    }

    void newDatabaseHasTheVersionRow() {
        support::TempDataFolder data;
        const db::VersionRow v = support::storedVersion(data.db());
        QCOMPARE(int(v.nro), 11);
        QCOMPARE(v.vs.toString(2), QStringLiteral("1.10"));
        QCOMPARE(v.fecAct.date(), QDate(2024, 3, 15));
        QCOMPARE(v.descrip, QStringLiteral("Aplicativo NOVAL - Versión 1.10"));
        QCOMPARE(data.db().scalar("PRAGMA journal_mode").toString(), QStringLiteral("delete"));
    }

    // Readers take the last row above 0; rows numbered 0 or below never count.
    void versionReaderSkipsRowsAtOrBelowZero() {
        support::TempDataFolder data;
        db::Database& d = data.db();
        QVERIFY(d.exec("DELETE FROM SISTEMA"));
        QCOMPARE(int(support::storedVersion(d).nro), 0);
        QVERIFY(support::storedVersion(d).descrip.isEmpty());
        QVERIFY(
            d.exec("INSERT INTO SISTEMA (SistemaNro, SistemaVs, SistemaDescrip) VALUES "
                   "(-1, 90000, 'negativa'), (0, 80000, 'cero'), (3, 10000, 'tres'), (7, 15000, 'siete')"));
        const db::VersionRow v = support::storedVersion(d);
        QCOMPARE(int(v.nro), 7);
        QCOMPARE(v.descrip, QStringLiteral("siete"));
        QVERIFY(v.fecAct.isEmpty()); // NULL date reads as the empty date
        // Inserting row 11 twice leaves one row and reports the duplicate.
        QCOMPARE(db::insertVersionRow(d).number, 0);
        const db::Error again = db::insertVersionRow(d);
        QCOMPARE(again.number, 3022);
        QCOMPARE(again.text, QStringLiteral("Ya existe el registro"));
        QCOMPARE(d.scalar("SELECT count(*) FROM SISTEMA WHERE SistemaNro=11").toInt(), 1);
        // Found by reading: another user's write lock does not hold up the start.
        auto other = data.openSecondConnection();
        QVERIFY(other && other->exec("BEGIN IMMEDIATE"));
        QElapsedTimer waited;
        waited.start();
        QCOMPARE(db::insertVersionRow(d).number, 3022);
        QVERIFY(waited.elapsed() < 1000);
        QVERIFY(other->exec("ROLLBACK"));
    }

    void emptyTableReportsNotFound() {
        support::TempDataFolder data;
        Cursor c(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(c.isOpen());
        QVERIFY(!c.moveFirst());
        QVERIFY(c.eof() && c.bof());
        QVERIFY(!c.find({"S-0001"}));
        QVERIFY(c.noMatch());
        QCOMPARE(c.text("MaeNombre"), QString());
        QCOMPARE(c.int32("MaeEscNro"), 0);
        QVERIFY(c.date("MaeFecIni").isEmpty());
    }

    void unknownTableOrIndexIsAnError() {
        support::TempDataFolder data;
        Cursor t(data.db(), "NOEXISTE", "INOEXISTE");
        QVERIFY(!t.isOpen());
        QCOMPARE(t.errorNumber(), 3078);
        Cursor i(data.db(), "MAESTRO", "IPERCABE");
        QCOMPARE(i.errorNumber(), 3800);
    }

    // A connection reads a table's layout and an index's keys at its first cursor on them:
    // when another user holds the file while committing, that read fails and is said as what
    // it is (3260, not a missing table or index), and nothing of it is kept: once the file is
    // free the same connection opens the table on the index and reads it.
    void aLayoutThatCannotBeReadIsNothingMissing() {
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        auto mine = data.openSecondConnection();
        QVERIFY(mine);
        mine->setBusyTimeout(100);
        auto other = data.openSecondConnection();
        QVERIFY(other);
        {
            support::HeldByAnotherUser held(data, support::HeldByAnotherUser::Kind::Committing);
            QVERIFY(held.ok());
            Cursor table(*mine, "MAESTRO", "IMAESTRO");
            QVERIFY(!table.isOpen());
            QCOMPARE(table.errorNumber(), 3260);
        }
        QVERIFY(Cursor(*other, "MAESTRO").isOpen()); // its layout read, not its index
        {
            support::HeldByAnotherUser held(data, support::HeldByAnotherUser::Kind::Committing);
            QVERIFY(held.ok());
            other->setBusyTimeout(100);
            Cursor index(*other, "MAESTRO", "IMAESTRO");
            QCOMPARE(index.errorNumber(), 3260);
            QVERIFY(index.index().isEmpty());
            QVERIFY(!index.moveFirst()); // never in another order
            QCOMPARE(index.errorNumber(), 3260);
            held.release();
            QVERIFY(index.find({"S-0001"})); // the keys are read again
            QCOMPARE(index.index(), QStringLiteral("IMAESTRO"));
        }
        for (db::Database* d : {mine.get(), other.get()}) {
            Cursor again(*d, "MAESTRO", "IMAESTRO");
            QVERIFY(again.find({"S-0001"}));
            QCOMPARE(again.text("MaeNombre"), QStringLiteral("ESCRIBANO DE PRUEBA"));
        }
    }

    // The schema questions read the file: while another user commits, each answers nothing,
    // with the lock's error, never "no such table, field or index"; and nothing of it is kept:
    // once the file is free the same connection answers from the file.
    void schemaQuestionsTellAReadThatFailed_data() {
        QTest::addColumn<QString>("question");
        for (const char* q : {"tables", "hasTable", "columns", "hasColumn", "indexes"})
            QTest::newRow(q) << q;
    }
    void schemaQuestionsTellAReadThatFailed() {
        QFETCH(QString, question);
        support::TempDataFolder data;
        auto mine = data.openSecondConnection();
        QVERIFY(mine);
        mine->setBusyTimeout(100);
        // Whether the answer names the agents' table, its key field or its key.
        const auto ask = [&](db::Error& error) -> std::optional<bool> {
            const auto naming = [](const std::optional<QStringList>& names, const char* name) {
                return names ? std::optional(names->contains(name)) : std::nullopt;
            };
            if (question == "tables") return naming(mine->tables(error), "MAESTRO");
            if (question == "hasTable") return mine->hasTable("maestro", error);
            if (question == "columns") return naming(mine->columns("MAESTRO", error), "MaeAgente");
            if (question == "hasColumn") return mine->hasColumn("MAESTRO", "maeagente", error);
            return naming(mine->indexes("MAESTRO", error), "IMAESTRO");
        };
        {
            support::HeldByAnotherUser held(data, support::HeldByAnotherUser::Kind::Committing);
            QVERIFY(held.ok());
            db::Error error;
            QCOMPARE(ask(error), std::nullopt);
            QCOMPARE(error.number, int(db::ErrRecordLocked));
        }
        db::Error error;
        QCOMPARE(ask(error), std::optional(true));
        QVERIFY(!error);
    }

    // A list's cursor is told the fields it reads right after it opens; when the keys of its
    // index could not be read then, it still reads only those fields once they are.
    void aListCursorKeepsItsFieldsOnceItsKeysAreRead() {
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        auto mine = data.openSecondConnection();
        QVERIFY(mine);
        QVERIFY(Cursor(*mine, "MAESTRO").isOpen()); // its layout read, not its index
        mine->setBusyTimeout(100);
        support::HeldByAnotherUser held(data, support::HeldByAnotherUser::Kind::Committing);
        QVERIFY(held.ok());
        Cursor list(*mine, "MAESTRO", "IMAESTRO");
        QCOMPARE(list.errorNumber(), 3260);
        list.readOnly({"MaeNombre"});
        held.release();
        QVERIFY(list.moveFirst());
        QCOMPARE(list.index(), QStringLiteral("IMAESTRO"));
        QCOMPARE(list.text("MaeNombre"), QStringLiteral("ESCRIBANO DE PRUEBA"));
        QCOMPARE(list.text("MaeAgente"), QStringLiteral("S-0001")); // a key field is read
        QVERIFY(list.isNull("MaeCuit"));
    }

    // A misspelt field is reported (a test run stops at once on it) and reads empty or
    // is not written; a field the layout knows and an older file lacks is not reported.
    void misspeltFieldsAreReported() {
        auto reports = std::make_unique<FieldReports>();
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        QVERIFY(data.db().exec("ALTER TABLE MAESTRO DROP COLUMN MAEESCBNRO")); // an older file
        Cursor c(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(c.find({"S-0001"}));
        QCOMPARE(c.text("MaeNombr"), QString());
        QCOMPARE(c.int32("MAEESCBNRO"), 0);
        QVERIFY(c.edit());
        c.set("MaeNombreX", "X");
        QCOMPARE(c.errorNumber(), 3265);
        c.set("MAEESCBNRO", 5);
        c.set("MaeNombre", "OTRO");
        QVERIFY(c.update());
        QCOMPARE(c.text("MaeNombre"), QStringLiteral("OTRO"));
        QCOMPARE(reports->seen, (QStringList{"MAESTRO.MaeNombr", "MAESTRO.MaeNombreX"}));
        reports.reset();

        // Without a handler of its own, a test run (NOVAL_STRICT_FIELDS) stops there.
        const pid_t child = fork();
        if (child == 0) {
            signal(SIGABRT, SIG_DFL);
            qputenv("NOVAL_STRICT_FIELDS", "1");
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
            c.text("MaeNombr");
            _exit(0);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGABRT);
    }

    // A name read from the file that holds a double quote is quoted like any other.
    void namesHoldingQuotesWork() {
        QCOMPARE(db::quoteName("a\"b"), QStringLiteral("\"a\"\"b\""));
        QTemporaryDir tmp;
        db::Database d;
        QVERIFY(d.open(tmp.filePath("x.db"), db::Database::Mode::Create));
        QVERIFY(d.exec(QStringLiteral("CREATE TABLE %1 (%2 TEXT, valor INTEGER)")
                           .arg(db::quoteName("T\"1"), db::quoteName("clave\"x"))));
        QVERIFY(d.exec(QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
                           .arg(db::quoteName("I\"T"), db::quoteName("T\"1"), db::quoteName("clave\"x"))));
        Cursor c(d, "T\"1", "I\"T");
        QVERIFY(c.isOpen());
        for (const char* key : {"b", "a"}) {
            c.addNew();
            c.set("clave\"x", key);
            c.set("valor", 1);
            QVERIFY2(c.update(), qPrintable(c.errorText()));
        }
        QVERIFY(c.moveFirst());
        QCOMPARE(c.text("clave\"x"), QStringLiteral("a"));
        QVERIFY(c.moveNext());
        QCOMPARE(c.text("clave\"x"), QStringLiteral("b"));
        QVERIFY(c.find({"a"}));
        QVERIFY(c.edit());
        c.set("valor", 2);
        QVERIFY(c.update());
        QCOMPARE(c.int32("valor"), 2);
        QVERIFY(c.deleteRow());
        QVERIFY(!c.find({"a"}));
        QVERIFY(c.find({"b"}));
    }

    // Prepared statements stay with the connection and serve again; what a cursor needs
    // of a table and an index is read from the file once, and again after a change of
    // the schema (by this program, undone with its step, or by another user).
    void statementsAndSchemaFactsAreKept() {
        support::TempDataFolder data;
        db::Database& d = data.db();
        QVERIFY(support::insertAgent(d, {}));
        int schemaReads = 0;
        sqlite3_trace_v2(
            d.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* count, void* st, void*) {
                const QString sql = QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(st)));
                if (sql.contains("sqlite_master") || sql.contains("pragma_")) ++*static_cast<int*>(count);
                return 0;
            },
            &schemaReads);
        for (int i = 0; i < 20; ++i) {
            Cursor c(d, "MAESTRO", "IMAESTRO");
            QVERIFY(c.find({"S-0001"}));
        }
        sqlite3_trace_v2(d.handle(), 0, nullptr, nullptr);
        QVERIFY2(schemaReads <= 4, qPrintable(QString::number(schemaReads)));
        int mostRuns = 0;
        for (sqlite3_stmt* st = sqlite3_next_stmt(d.handle(), nullptr); st;
             st = sqlite3_next_stmt(d.handle(), st))
            mostRuns = std::max(mostRuns, sqlite3_stmt_status(st, SQLITE_STMTSTATUS_RUN, 0));
        QVERIFY2(mostRuns >= 20, qPrintable(QString::number(mostRuns)));

        // Two statements of the same text at once each have their own.
        {
            db::Statement a(d, "SELECT MaeAgente FROM MAESTRO"), b(d, "SELECT MaeAgente FROM MAESTRO");
            QVERIFY(a.next() && b.next());
            QCOMPARE(b.text(0), QStringLiteral("S-0001"));
        }

        const auto setAndRead = [&](const QString& field) {
            Cursor c(d, "MAESTRO", "IMAESTRO");
            if (!c.find({"S-0001"}) || !c.edit()) return -1;
            c.set(field, 7);
            if (c.errorNumber()) return -c.errorNumber();
            return c.update() ? int(c.int32(field)) : -1;
        };
        FieldReports reports;
        QVERIFY(d.exec("ALTER TABLE MAESTRO ADD COLUMN MaeNuevo INTEGER"));
        QCOMPARE(setAndRead("MaeNuevo"), 7);
        {
            db::Transaction tx(d);
            QVERIFY(d.exec("ALTER TABLE MAESTRO ADD COLUMN MaeDeshecho INTEGER"));
            QCOMPARE(setAndRead("MaeDeshecho"), 7);
            tx.rollback();
        }
        QCOMPARE(setAndRead("MaeDeshecho"), -3265);
        auto other = data.openSecondConnection();
        QVERIFY(other->exec("ALTER TABLE MAESTRO ADD COLUMN MaeDeOtro INTEGER"));
        QCOMPARE(d.scalar("SELECT count(*) FROM MAESTRO").toInt(), 1); // this connection sees it
        QCOMPARE(setAndRead("MaeDeOtro"), 7);
        QCOMPARE(reports.seen, QStringList{"MAESTRO.MaeDeshecho"});

        // A statement that outlives its connection's close is let go cleanly.
        {
            db::Statement st(d, "SELECT 1");
            d.close();
            QVERIFY(!st.next() || st.int64(0) == 1);
        }
        QVERIFY(d.open(data.dbPath()));
        QCOMPARE(d.scalar("SELECT count(*) FROM MAESTRO").toInt(), 1);
    }

    // A statement stopped halfway through its rows, a transaction, or a cursor holding its
    // edit lock and its kept statements, outliving its connection: the close lets go of
    // each (the file is free for another user at once, and what was not committed is
    // rolled back), the object fails from then on, and destroying it afterwards touches
    // nothing of the connection, also when the connection object is gone.
    void objectsOutlivingTheirConnectionLetItGo_data() {
        QTest::addColumn<QString>("object");
        QTest::addColumn<bool>("destroyed"); // the connection object destroyed, not only closed
        for (const char* object : {"statement", "transaction", "cursor", "walk"}) {
            QTest::addRow("%s, connection closed", object) << object << false;
            QTest::addRow("%s, connection destroyed", object) << object << true;
        }
    }
    void objectsOutlivingTheirConnectionLetItGo() {
        QFETCH(QString, object);
        QFETCH(bool, destroyed);
        support::TempDataFolder data(false);
        for (const char* agent : {"S-1", "S-2"}) {
            support::Agent a;
            a.maeAgente = agent;
            QVERIFY(support::insertAgent(data.db(), a));
        }
        data.db().close();
        auto conn = std::make_unique<db::Database>();
        QVERIFY(conn->open(data.dbPath()));
        std::unique_ptr<db::Statement> statement;
        std::unique_ptr<db::Transaction> transaction;
        std::unique_ptr<Cursor> cursor;
        if (object == "statement") {
            statement = std::make_unique<db::Statement>(*conn, "SELECT MaeAgente FROM MAESTRO ORDER BY 1");
            QVERIFY(statement->next()); // reading: the file's read lock is held
        } else if (object == "transaction") {
            transaction = std::make_unique<db::Transaction>(*conn);
            QVERIFY(transaction->ok());
            QVERIFY(conn->exec("DELETE FROM MAESTRO WHERE MaeAgente = 'S-1'"));
        } else if (object == "walk") {
            cursor = std::make_unique<Cursor>(*conn, "MAESTRO", "IMAESTRO");
            QVERIFY(cursor->moveFirst()); // a walk under way: its statement holds the read lock
        } else {
            cursor = std::make_unique<Cursor>(*conn, "MAESTRO", "IMAESTRO");
            QVERIFY(cursor->find({"S-1"}));
            QVERIFY(cursor->edit()); // the write lock is held
            cursor->set("MaeNombre", "A MEDIO ESCRIBIR");
        }
        if (destroyed)
            conn.reset();
        else
            conn->close();

        // The file is free: another user writes at once, and finds nothing half written.
        auto other = data.openSecondConnection();
        QVERIFY(other);
        other->setBusyTimeout(100);
        QVERIFY2(other->exec("UPDATE MAESTRO SET MaeDia = 9"), qPrintable(other->lastError().text));
        QCOMPARE(
            other->scalar("SELECT group_concat(MaeAgente || ' ' || MaeNombre, ', ') FROM MAESTRO").toString(),
            QStringLiteral("S-1 ESCRIBANO DE PRUEBA, S-2 ESCRIBANO DE PRUEBA"));

        if (statement) {
            QVERIFY(!statement->next());
            QCOMPARE(statement->error().number, int(db::ErrCannotOpen));
        }
        if (transaction) QVERIFY(!transaction->commit());
        if (object == "walk" && !destroyed) {
            QVERIFY(!cursor->moveNext());
            QVERIFY(conn->open(data.dbPath())); // opened again, the walk starts again
            QVERIFY(cursor->moveFirst());
            QVERIFY(cursor->moveNext());
            QCOMPARE(cursor->text("MaeAgente"), QStringLiteral("S-2"));
        } else if (cursor && !destroyed) {
            QVERIFY(!cursor->update());
            QVERIFY(!cursor->moveFirst());
            QVERIFY(conn->open(data.dbPath())); // opened again, the cursor reads again
            QVERIFY(cursor->find({"S-2"}));
            QCOMPARE(cursor->int32("MaeDia"), 9);
        }
        // Gone after their connection (the sanitizer build sees any use of it).
        statement.reset();
        transaction.reset();
        cursor.reset();
        conn.reset();
        QCOMPARE(other->scalar("SELECT count(*) FROM MAESTRO WHERE MaeDia = 9").toInt(), 2);
    }

    // Key texts compare without trailing blanks, both ways; case counts.
    void trailingBlanksAreIgnoredInKeys() {
        support::TempDataFolder data;
        support::Agent a;
        a.maeAgente = "S-12   ";
        QVERIFY(support::insertAgent(data.db(), a));
        Cursor c(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(c.find({"S-12"}));
        QVERIFY(c.find({"S-12     "}));
        QVERIFY(c.seek("=", {"S-12 "}));
        QVERIFY(!c.find({"s-12"}));
        // A second agent differing only in trailing blanks is a duplicate.
        a.maeAgente = "S-12";
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("agent not inserted: 3022"));
        QVERIFY(!support::insertAgent(data.db(), a));
    }

    // A ">=" seek that lands on the next larger key does not count as found.
    void seekLandingOnNextKeyIsNotFound() {
        support::TempDataFolder data;
        support::DeedHeader h;
        h.pcabEsNro = 5;
        QVERIFY(support::insertDeedHeader(data.db(), h));
        Cursor c(data.db(), "PERCABE", "IPERCABE");
        const QVariantList sought{"S-0001", "A", 4, 2023, 0, 0};
        QVERIFY(c.seek(">=", sought));
        QCOMPARE(c.int32("PCabEsNro"), 5); // the seek stands on the next deed
        QVERIFY(!c.find(sought));
        QVERIFY(c.noMatch());
        QVERIFY(!c.seek("=", sought));
        QVERIFY(!c.hasRow());
        QVERIFY(c.find({"S-0001", "A", 5, 2023, 0, 0}));
        QVERIFY(!c.noMatch());
        // A leading part of the key finds the first deed of the agent.
        QVERIFY(c.seek("=", {"S-0001"}));
        QVERIFY(!c.seek("=", {"S-0002"}));
    }

    void nullsReadAsEmptyValues() {
        support::TempDataFolder data;
        QVERIFY(data.db().exec("INSERT INTO PERDETA (MaeAgente, PDetNro) VALUES ('S-1', 1)"));
        Cursor c(data.db(), "PERDETA", "IPERDETA");
        QVERIFY(c.moveFirst());
        QVERIFY(c.isNull("PDetImpSel"));
        QCOMPARE(c.money("PDetImpSel"), Money());
        QCOMPARE(c.int16("PDetAnula"), int16_t(0));
        QCOMPARE(c.text("PDetObs"), QString());
        QVERIFY(c.date("PDetFecInst").isEmpty());
        QCOMPARE(c.real("PDetExCuil"), 0.0);
        // Key fields the insert did not name got their empty value, never NULL.
        QCOMPARE(c.value("PCabEsPro"), QVariant(QString()));
        QCOMPARE(c.value("PCABESSEC"), QVariant(qlonglong(0)));
    }

    // A cursor that reads some fields gives them and its index's keys row after row; the
    // others read as NULL, and every field comes back once it reads them all again.
    void readOnlyGivesItsFieldsAndTheKeys() {
        support::TempDataFolder data;
        for (int n = 1; n <= 3; ++n)
            QVERIFY(
                data.db().exec(QStringLiteral("INSERT INTO PERDETA (MaeAgente, PDetNro, PDetObs, PDetAnula) "
                                              "VALUES ('S-1', %1, 'OBS %1', 1)")
                                   .arg(n)));
        Cursor c(data.db(), "PERDETA", "IPERDETA");
        c.readOnly({QStringLiteral("PDetObs")});
        QStringList seen;
        for (c.moveFirst(); !c.eof(); c.moveNext()) {
            seen << c.text("PDetObs") + '/' + QString::number(c.int32("PDetNro"));
            QVERIFY(c.isNull("PDetAnula"));
        }
        QCOMPARE(seen.join(','), QStringLiteral("OBS 1/1,OBS 2/2,OBS 3/3"));
        c.readOnly({});
        QVERIFY(c.moveLast());
        QCOMPARE(c.int16("PDetAnula"), int16_t(1));
        QCOMPARE(c.text("PDetObs"), QStringLiteral("OBS 3"));
    }

    // A walk's row read field by field while its statement stands on it gives what the
    // same row gives once whole: after the read lock is let go, and found again.
    void aWalksRowReadsTheSameWhileItsStatementHoldsIt() {
        support::TempDataFolder data;
        QVERIFY(data.db().exec(QStringLiteral(
            "INSERT INTO PERDETA (MaeAgente, PDetNro, PDetObs, PDetImpSel, PDetFecVen, PDetAnula) "
            "VALUES ('S-1', 1, 'OBS 1', 123456, '2024-02-29', NULL), "
            "('S-1', 2, NULL, '7.5', '', 2), ('S-1', 3, 42, NULL, NULL, '3')")));
        Cursor c(data.db(), "PERDETA", "IPERDETA");
        const auto fields = [&] {
            return QStringList{c.text("PDetObs"), c.money("PDetImpSel").toString(4),
                               qzdtfun_mod::DateToCompactText(c.date("PDetFecVen")),
                               QString::number(c.int16("PDetAnula")), QString::number(c.int32("PDetNro"))}
                .join('|');
        };
        QStringList walked, whole;
        for (c.moveFirst(); !c.eof(); c.moveNext()) {
            walked << fields();
            c.releaseRead(); // the row is kept whole; the walk goes on from its place
            whole << fields();
        }
        QCOMPARE(walked, whole);
        QCOMPARE(walked.size(), 3);
        QVERIFY(c.moveFirst());
        QCOMPARE(fields(), whole.first());
        QCOMPARE(walked.first().section('|', 0, 1), QStringLiteral("OBS 1|12.3456"));
        QCOMPARE(walked.at(1).section('|', 1, 1), QStringLiteral("7.5000"));
        QCOMPARE(walked.at(2).section('|', 0, 0), QStringLiteral("42"));
        // A change through the cursor after a walk writes the row it stands on.
        QVERIFY(c.moveNext());
        QVERIFY(c.edit());
        c.set("PDetObs", "CAMBIADA");
        QVERIFY(c.update());
        QCOMPARE(c.text("PDetObs"), QStringLiteral("CAMBIADA"));
        QCOMPARE(c.money("PDetImpSel").toString(4), QStringLiteral("7.5000"));
    }

    // Typed values go in and come back exactly; texts are cut to their width.
    void typedValuesRoundTrip() {
        support::TempDataFolder data;
        Cursor c(data.db(), "PERDETA", "IPERDETA");
        c.addNew();
        c.set("MaeAgente", "S-0001-EXTRA-LARGO");
        c.set("PDetNro", 70000);
        c.set("PDetAlic", *Money::parse("1.234"));
        c.set("PDetImpSel", *Money::parse("-12345678.9999"));
        c.set("PDetFecInst", QzDate::fromQDateTime(QDateTime(QDate(2023, 5, 12), QTime(9, 7, 9))));
        c.set("PDetFecVen", QzDate::fromYmd(2040, 1, 1));
        c.set("PDetProvin", "SSS");
        c.set("PDetExCuil", Cuit(20123456786LL));
        QVERIFY(c.update());
        QCOMPARE(c.text("MaeAgente"), QStringLiteral("S-0001-EXT"));
        QCOMPARE(c.int32("PDetNro"), 70000);
        QCOMPARE(c.money("PDetAlic").toString(4), QStringLiteral("1.2340"));
        QCOMPARE(c.money("PDetImpSel").toString(4), QStringLiteral("-12345678.9999"));
        QCOMPARE(c.value("PDetImpSel"), QVariant(qlonglong(-123456789999LL)));
        QCOMPARE(c.value("PDetFecInst").toString(), QStringLiteral("2023-05-12 09:07:09"));
        QCOMPARE(c.date("PDetFecVen").date(), QDate(2040, 1, 1));
        QCOMPARE(c.text("PDetProvin"), QStringLiteral("SS"));
        QCOMPARE(c.cuit("PDetExCuil"), Cuit(20123456786LL));
        QCOMPARE(c.value("PDetExCuil"), QVariant(qlonglong(201234567860000LL))); // as a fixed-point value
    }

    // Whole numbers and texts bound directly are stored as through a QVariant (a null
    // QString as an empty text, never NULL); a reset that keeps the bindings runs again
    // with them, a plain reset clears them.
    void directBindsAndKeptBindings() {
        support::TempDataFolder data;
        const auto stored = [&](const auto& value) {
            db::Statement st(data.db(), QStringLiteral("SELECT typeof(?1) || ' ' || quote(?1)"));
            st.bind(1, value);
            return st.next() ? st.text(0) : st.error().text;
        };
        const auto both = [&](const auto& value) {
            const QString direct = stored(value);
            return direct == stored(QVariant::fromValue(value)) ? direct
                                                                : QStringLiteral("differs: ") + direct;
        };
        QCOMPARE(both(qint64(-9007199254740993LL)), QStringLiteral("integer -9007199254740993"));
        QCOMPARE(both(qint16(-7)), QStringLiteral("integer -7"));
        QCOMPARE(both(quint32(4000000000U)), QStringLiteral("integer 4000000000"));
        QCOMPARE(both(true), QStringLiteral("integer 1"));
        QCOMPARE(both(QString()), QStringLiteral("text ''"));
        QCOMPARE(both(QStringLiteral("PÉREZ 'Ñ'")), QStringLiteral("text 'PÉREZ ''Ñ'''"));

        db::Statement st(data.db(), QStringLiteral("SELECT ?1, ?2, 1.5, x'00'"));
        st.bind(1, 5).bind(2, QStringLiteral("A"));
        QVERIFY(st.next());
        st.reset(db::Statement::Bindings::Keep);
        st.bind(2, QStringLiteral("B"));
        QVERIFY(st.next());
        QCOMPARE(st.int64(0), 5);
        QCOMPARE(st.text(1), QStringLiteral("B"));
        using Type = db::Statement::ColumnType;
        QCOMPARE(st.columnType(0), Type::Integer);
        QCOMPARE(st.columnType(1), Type::Text);
        QCOMPARE(st.columnType(2), Type::Real);
        QCOMPARE(st.columnType(3), Type::Blob);
        st.reset();
        QVERIFY(st.next());
        QCOMPARE(st.columnType(0), Type::Null);
        QCOMPARE(st.columnType(1), Type::Null);
    }

    void duplicateInsertSetsTheErrorStateAndWritesNothing() {
        support::TempDataFolder data;
        Cursor c(data.db(), "OPERA", "IOPERA");
        c.addNew();
        c.set("OperaNro", 100);
        c.set("OperaConcepto", "PRIMERA");
        QVERIFY(c.update());
        QCOMPARE(c.errorFlag(), 0);
        c.addNew();
        c.set("OperaNro", 100);
        c.set("OperaConcepto", "SEGUNDA");
        QVERIFY(!c.update());
        QCOMPARE(c.errorFlag(), 1);
        QCOMPARE(c.errorNumber(), 3022);
        QCOMPARE(c.errorText(), QStringLiteral("Ya existe el registro"));
        QCOMPARE(support::rowCount(data.db(), "OPERA"), 1);
        // The next call starts with a clear error state.
        QVERIFY(c.find({100}));
        QCOMPARE(c.errorFlag(), 0);
        QCOMPARE(c.errorText(), QString());
        QCOMPARE(c.text("OperaConcepto"), QStringLiteral("PRIMERA"));
    }

    // Walking by key: deleting or changing the current row keeps the place.
    void walkKeepsItsPlaceThroughDeleteAndUpdate() {
        support::TempDataFolder data;
        for (int n = 1; n <= 5; ++n) {
            support::DeedLine l;
            l.pdetNro = n;
            QVERIFY(support::insertDeedLine(data.db(), l));
        }
        Cursor c(data.db(), "PERDETA", "IPERDETA");
        QStringList seen;
        for (c.moveFirst(); !c.eof(); c.moveNext()) {
            const int n = c.int32("PDetNro");
            seen << QString::number(n);
            if (n % 2 == 0) {
                QVERIFY(c.deleteRow());
            } else {
                QVERIFY(c.edit());
                c.set("PDetAnula", 1);
                QVERIFY(c.update());
            }
        }
        QCOMPARE(seen.join(','), QStringLiteral("1,2,3,4,5"));
        QCOMPARE(support::rowCount(data.db(), "PERDETA"), 3);
        QCOMPARE(data.db().scalar("SELECT min(PDetAnula) FROM PERDETA").toInt(), 1);
        // And backwards.
        seen.clear();
        for (c.moveLast(); !c.bof(); c.movePrevious())
            seen << QString::number(c.int32("PDetNro"));
        QCOMPARE(seen.join(','), QStringLiteral("5,3,1"));
    }

    // A walk steps one statement inside one read transaction: while it stands in its walk,
    // another user's write waits (it sees a still picture); the read lock goes at the
    // walk's end, at releaseRead() and when the event loop runs, and a positioning call
    // holds none. The next move goes on from the place and meets what the other user
    // wrote meanwhile.
    void aWalkHoldsItsReadLockOnlyWhileItRuns_data() {
        QTest::addColumn<QString>("letGo");
        QTest::newRow("releaseRead") << "releaseRead";
        QTest::newRow("the event loop") << "events";
    }
    void aWalkHoldsItsReadLockOnlyWhileItRuns() {
        QFETCH(QString, letGo);
        AgentsAndAnotherUser data;
        QVERIFY(data.ready());
        Cursor c(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(c.find({"S-1"}));
        QVERIFY(data.otherAdds("S-0")); // a positioning call holds no lock
        QVERIFY(c.moveNext());
        QCOMPARE(c.text("MaeAgente"), QStringLiteral("S-2"));
        QVERIFY(!data.otherAdds("S-3")); // the walk holds it
        if (letGo == "releaseRead")
            c.releaseRead();
        else
            QCoreApplication::processEvents();
        QVERIFY(data.otherAdds("S-3"));
        QCOMPARE(data.walkedOn(c), QStringLiteral("S-3 S-4"));
        QVERIFY(data.otherAdds("S-5")); // at its end the walk let go
    }

    // A list's load starts its walk with the seek that finds its first row: unlike a
    // positioning call, that seek holds the read as a walk does, until the event loop runs;
    // the walk then goes on from its place.
    void aSeekThatStartsAWalkHoldsItsReadUntilTheEvents() {
        AgentsAndAnotherUser data;
        QVERIFY(data.ready());
        Cursor c(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(c.seekToWalk({"S-15"}));
        QCOMPARE(c.text("MaeAgente"), QStringLiteral("S-2"));
        QVERIFY(!data.otherAdds("S-3")); // the walk holds it
        QCoreApplication::processEvents();
        QVERIFY(data.otherAdds("S-3"));
        QCOMPARE(data.walkedOn(c), QStringLiteral("S-3 S-4"));
        QVERIFY(!c.seekToWalk({"S-9"}));
        QVERIFY(c.noMatch());
        QVERIFY(data.otherAdds("S-5")); // nothing found: nothing held
    }

    // This connection's own writes during a walk are met as a walk by key meets them: a
    // row added ahead is walked to, one deleted ahead is not, whatever cursor wrote them;
    // the current row given a key further on goes on from its new key (as the cursor stands
    // on it), so the rows it jumped over are not met and it is not met twice.
    void aWalkMeetsItsOwnConnectionsWrites() {
        support::TempDataFolder data;
        for (const char* a : {"S-1", "S-2", "S-4", "S-6", "S-7", "S-9"}) {
            support::Agent agent;
            agent.maeAgente = a;
            QVERIFY(support::insertAgent(data.db(), agent));
        }
        Cursor walk(data.db(), "MAESTRO", "IMAESTRO");
        QStringList seen;
        for (walk.moveFirst(); walk.hasRow(); walk.moveNext()) {
            seen << walk.text("MaeAgente");
            if (seen.last() == "S-2") {
                Cursor writer(data.db(), "MAESTRO", "IMAESTRO");
                writer.addNew();
                writer.set("MaeAgente", "S-3");
                QVERIFY(writer.update());
                QVERIFY(writer.find({"S-4"}));
                QVERIFY(writer.deleteRow());
                QVERIFY(data.db().exec("INSERT INTO MAESTRO (MaeAgente) VALUES ('S-5')"));
            } else if (seen.last() == "S-5") {
                QVERIFY(walk.edit());
                walk.set("MaeAgente", "S-8");
                QVERIFY(walk.update());
            }
        }
        QCOMPARE(seen.join(' '), QStringLiteral("S-1 S-2 S-3 S-5 S-9"));
    }

    // Descending index columns and equal keys (walked in insertion order).
    void descendingIndexOrder() {
        support::TempDataFolder data;
        for (int n : {3, 9, 1}) {
            support::DeedHeader h;
            h.pcabEsNro = n;
            QVERIFY(support::insertDeedHeader(data.db(), h));
        }
        support::DeedHeader b;
        b.pcabEsPro = "B";
        b.pcabEsNro = 50;
        QVERIFY(support::insertDeedHeader(data.db(), b));
        Cursor c(data.db(), "PERCABE", "IPERCABUSU1");
        QVERIFY(c.seek(">=", {"S-0001", "A", 2023}));
        QStringList seen;
        for (; c.hasRow(); c.moveNext())
            seen << c.text("PCabEsPro") + QString::number(c.int32("PCabEsNro"));
        QCOMPARE(seen.join(','), QStringLiteral("A9,A3,A1,B50"));
        // Highest number of protocol A: the first row of (agent, protocol, year).
        QVERIFY(c.find({"S-0001", "A", 2023}));
        QCOMPARE(c.int32("PCabEsNro"), 9);
        QVERIFY(c.seek("<", {"S-0001", "A", 2023, 3}));
        QCOMPARE(c.int32("PCabEsNro"), 9);
        QVERIFY(c.seek(">", {"S-0001", "A", 2023, 3}));
        QCOMPARE(c.int32("PCabEsNro"), 1);
    }

    void editWithoutRowOrUpdateWithoutEditFails() {
        support::TempDataFolder data;
        Cursor c(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(!c.edit());
        QCOMPARE(c.errorNumber(), 3021);
        QVERIFY(!c.update());
        QCOMPARE(c.errorNumber(), 3020);
        c.addNew();
        FieldReports reports;
        c.set("NoSuchField", 1);
        QCOMPARE(c.errorNumber(), 3265);
        QCOMPARE(reports.seen, QStringList{"MAESTRO.NoSuchField"});
    }

    // A transaction groups rows: rolled back, nothing of it stays.
    void transactionRollsBackAllItsRows() {
        support::TempDataFolder data;
        {
            db::Transaction tx(data.db());
            QVERIFY(tx.ok());
            QVERIFY(support::insertAgent(data.db(), {}));
            support::Agent b;
            b.maeAgente = "S-0002";
            QVERIFY(support::insertAgent(data.db(), b));
            // A row edited inside the step belongs to it too.
            Cursor c(data.db(), "MAESTRO", "IMAESTRO");
            QVERIFY(c.find({"S-0001"}));
            QVERIFY(c.edit());
            c.set("MaeNombre", "CAMBIADO");
            QVERIFY(c.update());
        }
        QCOMPARE(support::rowCount(data.db(), "MAESTRO"), 0);
        {
            db::Transaction tx(data.db());
            QVERIFY(support::insertAgent(data.db(), {}));
            QVERIFY(tx.commit());
        }
        QCOMPARE(support::rowCount(data.db(), "MAESTRO"), 1);
    }

    // An edit begun before a step and written inside it belongs to the step.
    void editBeforeAStepBelongsToTheStep_data() {
        QTest::addColumn<bool>("commit");
        QTest::newRow("step committed") << true;
        QTest::newRow("step rolled back") << false;
    }
    void editBeforeAStepBelongsToTheStep() {
        QFETCH(bool, commit);
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        Cursor c(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(c.find({"S-0001"}));
        QVERIFY(c.edit());
        {
            db::Transaction tx(data.db());
            QVERIFY(tx.ok());
            c.set("MaeNombre", "EN EL PASO");
            QVERIFY(c.update());
            support::Agent b;
            b.maeAgente = "S-0002";
            QVERIFY(support::insertAgent(data.db(), b));
            if (commit) QVERIFY(tx.commit());
        }
        QVERIFY(!data.db().inTransaction());
        QVERIFY(!data.db().exec("COMMIT")); // nothing left open
        QCOMPARE(support::rowCount(data.db(), "MAESTRO"), commit ? 2 : 1);
        QVERIFY(c.find({"S-0001"}));
        QCOMPARE(c.text("MaeNombre"),
                 commit ? QStringLiteral("EN EL PASO") : QStringLiteral("ESCRIBANO DE PRUEBA"));
    }

    // Edits begun inside a step may end in any order: each keeps its own write, and the
    // step decides for all of them.
    void editsInsideAStepEndInAnyOrder_data() {
        QTest::addColumn<bool>("commit");
        QTest::newRow("step kept") << true;
        QTest::newRow("step undone") << false;
    }
    void editsInsideAStepEndInAnyOrder() {
        QFETCH(bool, commit);
        support::TempDataFolder data;
        support::Agent second;
        second.maeAgente = "S-0002";
        QVERIFY(support::insertAgent(data.db(), {}));
        QVERIFY(support::insertAgent(data.db(), second));
        Cursor a(data.db(), "MAESTRO", "IMAESTRO");
        Cursor b(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(a.find({"S-0001"}));
        QVERIFY(b.find({"S-0002"}));
        {
            db::Transaction step(data.db());
            QVERIFY(step.ok());
            QVERIFY(a.edit());
            QVERIFY(b.edit());
            a.set("MaeNombre", "A");
            QVERIFY(a.update()); // ends before b, which began after it
            b.set("MaeNombre", "B");
            QVERIFY(b.update());
            if (commit) QVERIFY(step.commit());
        }
        QVERIFY(!data.db().inTransaction());
        QVERIFY(!data.db().exec("COMMIT")); // nothing left open
        QVERIFY(a.find({"S-0001"}));
        QVERIFY(b.find({"S-0002"}));
        const QString before = QStringLiteral("ESCRIBANO DE PRUEBA");
        QCOMPARE(a.text("MaeNombre"), commit ? QStringLiteral("A") : before);
        QCOMPARE(b.text("MaeNombre"), commit ? QStringLiteral("B") : before);
    }

    // A step undone while a later one is still open takes the later one with it: its
    // commit fails and keeps nothing, and the connection is ready for the next step.
    void undoingAStepUndoesTheLaterOnes() {
        support::TempDataFolder data;
        support::Agent agent;
        auto outer = std::make_unique<db::Transaction>(data.db());
        QVERIFY(support::insertAgent(data.db(), agent));
        db::Transaction inner(data.db());
        QVERIFY(inner.ok());
        agent.maeAgente = "S-0002";
        QVERIFY(support::insertAgent(data.db(), agent));
        outer->rollback();
        QVERIFY(!data.db().inTransaction());
        QVERIFY(!inner.commit());
        QCOMPARE(support::rowCount(data.db(), "MAESTRO"), 0);
        db::Transaction next(data.db());
        QVERIFY(next.ok());
        QVERIFY(support::insertAgent(data.db(), agent));
        QVERIFY(next.commit());
        QCOMPARE(support::rowCount(data.db(), "MAESTRO"), 1);
        QVERIFY(!data.db().exec("COMMIT"));

        // A transaction the engine ended by itself (as after a disk error): the next step
        // begins afresh and keeps its rows; the lost one reports its failure.
        db::Transaction lost(data.db());
        QVERIFY(data.db().exec("ROLLBACK"));
        db::Transaction fresh(data.db());
        auto other = data.openSecondConnection();
        QVERIFY(other);
        other->setBusyTimeout(50);
        QVERIFY(!other->exec("BEGIN IMMEDIATE")); // the step holds the write lock from its start
        agent.maeAgente = "S-0003";
        QVERIFY(support::insertAgent(data.db(), agent));
        QVERIFY(fresh.commit());
        QVERIFY(!lost.commit());
        QCOMPARE(support::rowCount(data.db(), "MAESTRO"), 2);
        QVERIFY(!data.db().inTransaction());
    }

    // Another user holding the data: edit() reports the lock at once, the change is
    // not made, and a failed write never stays half done.
    void secondUserSeesTheLock() {
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        auto other = data.openSecondConnection();
        QVERIFY(other);
        other->setBusyTimeout(50);
        Cursor mine(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(mine.find({"S-0001"}));
        QVERIFY(mine.edit());
        Cursor theirs(*other, "MAESTRO", "IMAESTRO");
        QVERIFY(theirs.find({"S-0001"})); // reading is still possible
        QVERIFY(!theirs.edit());
        QCOMPARE(theirs.errorNumber(), 3260);
        theirs.addNew();
        theirs.set("MaeAgente", "S-0009");
        QVERIFY(!theirs.update());
        QCOMPARE(theirs.errorNumber(), 3260);
        mine.set("MaeNombre", "MIO");
        QVERIFY(mine.update());
        QVERIFY(theirs.edit());
        QCOMPARE(theirs.text("MaeNombre"), QStringLiteral("MIO")); // edit reads the row afresh
        theirs.cancelUpdate();
        QCOMPARE(support::rowCount(data.db(), "MAESTRO"), 1);
    }

    // A row another user deleted (and whose rowid a new row took over) or gave another
    // key meanwhile never receives this cursor's change or deletion: 3167, nothing
    // written, and a walk goes on from where it stood.
    void rowChangedByAnotherUserIsNotTouched_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("remaining"); // the agents left, in key order
        QTest::newRow("deleted, rowid taken over")
            << "DELETE FROM MAESTRO WHERE MaeAgente = 'S-2'; "
               "INSERT INTO MAESTRO (MaeAgente, MaeNombre) VALUES ('S-3', 'OTRO')"
            << "S-1 S-3";
        QTest::newRow("key changed") << "UPDATE MAESTRO SET MaeAgente = 'S-9' WHERE MaeAgente = 'S-2'"
                                     << "S-1 S-9";
    }
    void rowChangedByAnotherUserIsNotTouched() {
        QFETCH(QString, change);
        QFETCH(QString, remaining);
        support::TempDataFolder data;
        for (const char* a : {"S-1", "S-2"}) {
            support::Agent agent;
            agent.maeAgente = a;
            QVERIFY(support::insertAgent(data.db(), agent));
        }
        Cursor editing(data.db(), "MAESTRO", "IMAESTRO");
        Cursor deleting(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(editing.find({"S-2"}));
        QVERIFY(deleting.find({"S-2"}));
        const qint64 rowid = editing.rowId();
        auto other = data.openSecondConnection();
        QVERIFY(other);
        for (const QString& sql : change.split("; "))
            QVERIFY(other->exec(sql));
        QCOMPARE(other->scalar("SELECT max(rowid) FROM MAESTRO").toLongLong(), rowid);

        QVERIFY(!editing.edit());
        QCOMPARE(editing.errorNumber(), 3167);
        QCOMPARE(editing.editMode(), Cursor::EditMode::None);
        QVERIFY(!deleting.deleteRow());
        QCOMPARE(deleting.errorNumber(), 3167);

        QStringList agents;
        Cursor all(data.db(), "MAESTRO", "IMAESTRO");
        for (all.moveFirst(); all.hasRow(); all.moveNext())
            agents << all.text("MaeAgente");
        QCOMPARE(agents.join(' '), remaining);
        QCOMPARE(data.db().scalar("SELECT MaeNombre FROM MAESTRO WHERE MaeAgente = 'S-1'").toString(),
                 QStringLiteral("ESCRIBANO DE PRUEBA"));
        // The walk of the refused cursor goes on after the key it stood on.
        QVERIFY(editing.moveNext());
        QCOMPARE(editing.text("MaeAgente"), remaining.section(' ', 1, 1));
    }

    // Cancelling an edit never undoes what other cursors wrote meanwhile.
    void cancelledEditKeepsOtherWrites() {
        support::TempDataFolder data;
        QVERIFY(support::insertAgent(data.db(), {}));
        Cursor c(data.db(), "MAESTRO", "IMAESTRO");
        QVERIFY(c.find({"S-0001"}));
        QVERIFY(c.edit());
        c.set("MaeNombre", "DESCARTADO");
        support::Agent b;
        b.maeAgente = "S-0002";
        QVERIFY(support::insertAgent(data.db(), b));
        c.cancelUpdate();
        QVERIFY(!data.db().inTransaction());
        QCOMPARE(support::rowCount(data.db(), "MAESTRO"), 2);
        QVERIFY(c.find({"S-0001"}));
        QCOMPARE(c.text("MaeNombre"), QStringLiteral("ESCRIBANO DE PRUEBA"));
    }

    // Numbering: the highest number is read and the new row inserted inside one write
    // transaction, so a second user can neither read the same highest number meanwhile
    // nor take over the row.
    void numberingInsideAWriteTransactionNeverRepeats() {
        support::TempDataFolder data;
        auto other = data.openSecondConnection();
        other->setBusyTimeout(100);
        auto takeNext = [](db::Database& d, int& number) {
            db::Transaction tx(d);
            if (!tx.ok()) return false;
            Cursor c(d, "CONSTANCIA", "ICONSTUS1");
            number = c.find({"S-0001", 2023}) ? c.int32("ConstaNro") + 1 : 1;
            c.addNew();
            c.set("MaeAgente", "S-0001");
            c.set("ConstaAno", 2023);
            c.set("ConstaNro", number);
            return c.update() && tx.commit();
        };
        int mine = 0, theirs = 0;
        {
            db::Transaction tx(data.db());
            QVERIFY(takeNext(data.db(), mine)); // nested in this step: not committed yet
            QVERIFY(!takeNext(*other, theirs)); // the other user cannot even start
            QVERIFY(tx.commit());
        }
        QVERIFY(takeNext(*other, theirs));
        QCOMPARE(mine, 1);
        QCOMPARE(theirs, 2);
    }

    // The fixtures other subsystems build on write complete, findable rows.
    void buildersWriteFindableRows() {
        support::TempDataFolder data;
        db::Database& d = data.db();
        QVERIFY(support::insertAgent(d, {}));
        QVERIFY(support::insertDeclaration(d, {}));
        QVERIFY(support::insertDeedHeader(d, {}));
        QVERIFY(support::insertDeedLine(d, {}));
        QVERIFY(support::insertOperation(d, {}));
        QVERIFY(support::insertTaxpayer(d, {}));
        QVERIFY(support::insertCertificate(d, {}));
        Cursor decl(d, "DECLARA", "IDECLARA");
        QVERIFY(decl.find({"S-0001", 2023, 5, 0}));
        QCOMPARE(decl.text("DecPeriodo"), QStringLiteral("2023/05-0"));
        QCOMPARE(decl.int32("DecPeriNro"), 2023050);
        QVERIFY(Cursor(d, "PERDETA", "IPERDETA1").find({"S-0001", "A", 1, 2023, 0, 0}));
        QVERIFY(Cursor(d, "PERCABE", "IPERCABE1").find({"S-0001", 2023, 5, 0}));
        QVERIFY(Cursor(d, "OPERA", "IOPER1").find({"COMPRAVENTA"}));
        QVERIFY(Cursor(d, "PADRON", "IPADRONUS1").find({"CONTRIBUYENTE DE PRUEBA"}));
        QVERIFY(Cursor(d, "CONSTANCIA", "ICONSTANCIA1").find({"S-0001", "A", 1, 2023, 0, 0}));
    }

    // --- the start-up step -------------------------------------------------------
    void startCreatesTheFolderAndTheDatabase() {
        QTemporaryDir tmp;
        const QString folder = tmp.filePath("datos/noval");
        QString message;
        bool created = false;
        auto d = db::openDataFolder(folder, message, &created);
        QVERIFY2(d, qPrintable(message));
        QVERIFY(created);
        QVERIFY(QFile::exists(folder + "/QZ_DATA.MDB"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"QZ_DATA.MDB"});
        d.reset();
        d = db::openDataFolder(folder, message, &created);
        QVERIFY(d);
        QVERIFY(!created);
        QCOMPARE(d->scalar("SELECT count(*) FROM SISTEMA").toInt(), 1);
    }

    // Ours is a file with the application's identity whose core tables hold their key
    // columns; anything else is refused and left byte for byte as it was.
    void foreignFilesAreRefusedUntouched_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("other sqlite database") << "other";
        QTest::newRow("the whole layout without the identity") << "layout";
        QTest::newRow("another identity") << "identity";
        QTest::newRow("the identity without the key columns") << "columns";
    }
    void foreignFilesAreRefusedUntouched() {
        QFETCH(QString, kind);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("QZ_DATA.MDB");
        if (kind == "text" || kind == "empty") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kind == "text" ? QByteArray("esto no es una base\n") : QByteArray());
        } else {
            db::Database other;
            QVERIFY(other.open(path, db::Database::Mode::Create));
            QString why;
            if (kind == "other") {
                QVERIFY(other.exec("CREATE TABLE clientes (nombre TEXT)"));
            } else if (kind == "layout" || kind == "identity") {
                QVERIFY2(db::createLayout(other, why), qPrintable(why));
                QVERIFY(db::insertVersionRow(other).number == 0);
                if (kind == "identity") QVERIFY(other.exec("PRAGMA application_id=7"));
            } else {
                QVERIFY(other.exec(QStringLiteral("PRAGMA application_id=%1").arg(db::kApplicationId)));
                for (const char* t : {"SISTEMA", "MAESTRO", "DECLARA", "PERCABE", "PERDETA"})
                    QVERIFY(other.exec(QStringLiteral("CREATE TABLE %1 (nombre TEXT)").arg(t)));
            }
        }
        const QByteArray before = fileHash(path);
        QString message;
        QVERIFY(!db::startAppDatabase(tmp.path(), message));
        QVERIFY(!db::hasAppDb());
        QVERIFY2(message.contains("no es una base de datos de este aplicativo"), qPrintable(message));
        QCOMPARE(fileHash(path), before);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"QZ_DATA.MDB"});
    }

    // A damaged file (a page overwritten, a copy of our own file cut short) is told as
    // damaged, not as foreign, and left as it is. A start reads the pages every start
    // needs (the roots and edges of every table and index); after a write cut short (a
    // journal beside the file) it checks the whole file, its indexes against their tables.
    void damagedFilesAreToldAsDamaged_data() {
        QTest::addColumn<QString>("damage");
        QTest::newRow("a table's root page overwritten") << "page";
        QTest::newRow("an index's root page overwritten") << "index";
        QTest::newRow("a copy cut short") << "cut";
        QTest::newRow("an inner page, after a write cut short") << "inner";
        QTest::newRow("an index out of step with its table, after a write cut short") << "entries";
    }
    void damagedFilesAreToldAsDamaged() {
        QFETCH(QString, damage);
        QTemporaryDir made, tmp;
        QString message;
        {
            auto d = db::openDataFolder(made.path(), message);
            QVERIFY2(d, qPrintable(message));
            support::DeedHeader h;
            for (h.pcabEsNro = 1; h.pcabEsNro <= 400; ++h.pcabEsNro)
                QVERIFY(support::insertDeedHeader(*d, h));
        }
        const QString path = db::dataFilePath(tmp.path());
        QStringList files{"QZ_DATA.MDB"};
        if (damage == "cut") {
            QVERIFY(support::writeTruncatedCopy(db::dataFilePath(made.path()), path));
        } else {
            QVERIFY(QFile::copy(db::dataFilePath(made.path()), path));
        }
        if (damage == "page") QVERIFY(support::damageTablePage(path, "PERCABE"));
        if (damage == "index") QVERIFY(support::damageTablePage(path, "IPERCABE1"));
        if (damage == "inner") QVERIFY(support::damageInnerPage(path, "PERCABE"));
        if (damage == "entries") QVERIFY(support::deleteRowBehindIndex(path, "IPERCABE1"));
        if (damage == "inner" || damage == "entries") {
            QFile journal(path + "-journal");
            QVERIFY(journal.open(QIODevice::WriteOnly));
            files << "QZ_DATA.MDB-journal";
        }
        const QByteArray before = fileHash(path);
        QVERIFY(!db::startAppDatabase(tmp.path(), message));
        QVERIFY(!db::hasAppDb());
        QCOMPARE(message, db::damagedMessage(path));
        QVERIFY(message.contains(QStringLiteral("dañado")));
        QCOMPARE(fileHash(path), before);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), files);
    }

    void unwritableFolderGivesAClearMessage() {
        QTemporaryDir parent;
        QFile blocker(parent.filePath("archivo"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString message;
        QVERIFY(!db::openDataFolder(parent.filePath("archivo/datos"), message));
        QVERIFY2(message.contains("No se puede crear la carpeta de datos"), qPrintable(message));
        if (geteuid() == 0) QSKIP("root writes everywhere");
        QTemporaryDir tmp;
        QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::ExeOwner);
        QVERIFY(!db::openDataFolder(tmp.path(), message));
        QVERIFY2(message.contains("No se puede escribir en la carpeta de datos"), qPrintable(message));
        QVERIFY(!db::openDataFolder(tmp.filePath("sub"), message));
        QVERIFY2(message.contains("No se puede crear la carpeta de datos"), qPrintable(message));
        QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The runtime's open: once per variable, exclusive keeps a second user out.
    void runtimeOpenAndClose() {
        support::TempDataFolder data(false);
        std::unique_ptr<db::Database> var;
        QVERIFY(qz_db_mod::OpenDatabase(var, "  " + data.dbPath() + " ", 1, 0, "; pwd=x"));
        db::Database* first = var.get();
        QVERIFY(qz_db_mod::OpenDatabase(var, "otro", 0, 0));
        QCOMPARE(var.get(), first);
        auto other = data.openSecondConnection();
        other->setBusyTimeout(50);
        QVERIFY(!other->scalar("SELECT count(*) FROM SISTEMA").isValid());
        qz_db_mod::CloseDatabase(var);
        QVERIFY(!var);
        QCOMPARE(other->scalar("SELECT count(*) FROM SISTEMA").toInt(), 1);
        db::Error e;
        QVERIFY(!qz_db_mod::OpenDatabase(var, data.path() + "/no-existe.mdb", 0, 1, QString(), &e));
        QCOMPARE(e.number, 3024);
    }

    // A program stopped in the middle of a write leaves a journal: the next start
    // rolls the half write back and opens the database.
    void writeCutShortIsRolledBackAtTheNextStart() {
        QTemporaryDir tmp;
        QString message;
        {
            auto d = db::openDataFolder(tmp.path(), message);
            QVERIFY(d);
            QVERIFY(support::insertAgent(*d, {}));
        }
        const pid_t child = fork();
        if (child == 0) {
            db::Database d;
            d.open(db::dataFilePath(tmp.path()));
            d.exec("PRAGMA cache_size=1");
            d.exec("BEGIN IMMEDIATE");
            d.exec("DELETE FROM MAESTRO");
            for (int i = 0; i < 2000; ++i)
                d.exec("INSERT INTO PERCABE (MaeAgente, PCabEsNro) VALUES ('S-0001', ?1)", {i});
            _exit(0); // stops without commit or rollback
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(QFile::exists(db::dataFilePath(tmp.path()) + "-journal"));
        auto d = db::openDataFolder(tmp.path(), message);
        QVERIFY2(d, qPrintable(message));
        QCOMPARE(support::rowCount(*d, "MAESTRO"), 1);
        QCOMPARE(support::rowCount(*d, "PERCABE"), 0);
    }

    // Two first starts at the same moment on an empty data folder: one creates the
    // database, the other waits for it and opens it; neither is refused.
    void twoFirstStartsAtOnce() {
        for (int trial = 0; trial < 10; ++trial) {
            QTemporaryDir tmp;
            const QString folder = tmp.filePath("Datos");
            int go[2];
            QVERIFY(::pipe(go) == 0);
            pid_t children[2];
            for (pid_t& child : children) {
                child = fork();
                if (child == 0) {
                    ::close(go[1]);
                    char c = 0;
                    if (::read(go[0], &c, 1) != 1) _exit(2);
                    QString message;
                    const auto d = db::openDataFolder(folder, message);
                    if (!d) std::fprintf(stderr, "%s\n", qPrintable(message));
                    _exit(d ? 0 : 1);
                }
            }
            ::close(go[0]);
            QVERIFY(::write(go[1], "xx", 2) == 2);
            ::close(go[1]);
            for (pid_t child : children) {
                int status = 0;
                QCOMPARE(waitpid(child, &status, 0), child);
                QVERIFY(WIFEXITED(status));
                QCOMPARE(WEXITSTATUS(status), 0);
            }
            QString why;
            QVERIFY2(db::isAppDatabaseFile(db::dataFilePath(folder), why), qPrintable(why));
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"QZ_DATA.MDB"});
        }
    }

    // The folder's "in use" lock: every instance holds it shared, a restore exclusively,
    // which it gets only while no other holder has it, in this process or another.
    void folderLockBetweenInstances() {
        QTemporaryDir tmp;
        const QString path = db::dataFilePath(tmp.path());
        db::FolderLock mine(path), other(path);
        QVERIFY(mine.usable());
        QVERIFY(mine.holdShared(0));
        QVERIFY(other.holdShared(0));
        QVERIFY(!mine.holdExclusive());
        QVERIFY(other.holdShared(0)); // a refused change keeps what was held
        other.release();
        QVERIFY(mine.holdExclusive());
        QVERIFY(!other.holdShared(30)); // a start waits for the restore, up to its bound
        QVERIFY(mine.holdShared(0));
        QVERIFY(other.holdShared(0));
        other.release();
        mine.release();

        int held[2], end[2];
        QVERIFY(::pipe(held) == 0 && ::pipe(end) == 0);
        const pid_t child = fork();
        if (child == 0) {
            db::FolderLock instance(path);
            char c = instance.holdShared(0) ? 'y' : 'n';
            if (::write(held[1], &c, 1) != 1 || ::read(end[0], &c, 1) != 1) _exit(2);
            _exit(0);
        }
        char c = 0;
        QVERIFY(::read(held[0], &c, 1) == 1);
        QCOMPARE(c, 'y');
        QVERIFY(!mine.holdExclusive());
        QVERIFY(::write(end[1], "x", 1) == 1);
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(mine.holdExclusive()); // the lock ended with the other process
        for (int fd : {held[0], held[1], end[0], end[1]})
            ::close(fd);
    }

    // A data folder written with more ".." than it has levels (a Windows path that climbs
    // above the root) is the folder the system finds there.
    void dataPathAboveTheRootOpens() {
        QTemporaryDir tmp;
        QString message;
        const auto d = db::openDataFolder("/../.." + tmp.path() + "/Datos", message);
        QVERIFY2(d, qPrintable(message));
        QCOMPARE(QFileInfo(d->path()).canonicalFilePath(),
                 QFileInfo(db::dataFilePath(tmp.filePath("Datos"))).canonicalFilePath());
    }

    // What the engine reports in English reaches the user in Spanish, naming what happened
    // (the mapper's "Error No. " form, its text made Spanish).
    void engineFailuresAreToldInSpanish() {
        support::TempDataFolder data;
        QVERIFY(data.ok());
        db::Database& d = data.db();
        QVERIFY(d.exec("VACUUM"));
        QVERIFY(d.exec("PRAGMA max_page_count = " + d.scalar("PRAGMA page_count").toString()));
        const db::WriteState full = db::runWriteStep(d, [](db::Database& w) {
            for (int n = 1; n <= 500; ++n)
                if (!w.exec("INSERT INTO PERCABE (MaeAgente, PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, "
                            "PCabEsSec, PCabPadNom) VALUES ('S-0001', 'A', ?1, 2023, 0, 0, ?2)",
                            {n, QString(40, u'x')}))
                    return db::WriteState::from(w.lastError());
            return db::WriteState::done();
        });
        QVERIFY(!full.ok());
        QCOMPARE(full.number, int(db::ErrDiskFull));

        db::Database readOnly;
        QVERIFY(readOnly.open(data.dbPath(), db::Database::Mode::ReadOnly));
        QVERIFY(!readOnly.exec("DELETE FROM SISTEMA"));
        const db::Error refused = readOnly.lastError();
        QCOMPARE(refused.number, int(db::ErrReadOnly));

        db::Database missing;
        QVERIFY(!missing.open(QDir(data.path()).filePath("no-existe/QZ_DATA.MDB")));
        const db::Error notOpened = missing.lastError();
        QCOMPARE(notOpened.number, int(db::ErrCannotOpen));
        QVERIFY2(notOpened.text.contains("no existe la carpeta"), qPrintable(notOpened.text));

        QCOMPARE(
            QZ_LOCFU_MOD::MessageFor(full.number, full.text),
            QStringLiteral("Error No.  3026 : El disco está lleno: no hay espacio para grabar los datos"));
        QCOMPARE(
            QZ_LOCFU_MOD::MessageFor(refused.number, refused.text),
            QStringLiteral("Error No.  3027 : No se pueden grabar los datos: la base de datos o su carpeta "
                           "son de solo lectura"));
        const QRegularExpression english("database|disk|read-?only|unable|full",
                                         QRegularExpression::CaseInsensitiveOption);
        for (const QString& text : {full.text, refused.text, notOpened.text})
            QVERIFY2(!english.match(text).hasMatch(), qPrintable(text));
    }

    void startInstallsTheApplicationDatabase() {
        QTemporaryDir tmp;
        QString message;
        QVERIFY(db::startAppDatabase(tmp.path(), message));
        QVERIFY(db::hasAppDb());
        QCOMPARE(db::appDb().path(), db::dataFilePath(tmp.path()));
        db::closeAppDatabase();
        QVERIFY(!db::hasAppDb());
        // Without a database every access fails cleanly.
        Cursor c(db::appDb(), "MAESTRO", "IMAESTRO");
        QVERIFY(!c.isOpen());
        QCOMPARE(c.errorNumber(), 3024);
        QVERIFY(!c.find({"S-0001"}));
        db::Transaction tx(db::appDb());
        QVERIFY(!tx.ok());
    }
};

QTEST_GUILESS_MAIN(TstDataLayer)
#include "tst_data_layer.moc"
