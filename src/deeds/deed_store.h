#pragma once
// The deed register (PERCABE): its header row, its reads and writes, and the statements
// shared by the deed procedures. Other parts of the program reach the register through
// here and pass a DeedKey; none names a column of it.

#include "core/cuit.h"
#include "core/money.h"
#include "core/qzdate.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/layout_columns.h"
#include "data/row_columns.h"
#include "deeds/certificate_store.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"

#include <QString>
#include <functional>
#include <optional>

namespace deed_store {

// The application database the procedures work on.
db::Database& database();

// The register's column names, for the lists that show its rows and the statements of
// other parts that read it beside their own tables. The deed key's are the layout's,
// which every table of a deed's rows carries too.
namespace field = db::deed_fields;

// The condition that a row of PERCABE, PERDETA, CONSTANCIA, PERPADRON or
// PERPADRON1 carries the deed key bound as ?1..?6 (DeedKey::values()). Text
// columns compare without trailing blanks (their RTRIM collation).
extern const QString kKeyCondition;
// The same condition on the rows named `alias` ("d.MaeAgente = ?1 AND d.PCabEsPro = ?2 ...").
QString keyCondition(const QString& alias);
// The condition that the rows named `a` and `b` carry the same deed key
// ("b.MaeAgente = a.MaeAgente AND ...").
QString keyJoin(const QString& a, const QString& b);
// The condition that the headers named `alias` are entered in the declaration bound as
// ?1..?4 (agent, year, month, sequence: DeedsDeclaration::values()).
QString declarationCondition(const QString& alias);
// The key's columns of the rows named `alias` in IPERCABE order, for an ORDER BY
// ("c.PCabEsPro, c.PCabEsNro, c.PCabEsAno, c.PCabEsBis, c.PCabEsSec").
QString keyOrder(const QString& alias);

// A deed header as stored.
struct DeedHeaderRow {
    DeedKey key;
    qint16 declarationYear = 0;   // DecAno
    qint16 declarationMonth = 0;  // DecMes
    qint16 declarationSeq = 0;    // DecSec
    QzDate date;                  // PCabFecha
    qint16 dateMonth = 0;         // PCabMes
    qint16 dateYear = 0;          // PCabAno
    Money total;                  // PCabTotalSel
    qint16 lineCount = 0;         // PCabCantOper
    QString annulled;             // PCabAnula: "S" when annulled
    QzDate storedOn;              // PCabFecGraba
    qint16 printed = 0;           // PCabImpreso: 1 once the certificate was printed
    qint32 voucher = 0;           // PCabBoleta: the advance-payment voucher, 0 for none
    QzDate voucherPaidOn;         // PCabBolFPago
    qint32 settlementNumber = 0;  // PCabBolNLiq
    qint16 settlementYear = 0;    // PCabBolALiq
    qint32 certificateNumber = 0; // PCabNroCons
    qint16 certificateYear = 0;   // PCabAnoCons: 0 while the deed has no certificate
    qint16 taxpayer = 0;          // PCabPadNro
    Cuit cuit;                    // PCabPadCuit
    QString name;                 // PCabPadNom

    bool isAnnulled() const { return withoutTrailingBlanks(annulled) == QLatin1String("S"); }
};

// The columns of a header row after its key, read from and written to PERCABE.
const RowColumns<DeedHeaderRow>& headerColumns();

// The declaration a deed is entered in, as its header carries it.
struct DeedsDeclaration {
    QString agent;       // MaeAgente
    qint16 year = 0;     // DecAno
    qint16 month = 0;    // DecMes
    qint16 sequence = 0; // DecSec

    QVariantList values() const { return {agent, year, month, sequence}; }
};

// A deed of a declaration as the declaration's figures read it: a view on the row being
// read, valid while it is handed to the caller; each value is read when asked for.
class DeclarationDeed {
public:
    DeclarationDeed(const db::Statement& row, const QString& agent) : row_(row), agent_(agent) {}

    DeedKey key() const;
    qint32 number() const;            // PCabEsNro
    QString protocol() const;         // PCabEsPro
    QzDate date() const;              // PCabFecha
    qint16 dateYear() const;          // PCabAno
    Money total() const;              // PCabTotalSel
    QString annulledMark() const;     // PCabAnula without trailing blanks: "S" when annulled
    bool isAnnulled() const;          // PCabAnula "S"
    qint32 voucher() const;           // PCabBoleta: the advance-payment voucher, 0 for none
    QzDate voucherPaidOn() const;     // PCabBolFPago
    qint32 settlementNumber() const;  // PCabBolNLiq
    qint16 settlementYear() const;    // PCabBolALiq
    qint32 certificateNumber() const; // PCabNroCons
    bool certificateAnnulled() const; // ConstaAnu 1 on the certificate the header carries

private:
    const db::Statement& row_;
    const QString& agent_;
};

// A cursor on PERCABE by IPERCABE.
class HeaderCursor : public db::Cursor {
public:
    explicit HeaderCursor(db::Database& d);
};

// The header of the deed `key`; nothing when there is none or, with `error` set, when it
// cannot be read.
std::optional<DeedHeaderRow> readHeader(db::Database& d, const DeedKey& key, db::Error& error);
// The header row the cursor stands on.
DeedHeaderRow headerAt(const db::Cursor& header);

// Hands each deed of the declaration to `visit` in key order (IPERCABE: protocol, number,
// year, bis, sequence); false, with `error` set, when they cannot be read.
using DeedVisit = std::function<void(const DeclarationDeed&)>;
bool forEachDeedOf(db::Database& d, const DeedsDeclaration& declaration, const DeedVisit& visit,
                   db::Error& error);
// The number of deeds of the declaration, annulled ones included; nothing, with `error`
// set, when PERCABE cannot be read.
std::optional<int> countDeeds(db::Database& d, const DeedsDeclaration& declaration, db::Error& error);
// The header rows of sequence `sequence` that carry certificate `number` of `year` of the
// agent, in key order; empty when none, or with `error` set when they cannot be read.
QList<DeedHeaderRow> headersOfCertificate(db::Database& d, const QString& agent, qint16 year, qint32 number,
                                          qint16 sequence, db::Error& error);
// Copies the deeds of `from` with their operation lines into the declaration sequence
// `sequence` of the same period: headers and lines keep every value but the sequence
// (the lines of each header are those under its own key, whatever its sequence); a row
// already there is kept as it is. Runs in the caller's transaction; the error of a
// failed write.
db::Error copyToSequence(db::Database& d, const DeedsDeclaration& from, qint16 sequence);

// Writes the deed key on the pending row of a table that carries it (PERCABE, PERDETA,
// CONSTANCIA and the parcel tables).
void setKey(db::Cursor& row, const DeedKey& key);

// Marks the deed's collection certificate as printed (PCabImpreso 1) on the header of this
// sequence alone: the deed's rows in other sequences keep their own mark. A deed that does
// not exist is left alone. Runs in the caller's transaction; the error of a failed read or
// write.
db::Error markCertificatePrinted(db::Database& d, const DeedKey& key);

// A collection certificate as a deed header carries it.
using CertificateMark = certificate_store::CertificateMark;
// The certificates on the deed's header rows of every sequence (the key's sequence is not
// looked at), lowest sequence first, rows without one left out; nothing, with `error` set,
// when they cannot be read.
std::optional<QList<CertificateMark>> certificatesOf(db::Database& d, const DeedKey& key, db::Error& error);
// Stamps the header of `key` with a new certificate. Its printed mark stays as it was: a deed
// whose earlier certificate was printed and then annulled prints the new one as a reprint.
// 3021 when the header does not exist; the error of a failed read or write. Runs in the
// caller's transaction.
db::Error stampCertificate(db::Database& d, const DeedKey& key, const CertificateMark& certificate);

// The agent's highest advance-payment voucher number (the first row of IPERCABUSU2 for
// the agent), 0 when it has none; nothing, with `error` set, when it cannot be read.
std::optional<qint32> highestVoucher(db::Database& d, const QString& agent, db::Error& error);
// Sets the voucher number on the header row being written.
void setVoucher(db::Cursor& header, qint32 number);
// Sets the payment of the voucher (date, settlement year and number) on the header row
// being written.
void setVoucherPayment(db::Cursor& header, const QzDate& paidOn, qint16 settlementYear,
                       qint32 settlementNumber);

// Runs `step` in one write transaction (db::runWriteStep), with the count of the deed's lines and a
// header cursor that stands on the deed's header when it exists (`found`), so a
// line stored meanwhile by another user is either counted or waits. A count or header that
// cannot be read fails the step before `step` runs.
using HeaderStep = std::function<DeedWriteState(HeaderCursor& header, bool found, int lineCount)>;
DeedWriteState runHeaderStep(const DeedKey& key, const HeaderStep& step);
// The same inside a write step already running on `d` (one step of several writes).
DeedWriteState headerStep(db::Database& d, const DeedKey& key, const HeaderStep& step);

// Runs `sql` with the deed key as ?1..?6 and `extra` from ?7 on; sets `error`
// and returns false on failure.
bool execForKey(db::Database& d, const QString& sql, const DeedKey& key, db::Error& error,
                const QVariantList& extra = {});

// The highest stored deed number of an agent, protocol and deed year (the first
// row of IPERCABUSU1 for them); nothing when there is none or, with `error`
// set, when it cannot be read.
std::optional<qint32> highestNumber(db::Database& d, const QString& agent, qint16 year,
                                    const QString& protocol, db::Error& error);

// The next deed number of the agent, protocol and year; nothing, with `error`
// set, when the tables cannot be read.
std::optional<qint32> nextNumber(db::Database& d, const QString& agent, qint16 year, const QString& protocol,
                                 db::Error& error);

// Starts a new header row on `header` with the key and the declaration.
void addHeader(db::Cursor& header, const DeedKey& key, qint16 decYear, qint16 decMonth, qint16 decSeq);

// Sets the deed date with its month and year, the line count and today as the
// store date on the row being written.
void setDeedDate(db::Cursor& header, const QzDate& date, int lineCount);

// The taxpayer a deed names, as its header carries it.
struct DeedTaxpayer {
    qint16 number = 0; // PCabPadNro, 0 for none
    Cuit cuit;         // PCabPadCuit
    QString name;      // PCabPadNom
};
// Sets the taxpayer and the total of the deed on the header row being written.
void setTaxpayerAndTotal(db::Cursor& header, const DeedTaxpayer& taxpayer, const Money& total);
// Sets the line count and the total of the deed on the header row being written.
void setLinesAndTotal(db::Cursor& header, int lineCount, const Money& total);
// Marks the header row being written as annulled (PCabAnula "S").
void setAnnulled(db::Cursor& header);
// Sets the annulment mark of the deed's header ("S", or empty when it is active again);
// the error of a failed write. Runs in the caller's transaction.
db::Error setAnnulmentMark(db::Database& d, const DeedKey& key, const QString& mark);

// The highest bis number of one deed number of the agent, protocol and year, 0 when
// none; nothing, with `error` set, when it cannot be read.
std::optional<qint16> highestBis(db::Database& d, const QString& agent, qint16 year, const QString& protocol,
                                 qint32 number, db::Error& error);

// The statement of the agent's deeds of a period, every declaration sequence, in IPERCABE
// order, read by IPERCABE1 (agent, year, month, ...): ?1..?3 the agent, the declaration's
// year and month; its columns are the key's and the declaration's, by their names.
QString deedsOfPeriodQuery();

} // namespace deed_store
