// Localities: the lookups by postal code and by code, the postal code in use, the next
// free code, and the rules of the locality form (TLOCALIDAD) in its four modes.

#include "agents/locality_users.h"
#include "core/messages.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "reference/localities.h"
#include "reference/locality_entry.h"
#include "reference/locality_users.h"
#include "support/reference_reads.h"
#include "support/reference_rows.h"
#include "support/test_database.h"

#include <QtTest>

using reference::LocalityEntry;
using Next = LocalityEntry::Next;

namespace {

// Localities 3 "4600", 8 "4600A", 10 "4610", 12 "X100" and 150 "9999".
void addLocalities(db::Database& d) {
    // Exercises the locality lookups and the LocalityEntry form against a fresh database for each
    // test, which init() seeds with five localities whose postal codes overlap, so that exact,
    // contained and wildcard matches can be told apart. The form is driven as a screen would drive
    // it: construct it with a mode (INS, UPD, DLT or DSP) and a code, call start() or checkCode(),
    // set the fields, check the postal code, then call confirm(), whose Next value says whether
    // the form stays open or closes. A second connection plays another user, who changes or holds
    // rows between the check and the write. Msg::Scripted captures every message, so the tests
    // assert on exact texts.
    const support::Locality rows[] = {{3, 1, "ARROYO SECO", "4600"},
                                      {8, 2, "PUERTO CLARO", "4600A"},
                                      {10, 1, "VILLA NUEVA", "4610"},
                                      {12, 3, "LAS LOMAS", "X100"},
                                      {150, 4, "CIEN CINCUENTA", "9999"}};
    for (const auto& l : rows)
        QVERIFY(support::insertLocality(d, l));
}

// LOCALIDAD's row of `code` as "province|name|postal code", or "-" when missing.
QString stored(db::Database& d, int code) {
    // The postal code comes back as stored, trailing blanks included, which shows whether the form
    // trimmed its input before writing.
    db::Cursor c(d, "LOCALIDAD", "ILOCALIDAD");
    if (!c.find({code})) return QStringLiteral("-");
    return QStringLiteral("%1|%2|%3").arg(c.int16("LocProv")).arg(c.text("LocDes"), c.text("LocPos"));
}

void changeName(db::Database& d, int code, const QString& name) {
    // Writes straight through SQL, bypassing the form, to stand for another user's change.
    QVERIFY(d.exec("UPDATE LOCALIDAD SET LocDes = ?1 WHERE LocCod = ?2", {name, code}));
}

} // namespace

class TstLocalities : public QObject {
    Q_OBJECT
private slots:
    // The register of agents and taxpayers names localities: the program tells the
    // reference tables so at start.
    void initTestCase() { agents::addLocalityUsers(); }
    void init() {
        // A new folder per test means every test starts from the same five rows, whatever an
        // earlier test wrote or deleted.
        data_ = std::make_unique<support::TempDataFolder>();
        QVERIFY(data_->ok());
        addLocalities(data_->db());
    }
    void cleanup() { data_.reset(); }

    void postalCodeLookup_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code"); // 0: not found, the caller's values kept

        // 4600 is contained in both 4600 and 4600A; the row whose postal code equals the text
        // wins, code 3, even though 8 is higher.
        QTest::newRow("exact match wins over a longer code") << "4600" << 3; // once 8 "4600A"
        QTest::newRow("exact match, blanks around") << " 4600 " << 3;
        // 600 is contained in 4600 (code 3) and 4600A (code 8) and equals neither, so the higher
        // code, 8, is chosen.
        QTest::newRow("contained in two: the highest code") << "600" << 8;
        QTest::newRow("the longer code itself") << "4600A" << 8;
        QTest::newRow("none") << "4601" << 0;
        // % stands for any run and _ for one character: both patterns fit 4600 and 4610 whole, and
        // 10, the higher code, is returned.
        QTest::newRow("any run") << "46%0" << 10;
        QTest::newRow("one character") << "46_0" << 10;
        QTest::newRow("case counts") << "x100" << 0;
        // Empty text fits every postal code, so the highest stored code, 150, is returned.
        QTest::newRow("empty text: the highest code") << "" << 150;
    }
    void postalCodeLookup() {
        QFETCH(QString, text);
        QFETCH(int, code);
        // The -1 and ANTES sentinels show that a miss leaves every output as the caller passed it.
        qint16 c = -1, province = -1, found = -1;
        QString name = "ANTES";
        db::Error error;
        PPOSTALTRAE_MOD::Execute(text, c, name, province, found, error);
        QVERIFY(!error);
        // found is 1 on a hit and 0 on a miss, and a miss is not an error.
        QCOMPARE(found, qint16(code ? 1 : 0));
        if (code) {
            QCOMPARE(c, qint16(code));
            QCOMPARE(name, reference::localityByCode(data_->db(), qint16(code), error)->name);
        } else {
            QCOMPARE(c, qint16(-1));
            QCOMPARE(name, QStringLiteral("ANTES"));
            QCOMPARE(province, qint16(-1));
        }
    }

    void lookupsByCode() {
        QString postal = "ANTES";
        db::Error error;
        // Code 5 is not stored, so the postal argument keeps ANTES.
        PTRAEPOSTAL_MOD::Execute(5, postal, error);
        QCOMPARE(postal, QStringLiteral("ANTES"));
        PTRAEPOSTAL_MOD::Execute(150, postal, error);
        QCOMPARE(postal, QStringLiteral("9999"));
        // A stored empty postal code replaces the caller's text with an empty string, unlike a
        // missing row, which keeps it.
        QVERIFY(support::insertLocality(data_->db(), {4, 1, "SIN CODIGO", ""}));
        PTRAEPOSTAL_MOD::Execute(4, postal, error);
        QCOMPARE(postal, QString());
        QVERIFY(!error);
        // Another user holds the file: the caller learns why, and keeps what it passed.
        support::HeldByAnotherUser held(*data_, support::HeldByAnotherUser::Kind::Committing);
        QVERIFY(held.ok());
        postal = "ANTES";
        // The same call that succeeded above now reports through error and writes nothing to
        // postal.
        PTRAEPOSTAL_MOD::Execute(150, postal, error);
        QCOMPARE(error.number, 3260);
        QCOMPARE(postal, QStringLiteral("ANTES"));
    }

    void postalCodeInUse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("flag");
        // The text is trimmed but must otherwise equal a stored postal code: letter case counts
        // and containment is not enough, unlike the lookup above.
        QTest::newRow("blanks around") << " 4600 " << 1;
        QTest::newRow("other case") << "4600a" << 0;
        QTest::newRow("contained only") << "460" << 0;
        // Empty text is not in use because none of the seeded rows has an empty postal code.
        QTest::newRow("empty, none empty") << "" << 0;
    }
    void postalCodeInUse() {
        QFETCH(QString, text);
        QFETCH(int, flag);
        db::Error error;
        const bool inUse = reference::postalCodeInUse(text, error);
        QVERIFY2(!error, qPrintable(error.text));
        QCOMPARE(inUse ? 1 : 0, flag);
    }

    void nextCode() {
        qint16 code = 0;
        // With 150 the highest stored code, the next free one is 151.
        QVERIFY(support::nextLocalityCode(code));
        QCOMPARE(code, qint16(151)); // codes above 99 taken whole
        QVERIFY(data_->db().exec("DELETE FROM LOCALIDAD"));
        code = 0;
        QVERIFY(support::nextLocalityCode(code));
        // An empty table starts the codes at 1.
        QCOMPARE(code, qint16(1));
        // 32767 is the largest qint16, so no next code exists; the helper returns false and leaves
        // code at 5.
        QVERIFY(support::insertLocality(data_->db(), {32767, 1, "ULTIMA", "1"}));
        code = 5;
        QVERIFY(!support::nextLocalityCode(code));
        QCOMPARE(code, qint16(5));
    }

    // The agent form's postal-code exit: an unchanged postal code keeps the stored
    // locality; a changed one looks it up, exact match first.
    void postalCodeExit() {
        reference::Locality current{8, 2, "PUERTO CLARO", "4600A"};
        reference::Locality l = current;
        db::Error error;
        // Once its blanks are cut, 4600A equals the stored 4600A, so it counts as unchanged and l
        // keeps code 8.
        QVERIFY(reference::localityForPostalCode("4600A ", "4600A", l, error));
        // Empty text is also accepted and leaves l as it was.
        QVERIFY(reference::localityForPostalCode("", "4600A", l, error));
        QCOMPARE(l.code, qint16(8));
        // A changed code is looked up: 4600 matches code 3 exactly, and l takes that row's code,
        // name and postal code.
        QVERIFY(reference::localityForPostalCode("4600", "4600A", l, error));
        QCOMPARE(l.code, qint16(3));
        QCOMPARE(l.name, QStringLiteral("ARROYO SECO"));
        QCOMPARE(l.postalCode, QStringLiteral("4600"));
        l = current;
        // No locality has 4601: the call returns false, l is untouched, and error stays clear
        // because a miss is not a database error.
        QVERIFY(!reference::localityForPostalCode("4601", "4600A", l, error));
        QCOMPARE(l.code, qint16(8));
        QVERIFY(!error);
    }

    void provinces() {
        const auto& list = reference::provinces();
        // Codes run from 1 to 23 in list order, so provinceName(i) is the name at index i - 1; 0
        // and 24 fall outside and give an empty name.
        QCOMPARE(list.size(), 23);
        for (int i = 0; i < list.size(); ++i)
            QCOMPARE(list[i].code, qint16(i + 1));
        QVERIFY(reference::provinceName(0).isEmpty());
        QVERIFY(reference::provinceName(24).isEmpty());
        QCOMPARE(reference::provinceName(23), list.last().name);
        // The home province comes first, under code 1; no name twice.
        QCOMPARE(reference::provinceName(1), QStringLiteral("ZAVEL"));
        QSet<QString> names;
        for (const auto& p : list)
            names.insert(p.name);
        QCOMPARE(names.size(), 23);
    }

    // ---- the locality form ----------------------------------------------------------------

    void newLocality() {
        Msg::Scripted messages;
        LocalityEntry e("INS", 151);
        // In INS mode start() keeps the form open for entry.
        QCOMPARE(e.start(), Next::Stay);
        QVERIFY(e.checkCode().valid);
        // The name is stored upper-cased, accented letters included, the postal code keeps its
        // trailing blank, and the province, never set, is stored as 0.
        e.setName("villa ñandú");
        e.setPostalCode("4650 ");
        QVERIFY(e.checkPostalCode());
        QCOMPARE(e.confirm(), Next::Close);
        QCOMPARE(e.code(), qint16(151));
        QCOMPARE(stored(data_->db(), 151), QStringLiteral("0|VILLA ÑANDÚ|4650 "));
        QVERIFY(messages.shown.isEmpty());
    }

    void newLocalityPostalCode_data() {
        QTest::addColumn<QString>("postal");
        QTest::addColumn<bool>("accepted");
        // The taken check trims, so " 4600 " collides with the stored 4600; letter case counts, so
        // x100 is free beside X100, and empty is free while no row has an empty code.
        QTest::newRow("taken, blanks around") << " 4600 " << false;
        QTest::newRow("other letter case") << "x100" << true;
        QTest::newRow("empty, none empty") << "" << true;
    }
    void newLocalityPostalCode() {
        QFETCH(QString, postal);
        QFETCH(bool, accepted);
        Msg::Scripted messages;
        LocalityEntry e("INS", 151);
        QVERIFY(e.checkCode().valid);
        e.setPostalCode(postal);
        QCOMPARE(e.checkPostalCode(), accepted);
        // The confirm tests it again inside its write.
        QCOMPARE(e.confirm(), accepted ? Next::Close : Next::Stay);
        QCOMPARE(stored(data_->db(), 151) != "-", accepted);
        // A refused postal code is told twice, once by checkPostalCode and once again by confirm.
        if (!accepted) QCOMPARE(messages.texts(), QStringList(2, "Ya existe Código Postal"));
    }

    void emptyPostalCodeTakenOnce() {
        Msg::Scripted messages;
        // A stored postal code of two blanks counts as empty, so a new locality with no postal
        // code collides with it.
        QVERIFY(support::insertLocality(data_->db(), {4, 1, "SIN CODIGO", "  "}));
        LocalityEntry e("INS", 151);
        QVERIFY(e.checkCode().valid);
        QVERIFY(!e.checkPostalCode());
        QCOMPARE(messages.texts(), QStringList{"Ya existe Código Postal"});
    }

    void newLocalityOnAStoredCode() {
        Msg::Scripted messages;
        LocalityEntry e("INS", 10);
        const LocalityEntry::Check c = e.checkCode();
        // The code exists, so the check fails, but the form stays open and shows the stored row.
        QVERIFY(!c.valid && !c.close);
        QCOMPARE(e.screen().name, QStringLiteral("VILLA NUEVA"));
        QCOMPARE(messages.texts(), QStringList{"Ya existe el registro"});
    }

    // The code is tested again in the write: another user's row under the offered code is
    // never touched, the new locality is refused with "Ya existe el registro" and nothing is
    // written.
    void codeTakenMeanwhile() {
        Msg::Scripted messages;
        LocalityEntry e("INS", 151);
        QVERIFY(e.checkCode().valid);
        e.setName("NUEVA");
        e.setPostalCode("5000");
        auto other = data_->openSecondConnection();
        // The other connection takes 151 after the code check passed and before confirm runs.
        QVERIFY(support::insertLocality(*other, {151, 2, "DE OTRO", "5001"}));
        QCOMPARE(e.confirm(), Next::Stay);
        QCOMPARE(e.code(), qint16(151));
        QCOMPARE(stored(data_->db(), 151), QStringLiteral("2|DE OTRO|5001"));
        // Six rows are the five seeded plus the other user's, so confirm added nothing.
        QCOMPARE(support::rowCount(data_->db(), "LOCALIDAD"), 6);
        QCOMPARE(messages.texts(), QStringList{"Ya existe el registro"});
        QVERIFY(!data_->db().inTransaction());
    }

    // A code that is none (0) takes the next free one; when none is left, the user is told.
    void noCodeLeft() {
        Msg::Scripted messages;
        // Code 0 passes the check; the free code is chosen only at confirm, which here runs after
        // the other connection has taken 32767.
        LocalityEntry e("INS", 0);
        QVERIFY(e.checkCode().valid);
        e.setPostalCode("5000");
        QVERIFY(support::insertLocality(*data_->openSecondConnection(), {32767, 1, "ULTIMA", "5001"}));
        QCOMPARE(e.confirm(), Next::Stay);
        QCOMPARE(messages.texts(), QStringList{PLOCALTRAE_MOD::noCodeLeftMessage()});
        // Still the five seeded rows plus 32767, so nothing was written.
        QCOMPARE(support::rowCount(data_->db(), "LOCALIDAD"), 6);
        QVERIFY(!data_->db().inTransaction());
    }

    void failedInsertLeavesNoTransaction() {
        // The trigger aborts every insert into LOCALIDAD, standing for a write that fails inside
        // the database.
        QVERIFY(data_->db().exec("CREATE TRIGGER refuse BEFORE INSERT ON LOCALIDAD "
                                 "BEGIN SELECT RAISE(ABORT, 'no se puede agregar'); END"));
        Msg::Scripted messages;
        LocalityEntry e("INS", 151);
        QVERIFY(e.checkCode().valid);
        e.setPostalCode("5000");
        QCOMPARE(e.confirm(), Next::Stay);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown[0].text.startsWith("Error No. "));
        // The failed write ends its transaction, and the second confirm below succeeds once the
        // trigger is gone.
        QVERIFY(!data_->db().inTransaction());
        QVERIFY(data_->db().exec("DROP TRIGGER refuse"));
        QCOMPARE(e.confirm(), Next::Close);
        // The name, never set, is stored empty and the province as 0.
        QCOMPARE(stored(data_->db(), 151), QStringLiteral("0||5000"));
    }

    void modifyLocality_data() {
        QTest::addColumn<QString>("postal");
        QTest::addColumn<bool>("accepted");
        // The locality's own postal code with blanks added does not collide with itself, and it is
        // stored with those blanks.
        QTest::newRow("postal code untouched") << "9999  " << true;
        // 4600 belongs to code 3, so the change is refused and the row keeps every old value, name
        // and province included.
        QTest::newRow("postal code of another locality") << "4600" << false;
        QTest::newRow("postal code no one has") << "9000" << true;
    }
    void modifyLocality() {
        QFETCH(QString, postal);
        QFETCH(bool, accepted);
        Msg::Scripted messages;
        LocalityEntry e("UPD", 150);
        QVERIFY(e.checkCode().valid);
        QCOMPARE(e.screen().name, QStringLiteral("CIEN CINCUENTA"));
        // Stored upper-cased, as in INS mode.
        e.setName("Ciento Cincuenta");
        e.setProvince(7);
        e.setPostalCode(postal);
        QCOMPARE(e.checkPostalCode(), accepted);
        QCOMPARE(e.confirm(), accepted ? Next::Close : Next::Stay);
        QCOMPARE(stored(data_->db(), 150), accepted ? QStringLiteral("7|CIENTO CINCUENTA|") + postal
                                                    : QStringLiteral("4|CIEN CINCUENTA|9999"));
    }

    // A postal code repeated before the form existed does not block other changes.
    void unchangedDuplicatePostalCodeIsKept() {
        // Code 20 repeats code 3's postal code 4600; since the form never changes it, the check
        // passes and the name change is saved with no message.
        QVERIFY(support::insertLocality(data_->db(), {20, 1, "DUPLICADA", "4600"}));
        Msg::Scripted messages;
        LocalityEntry e("UPD", 20);
        QVERIFY(e.checkCode().valid);
        e.setName("OTRO NOMBRE");
        QVERIFY(e.checkPostalCode());
        QCOMPARE(e.confirm(), Next::Close);
        QVERIFY(messages.shown.isEmpty());
    }

    void modifyMissingCode() {
        Msg::Scripted messages;
        LocalityEntry e("UPD", 5);
        const LocalityEntry::Check c = e.checkCode();
        // In UPD mode a missing code both fails and closes the form, unlike INS on a stored code.
        QVERIFY(!c.valid);
        QVERIFY(c.close);
        QCOMPARE(messages.texts(), QStringList{"No se encontro el registro"});
    }

    void changedByAnotherUser() {
        Msg::Scripted messages;
        LocalityEntry e("UPD", 10);
        QVERIFY(e.checkCode().valid);
        e.setName("MIA");
        changeName(*data_->openSecondConnection(), 10, "DE OTRO");
        // The row changed after checkCode read it, so confirm does not overwrite it.
        QCOMPARE(e.confirm(), Next::Stay);
        QCOMPARE(messages.texts(), QStringList{"LOCALIDAD fue modificada."});
        // codeCheckPending stays true until checkCode runs again, and meanwhile the stored row
        // keeps the other user's name.
        QVERIFY(e.codeCheckPending());
        QCOMPARE(stored(data_->db(), 10), QStringLiteral("1|DE OTRO|4610"));
        // The code check shows the row as stored now; the next confirm writes.
        QVERIFY(e.checkCode().valid);
        QCOMPARE(e.screen().name, QStringLiteral("DE OTRO"));
        e.setName("MIA");
        QCOMPARE(e.confirm(), Next::Close);
        QCOMPARE(stored(data_->db(), 10), QStringLiteral("1|MIA|4610"));
    }

    void heldByAnotherUser() {
        Msg::Scripted messages;
        LocalityEntry e("UPD", 10);
        QVERIFY(e.checkCode().valid);
        e.setName("MIA");
        auto other = data_->openSecondConnection();
        {
            // An open transaction on the second connection holds the data, and confirm stays open
            // while it lasts.
            db::Transaction held(*other);
            QVERIFY(held.ok());
            QCOMPARE(e.confirm(), Next::Stay);
        }
        QCOMPARE(messages.texts(), QStringList{"Registro reservado por otro"});
        QCOMPARE(messages.shown[0].style, int(Msg::OkOnly | Msg::Exclamation));
        // Once held is destroyed at the end of the block, the same confirm goes through.
        QCOMPARE(e.confirm(), Next::Close);
    }

    void failedUpdateIsTold() {
        // An update trigger that aborts stands for a write failing inside the database, as opposed
        // to a conflict with another user.
        QVERIFY(data_->db().exec("CREATE TRIGGER refuse BEFORE UPDATE ON LOCALIDAD "
                                 "BEGIN SELECT RAISE(ABORT, 'no se puede cambiar'); END"));
        Msg::Scripted messages;
        LocalityEntry e("UPD", 10);
        QVERIFY(e.checkCode().valid);
        e.setName("MIA");
        QCOMPARE(e.confirm(), Next::Stay);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown[0].text.startsWith("Error No. "));
        QCOMPARE(stored(data_->db(), 10), QStringLiteral("1|VILLA NUEVA|4610"));
        QVERIFY(!data_->db().inTransaction());
    }

    void deleteLocality_data() {
        QTest::addColumn<bool>("taxpayer");
        QTest::addColumn<bool>("agent");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("deleted");
        // The question ends with a blank, and only an unused locality reaches it.
        const QString question = "¿Realmente desea eliminar estos datos? ";
        // Users are asked in registration order and the first one that names the locality stops
        // the delete, so the taxpayer row hides the agent row.
        QTest::newRow("used by a taxpayer and an agent")
            << true << true << 0 << QStringList{"Eliminación inválida, hay información en \"Padron\"."}
            << false;
        QTest::newRow("used by an agent")
            << false << true << 0 << QStringList{"Eliminación inválida, hay información en \"Maestro\"."}
            << false;
        QTest::newRow("unused, answered No")
            << false << false << int(Msg::No) << QStringList{question} << false;
        QTest::newRow("unused, answered Yes")
            << false << false << int(Msg::Yes) << QStringList{question} << true;
    }
    void deleteLocality() {
        QFETCH(bool, taxpayer);
        QFETCH(bool, agent);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, deleted);
        if (taxpayer) {
            support::Taxpayer t;
            t.padronLocCod = 10;
            QVERIFY(support::insertTaxpayer(data_->db(), t));
        }
        if (agent) {
            support::Agent a;
            a.locCod = 10;
            QVERIFY(support::insertAgent(data_->db(), a));
        }
        Msg::Scripted shown;
        // An answer of 0 sets no scripted answer; those rows never reach the question.
        if (answer) shown.answer(answer);
        LocalityEntry e("DLT", 10);
        // In all four rows DLT closes after start(), whether it deleted, was refused or was
        // answered No.
        QCOMPARE(e.start(), Next::Close);
        QCOMPARE(shown.texts(), messages);
        if (!taxpayer && !agent) QCOMPARE(shown.shown[0].style, int(Msg::YesNo | Msg::Question)); // Yes first
        QCOMPARE(stored(data_->db(), 10) == "-", deleted);
    }

    // The tables are asked in the order they were added; added again, each keeps its place.
    void localityUsersOnce() {
        // Registered a second time, after initTestCase, yet the list still holds each table once.
        agents::addLocalityUsers();
        QStringList tables;
        for (const reference::LocalityUser& u : reference::localityUsers())
            tables << u.table;
        QCOMPARE(tables, QStringList({"Padron", "Maestro"}));
    }

    void displayAndDeleteOfAMissingCode() {
        Msg::Scripted messages;
        LocalityEntry shown("DSP", 150);
        // DSP shows a stored row and stays open; on a missing code both DSP and DLT close after
        // one message each.
        QCOMPARE(shown.start(), Next::Stay);
        QCOMPARE(shown.screen().postalCode, QStringLiteral("9999"));
        QCOMPARE(LocalityEntry("DSP", 5).start(), Next::Close);
        QCOMPARE(LocalityEntry("DLT", 5).start(), Next::Close);
        QCOMPARE(messages.texts(), QStringList(2, "No se encontro el registro"));
        // Five rows remain, so the delete of a missing code removed nothing.
        QCOMPARE(support::rowCount(data_->db(), "LOCALIDAD"), 5);
    }

private:
    // Replaced by init() and released by cleanup() around each test.
    std::unique_ptr<support::TempDataFolder> data_;
};

QTEST_GUILESS_MAIN(TstLocalities)
#include "tst_localities.moc"
