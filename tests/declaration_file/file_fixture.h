/*
 * Fills a test database with one fixed declaration and its deeds and parcels, meant to match a
 * hand-written golden file, and reads files back as bytes for comparison. The Setter builders
 * (money, whole, text, date) each return a lambda that writes one named field into a cursor's
 * current row; the support insert functions and addParcel apply them after the key fields are set.
 * addGoldenDeclaration calls addAgentAndTaxpayer first, then stores both declarations, the deeds
 * out of their order, and finally the parcel blocks. Every deed key shares the agent kAgent and
 * the year 2023.
 */
#pragma once
// Declarations for the declaration file's tests: the small declaration whose file is
// kept, written by hand, beside the tests (golden/S-0001_2023051.dat), and compact
// builders of deeds with operation lines and parcel blocks.

#include "data/cursor.h"
#include "deeds/deed_fixture.h"
#include "parcels/parcel_fixture.h"
#include "support/reference_rows.h"
#include "support/test_database.h"

#include <QFile>
#include <QtTest>

namespace file_fixture {

using deed_fixture::kAgent;

// The order of arguments is the one DeedKey::inTableOrder expects. The default sequence of 1 is
// that of the rectifying declaration, so only keys built with sequence 0 belong to the first
// declaration.
inline DeedKey deed(const QString& protocol, qint32 number, qint16 bis = 0, qint16 sequence = 1) {
    return DeedKey::inTableOrder(kAgent, protocol, number, 2023, bis, sequence);
}

// Each builder only records the field and value; the Latin-1 name is converted and written when
// the setter runs on a cursor, and nothing reaches the table until the row is inserted or updated.
inline support::Setter money(const char* field, qint64 raw) {
    return [=](db::Cursor& c) { c.set(QString::fromLatin1(field), Money::fromRaw(raw)); };
}
inline support::Setter whole(const char* field, int value) {
    return [=](db::Cursor& c) { c.set(QString::fromLatin1(field), value); };
}
inline support::Setter text(const char* field, const QString& value) {
    return [=](db::Cursor& c) { c.set(QString::fromLatin1(field), value); };
}
inline support::Setter date(const char* field, int y, int m, int d) {
    return [=](db::Cursor& c) { c.set(QString::fromLatin1(field), QzDate::fromYmd(y, m, d)); };
}

// A deed header of the declaration 2023/05 with sequence `decSec`.
inline support::DeedHeader header(const DeedKey& k, int decSec = 1) {
    // withKey fills the key fields; decSec is set afterwards so the header points at the chosen
    // declaration.
    support::DeedHeader h = deed_fixture::withKey<support::DeedHeader>(k);
    h.decSec = decSec;
    return h;
}

inline support::DeedLine line(const DeedKey& k, int number, int code) {
    // pdetNro is the line's number within the deed and pdetOperaNro its operation code; the deed's
    // lines may be stored in any order of these numbers.
    support::DeedLine l = deed_fixture::withKey<support::DeedLine>(k);
    l.pdetNro = number;
    l.pdetOperaNro = code;
    return l;
}

// Setters run in list order, so a later setter for the same field wins.
inline void apply(db::Cursor& c, std::initializer_list<support::Setter> setters) {
    for (const support::Setter& s : setters)
        s(c);
}

inline void addBlock(db::Database& d, const DeedKey& k, int block, int code, qint64 totalRaw) {
    parcel_fixture::addBlock(d, k, block, code, Money::fromRaw(totalRaw));
}

// A parcel line with every value of the file given by the setters.
inline void addParcel(db::Database& d, const DeedKey& k, int block, int line,
                      std::initializer_list<support::Setter> setters) {
    // The key, block and line are set before the setters, so a setter may still override PPadNro
    // or PPadLin. A failed update is reported with the cursor's error text, and QVERIFY2 returns
    // only from this helper, not from the calling test.
    db::Cursor l(d, "PERPADRON1", "IPERPADRON11");
    l.addNew();
    deed_fixture::setKey(l, k);
    l.set("PPadNro", block);
    l.set("PPadLin", line);
    apply(l, setters);
    QVERIFY2(l.update(), qPrintable(l.errorText()));
}

// The agent S-0001, its locality and the taxpayer 7 with its locality.
inline void addAgentAndTaxpayer(db::Database& d) {
    support::Agent a;
    a.maeNombre = QStringLiteral("ESCRIBANA PÉREZ");
    a.extra = {whole("MaeNroReg", 45),
               date("MaeFecIni", 2001, 3, 5),
               text("MaeLet", "A"),
               whole("MaeRec", 1),
               whole("MaeReg", 4321),
               text("MaeCalle", "SAN MARTIN"),
               whole("MaePuerta", 1234),
               text("MaeDpto", "B"),
               text("MaePiso", "3"),
               text("MaeTel", "0341-4000000"),
               text("MaeMail", "escribania@example.com")};
    QVERIFY(support::insertAgent(d, a));
    QVERIFY(support::insertLocality(d, {1, 1, QStringLiteral("ROSARIO"), QStringLiteral("2000")}));

    support::Taxpayer t;
    // Number 7 is the taxpayer that deed A-12 points to; deed B points to 99, which is never
    // inserted.
    t.padronNro = 7;
    t.padronNomCont = QStringLiteral("GÓMEZ, ANA MARÍA");
    t.padronTipo = 2;
    t.padronCuitCont = Cuit(27111222333LL);
    t.extra = {text("PadronCalleCont", "CORDOBA"), whole("PadronPuertaCont", 950),
               text("PadronPisoCont", "1"), text("PadronDptoCont", "A")};
    QVERIFY(support::insertTaxpayer(d, t));
}

// The declaration S-0001 2023/05-1 (a rectifying one) of the golden file:
//   A-12-2023-0  taxpayer 7; line 2 (9999) stored before line 1 (100); blocks 1 and 3
//                of code 100 (block 3 with a stray line 0), block 2 of code 150, which
//                no line carries;
//   A-12-2023-1  annulled, no taxpayer, one annulled line;
//   B-1234567-2023-0  a number too long for its field, a taxpayer not in PADRON, a paid
//                voucher, a taxable base too large for its field;
// and, to be left out, a deed of the sequence 0 declaration and another agent's parcels.
inline void addGoldenDeclaration(db::Database& d) {
    // The agent and taxpayer go in first so that the deeds stored next can refer to them.
    addAgentAndTaxpayer(d);

    support::Declaration first; // sequence 0: its deeds are not in the file
    QVERIFY(support::insertDeclaration(d, first));
    // Header and line both use sequence 0 and declaration sequence 0, so they belong only to the
    // first declaration.
    QVERIFY(support::insertDeedHeader(d, header(deed("A", 12, 0, 0), 0)));
    QVERIFY(support::insertDeedLine(d, line(deed("A", 12, 0, 0), 1, 100)));

    support::Declaration rectifying;
    rectifying.decSec = 1;
    // The counts and ranges match the deeds below: three deeds, one annulled, first and last
    // numbers 12 and 1234567, and certificates 101 and 102 on the two A-12 headers. At ten
    // thousand raw units per unit, A-12's selling total 1200 + 34.5 = 1234.5 plus B's 500 gives
    // the 1734.5 received; minus the 500 advance, 1234.5 remains to deposit.
    rectifying.extra = {whole("DecCantEsc", 3),
                        whole("DecCantEscAnu", 1),
                        whole("DecEscNroP", 12),
                        whole("DecEscNroU", 1234567),
                        whole("DecConsEmitidas", 2),
                        whole("DecNroConsP", 101),
                        whole("DecNroConsU", 102),
                        whole("DecCantPagosAdelan", 1),
                        money("DecPagosAdelan", 5000000),
                        money("DecTotalPercibido", 17345000),
                        money("DecMontoDepositar", 12345000)};
    QVERIFY(support::insertDeclaration(d, rectifying));

    // Deeds stored out of their order.
    const DeedKey large = deed("B", 1234567);
    // The deed is stored first although its protocol B sorts after A.
    support::DeedHeader c = header(large);
    c.pcabFecha = QzDate::fromYmd(2023, 5, 15);
    c.pcabTotalSel = Money::fromInt(500);
    c.pcabCantOper = 1;
    c.pcabPadNro = 99;
    c.extra = {date("PCabFecGraba", 2023, 5, 16), whole("PCabBoleta", 7), date("PCabBolFPago", 2023, 5, 20),
               whole("PCabBolNLiq", 345), whole("PCabBolALiq", 2023)};
    QVERIFY(support::insertDeedHeader(d, c));
    support::DeedLine cl = line(large, 1, 200);
    cl.pdetOperaDesc = QStringLiteral("DONACION");
    cl.pdetTipo = 2;
    // A default Money gives this line a zero rate.
    cl.pdetAlic = Money();
    cl.pdetFecInst = QzDate::fromYmd(2023, 5, 15);
    cl.pdetFecVen = QzDate::fromYmd(2023, 5, 30);
    cl.pdetBImp = Money::fromRaw(1234567898700LL); // 123456789.87
    cl.pdetImpCalc = Money::fromInt(500);
    cl.pdetImpSel = Money::fromInt(500);
    cl.extra = {text("PDetProvin", "S"),
                whole("PDetTipExe", 1),
                whole("PDetResNro", 15),
                whole("PDetResAno", 2022),
                money("PDetPorExe", 1000000),
                text("PDetObs", "  CON BLANCOS  "),
                money("PDetExCuil", 209998887760000LL)};
    QVERIFY(support::insertDeedLine(d, cl));

    const DeedKey annulled = deed("A", 12, 1);
    support::DeedHeader b = header(annulled);
    b.pcabFecha = QzDate::fromYmd(2023, 5, 12);
    b.pcabCantOper = 1;
    // The header and its single line are both marked annulled, and the line's selling amount is
    // zero, so it adds nothing to the totals.
    b.pcabAnula = QStringLiteral("S");
    b.extra = {date("PCabFecGraba", 2023, 5, 12), whole("PCabNroCons", 102), whole("PCabAnoCons", 2023)};
    QVERIFY(support::insertDeedHeader(d, b));
    support::DeedLine bl = line(annulled, 1, 100);
    bl.pdetOperaDesc = QStringLiteral("COMPRAVENTA");
    bl.pdetAlic = Money::fromRaw(12000);
    bl.pdetFecInst = QzDate::fromYmd(2023, 5, 12);
    bl.pdetFecVen = QzDate::fromYmd(2023, 5, 29);
    bl.pdetBImp = Money::fromInt(5000);
    bl.pdetImpCalc = Money::fromInt(60);
    bl.pdetImpSel = Money();
    bl.pdetAnula = 1;
    bl.pdetPercibe = QStringLiteral("N");
    bl.extra = {text("PDetProvin", "S"), whole("PDetNoPerc", 1), text("PDetObs", "ANULADA")};
    QVERIFY(support::insertDeedLine(d, bl));

    const DeedKey a = deed("A", 12);
    support::DeedHeader ah = header(a);
    ah.pcabTotalSel = Money::fromRaw(12345000);
    ah.pcabCantOper = 2;
    ah.pcabPadNro = 7;
    ah.extra = {date("PCabFecGraba", 2023, 5, 11), whole("PCabImpreso", 1), whole("PCabNroCons", 101),
                whole("PCabAnoCons", 2023)};
    QVERIFY(support::insertDeedHeader(d, ah));
    support::DeedLine free = line(a, 2, 9999);
    free.pdetOperaDesc = QStringLiteral("OPERACION LIBRE");
    free.pdetTipo = 9;
    free.pdetAlic = Money::fromRaw(5000);
    free.pdetFecVen = QzDate();
    free.pdetBImp = Money::fromInt(1000);
    free.pdetImpCalc = Money::fromInt(5);
    free.pdetImpSel = Money::fromRaw(345000);
    free.extra = {text("PDetOperaCalc", " BASE X 1% "), whole("PDetSujeto", 1), whole("PDetCantAno", 2),
                  whole("PDetMasDe", 1)};
    QVERIFY(support::insertDeedLine(d, free));
    support::DeedLine sale = line(a, 1, 100);
    sale.pdetOperaDesc = QStringLiteral("  COMPRAVENTA  ");
    sale.pdetAlic = Money::fromRaw(12000);
    sale.pdetImpCalc = Money::fromInt(1200);
    sale.pdetImpSel = Money::fromInt(1200);
    sale.extra = {text("PDetProvin", "S"), money("PDetValFis", 800000000)};
    QVERIFY(support::insertDeedLine(d, sale));

    // The block total of 1500000000 raw equals the two parcel amounts 900000000 + 600000000.
    addBlock(d, a, 1, 100, 1500000000);
    addParcel(d, a, 1, 1,
              {whole("PPadCert", 5551), date("PPadFecReg", 2023, 4, 3), text("PPadPadLet", "A"),
               whole("PPadPadReg", 1), whole("PPadPadPad", 123456), text("PPadTInmue", "U"),
               money("PPadVIR", 400000000), money("PPadValFis", 200000000), money("PPadPrecCon", 900000000),
               money("PPadParteInd", 1000000), money("PPadImporte", 900000000)});
    addParcel(d, a, 1, 2,
              {whole("PPadCert", 5552), text("PPadPadLet", "A"), whole("PPadPadReg", 2),
               whole("PPadPadPad", 654321), whole("PPadPadPH", 1234), text("PPadTInmue", "R"),
               money("PPadVIR", 1250), money("PPadValFis", 100000000), money("PPadParteInd", 505000),
               money("PPadImporte", 600000000)});
    // Block 2 has code 150, which neither line of deed A-12 carries.
    addBlock(d, a, 2, 150, 0);
    addParcel(d, a, 2, 1, {whole("PPadCert", 9)});
    addBlock(d, a, 3, 100, 0);
    addParcel(d, a, 3, 0, {whole("PPadCert", 77)});
    addParcel(d, a, 3, 1, {money("PPadVIR", -12300)});

    // Another agent's deed with the same number, and its parcels.
    DeedKey other = a;
    // Only the agent differs from deed A-12; this deed gets parcels but no header or lines, and
    // its parcels must stay out of the file.
    other.agent = QStringLiteral("S-0002");
    addBlock(d, other, 1, 100, 0);
    addParcel(d, other, 1, 1, {whole("PPadCert", 1)});
}

// The bytes of a file (empty when it cannot be read).
inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // A missing file and an empty file both give an empty array, so callers cannot tell them
    // apart.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace file_fixture
