#pragma once
// Test fixtures over the database layer.
//
//   support::TempDataFolder data;          // fresh QZ_DATA.MDB, installed as appDb()
//   support::insertAgent(data.db(), {});   // agent "S-0001" with sensible values
//   support::DeedHeader h;  h.pcabEsNro = 7;  support::insertDeedHeader(data.db(), h);
//
// Every builder writes through a table cursor, so the rows look exactly like the
// program's own; `extra` sets further fields: h.extra.push_back([](db::Cursor& c) {
// c.set("PCabBoleta", 3); });
//
// A second user holds the data for writing with a transaction of the data layer on a
// second connection: auto other = data.openSecondConnection(); db::Transaction held(*other);

#include "core/messages.h"
#include "core/money.h"
#include "core/qzdate.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/transaction.h"
#include "data/version.h"

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace support {

// A temporary data folder holding a new application database. It is removed, and the
// application database uninstalled, when the object goes away.
class TempDataFolder {
public:
    explicit TempDataFolder(bool installAsAppDb = true);
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    bool ok() const { return db_ != nullptr; }
    QString message() const { return message_; }
    QString path() const;   // the data folder
    QString dbPath() const; // its QZ_DATA.MDB
    db::Database& db() { return *db_; }
    // Another connection to the same file, as a second user would have.
    std::unique_ptr<db::Database> openSecondConnection() const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<db::Database> db_;
    QString message_;
    bool installed_ = false;
};

// Another user who holds the data of `folder` while the object lives, on a second
// connection: a reader in the middle of its reading (the file is held for reading, so a
// commit cannot have it), a writer (a write step cannot begin) or a writer that is
// committing (the file is held against reads too: every read fails after its wait). Meanwhile the waits of
// the folder's connection are short: 200 ms on the engine, 300 ms for the wait that tells
// the user (qz_stdfu_mod::editRetryLimitMs()).
class HeldByAnotherUser {
public:
    enum class Kind { Reader, Writer, Committing };
    HeldByAnotherUser(TempDataFolder& folder, Kind kind);
    ~HeldByAnotherUser();
    HeldByAnotherUser(const HeldByAnotherUser&) = delete;
    HeldByAnotherUser& operator=(const HeldByAnotherUser&) = delete;

    bool ok() const { return ok_; }
    // The other user lets go; the waits are as they were.
    void release();

private:
    TempDataFolder& folder_;
    std::unique_ptr<db::Database> other_;
    std::unique_ptr<db::Statement> reading_;
    std::unique_ptr<db::Transaction> writing_;
    int busyTimeout_ = 0;
    int retryLimit_ = 0;
    bool ok_ = false;
    bool held_ = true;
    bool committing_ = false;
};

// The program's messages, recorded as Msg::Scripted records them, while the object lives;
// `held` lets go as the first one is shown: what the program reads after telling a read that
// failed finds the file free.
class LetGoAtFirstMessage : public Msg::Scripted {
public:
    explicit LetGoAtFirstMessage(HeldByAnotherUser& held) : held_(held) {}
    int show(const QString& text, int style, const QString& title) override {
        held_.release();
        return Scripted::show(text, style, title);
    }

private:
    HeldByAnotherUser& held_;
};

using Setter = std::function<void(db::Cursor&)>;

struct Agent {
    QString maeAgente = QStringLiteral("S-0001");
    QString maeNombre = QStringLiteral("ESCRIBANO DE PRUEBA");
    Cuit maeCuit = Cuit(20123456832LL); // a sound check digit; ends in 2: due day 8
    QString maeTitAds = QStringLiteral("T");
    int maeDia = 8;
    int locCod = 1;
    int maeEscAno = 2023;
    int maeEscNro = 0;
    int maeEscBAno = 2023;
    int maeEscBNro = 0;
    int maeConsAno = 0;
    int maeConsNro = 0;
    int maeBolPago = 0;
    std::vector<Setter> extra;
};

struct Declaration {
    QString maeAgente = QStringLiteral("S-0001");
    int decAno = 2023;
    int decMes = 5;
    int decSec = 0;
    QzDate decFecVenc = QzDate::fromYmd(2023, 6, 9);
    int decPresentada = 0;
    std::vector<Setter> extra;
};

// A deed header of declaration (decAno, decMes, decSec); the deed year and sequence
// default to the declaration's.
struct DeedHeader {
    QString maeAgente = QStringLiteral("S-0001");
    QString pcabEsPro = QStringLiteral("A");
    int pcabEsNro = 1;
    int pcabEsAno = 2023;
    int pcabEsBis = 0;
    int pcabEsSec = 0;
    int decAno = 2023;
    int decMes = 5;
    int decSec = 0;
    QzDate pcabFecha = QzDate::fromYmd(2023, 5, 10);
    Money pcabTotalSel;
    int pcabCantOper = 0;
    QString pcabAnula;
    int pcabPadNro = 0;
    QString pcabPadNom;
    std::vector<Setter> extra;
};

// An operation line of the deed with the same key fields.
struct DeedLine {
    QString maeAgente = QStringLiteral("S-0001");
    QString pcabEsPro = QStringLiteral("A");
    int pcabEsNro = 1;
    int pcabEsAno = 2023;
    int pcabEsBis = 0;
    int pcabEsSec = 0;
    int pdetNro = 1;
    int pdetOperaNro = 100;
    QString pdetOperaDesc = QStringLiteral("OPERACION DE PRUEBA");
    int pdetTipo = 1;
    Money pdetAlic = Money::fromRaw(10000); // 1 %
    QzDate pdetFecInst = QzDate::fromYmd(2023, 5, 10);
    QzDate pdetFecVen = QzDate::fromYmd(2023, 5, 25);
    Money pdetBImp = Money::fromInt(100000);
    Money pdetImpCalc = Money::fromInt(1000);
    Money pdetImpSel = Money::fromInt(1000);
    QString pdetPercibe = QStringLiteral("S");
    int pdetAnula = 0;
    std::vector<Setter> extra;
};

// A catalogue entry (OPERA); yearly rates through `extra`.
struct Operation {
    int operaNro = 100;
    QString operaConcepto = QStringLiteral("COMPRAVENTA");
    QString operaDescrip = QStringLiteral("COMPRAVENTA DE INMUEBLES");
    int operaTipo = 1;
    Money operaAlic = Money::fromRaw(120); // 0.0120, 1.2 %
    Money operaMinimo;
    Money operaImpFijo;
    Money operaBaseImp = Money::fromInt(100);
    int operaInmue = 0;
    std::vector<Setter> extra;
};

// A taxpayer (PADRON).
struct Taxpayer {
    int padronNro = 1;
    QString maeAgente = QStringLiteral("S-0001");
    QString padronNomCont = QStringLiteral("CONTRIBUYENTE DE PRUEBA");
    int padronTipo = 1;
    Cuit padronCuitCont = Cuit(20987654326LL); // a sound check digit
    int padronLocCod = 1;
    std::vector<Setter> extra;
};

// A collection certificate (CONSTANCIA) of a deed.
struct Certificate {
    QString maeAgente = QStringLiteral("S-0001");
    int constaAno = 2023;
    int constaNro = 1;
    int constaAnu = 0;
    QString pcabEsPro = QStringLiteral("A");
    int pcabEsNro = 1;
    int pcabEsAno = 2023;
    int pcabEsBis = 0;
    int pcabEsSec = 0;
    std::vector<Setter> extra;
};

// Each returns true when the row was written (a failure is also logged as a warning).
bool insertAgent(db::Database& db, const Agent& a);
bool insertDeclaration(db::Database& db, const Declaration& d);
bool insertDeedHeader(db::Database& db, const DeedHeader& h);
bool insertDeedLine(db::Database& db, const DeedLine& l);
bool insertOperation(db::Database& db, const Operation& o);
bool insertTaxpayer(db::Database& db, const Taxpayer& t);
bool insertCertificate(db::Database& db, const Certificate& c);

// Number of rows of `table`.
int rowCount(db::Database& db, const QString& table);

// The last version row (db::readVersion); a table that cannot be read fails the test and
// reads as none.
db::VersionRow storedVersion(db::Database& db);

} // namespace support
