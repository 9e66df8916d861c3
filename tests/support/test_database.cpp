/*
 * Builds the temporary databases the tests run on and the situations they need: TempDataFolder
 * creates a data folder in a temporary directory and can install its database as the
 * application's; HeldByAnotherUser opens a second connection to the same file and holds a read, a
 * write transaction or an exclusive lock while shortening the first connection's busy timeout and
 * the edit retry limit, restoring both on release; the insert functions write one row each through
 * a cursor, apply the caller's extra setters last and commit.
 */
#include "support/test_database.h"

#include "data/error_mapper.h"

#include <QDir>
#include <QtTest>

namespace support {

// Without a temporary folder the constructor stops with only message_ set: no database is opened
// and nothing is installed.
TempDataFolder::TempDataFolder(bool installAsAppDb) {
    if (!dir_.isValid()) {
        message_ = QStringLiteral("no temporary folder");
        return;
    }
    // As in the program, a write waiting for another user's lock lets the event loop run:
    // the tests' timers end the other user's hold.
    qz_stdfu_mod::setLockWaitPause(
        [](int ms) { QCoreApplication::processEvents(QEventLoop::AllEvents, ms); });
    // openDataFolder fills message_ when it fails; the warning below prints it.
    db_ = db::openDataFolder(dir_.path(), message_);
    // Only a database that opened is installed, and installed_ records it so the destructor
    // removes only what this folder put in.
    if (db_ && installAsAppDb) {
        db::setAppDb(db_.get());
        installed_ = true;
    }
    if (!db_) qWarning("TempDataFolder: %s", qPrintable(message_));
}

TempDataFolder::~TempDataFolder() {
    // Uninstalls only while the application database is still this folder's, leaving another one
    // installed since in place; this runs before db_ is reset, so the global is cleared before the
    // database goes.
    if (installed_ && db::hasAppDb() && &db::appDb() == db_.get()) db::setAppDb(nullptr);
    db_.reset();
}

QString TempDataFolder::path() const {
    return dir_.path();
}

QString TempDataFolder::dbPath() const {
    return db::dataFilePath(dir_.path());
}

// A separate connection to the same file, as another user would have it; null when it cannot be
// opened.
std::unique_ptr<db::Database> TempDataFolder::openSecondConnection() const {
    auto other = std::make_unique<db::Database>();
    if (!other->open(dbPath())) return nullptr;
    return other;
}

// The busy timeout and retry limit are saved in the initialiser list, before the body lowers them,
// so release restores the values from before this hold.
HeldByAnotherUser::HeldByAnotherUser(TempDataFolder& folder, Kind kind)
    : folder_(folder), other_(folder.openSecondConnection()), busyTimeout_(folder.db().busyTimeout()),
      retryLimit_(qz_stdfu_mod::editRetryLimitMs()) {
    // Without a second connection no branch runs; the waits below are still shortened, and release
    // still restores them.
    if (other_ && kind == Kind::Reader) {
        // The layout has many rows: one read, more to come.
        reading_ = std::make_unique<db::Statement>(*other_, QStringLiteral("SELECT name FROM sqlite_master"));
        // Stepping one row and keeping the statement open leaves the read unfinished, which keeps
        // the reader's lock on the file.
        ok_ = reading_->next();
    } else if (other_ && kind == Kind::Writer) {
        writing_ = std::make_unique<db::Transaction>(*other_);
        ok_ = writing_->ok();
    } else if (other_) {
        // The exclusive lock a commit takes, held: no other connection reads meanwhile.
        ok_ = other_->exec(QStringLiteral("BEGIN EXCLUSIVE"));
        // committing_ marks that a ROLLBACK is owed on release; it is set only when BEGIN
        // EXCLUSIVE succeeded.
        committing_ = ok_;
    }
    // Short waits, so the program's own writes against the hold give up quickly: 200 ms for the
    // busy handler and 300 ms for the edit retry.
    folder.db().setBusyTimeout(200);
    qz_stdfu_mod::setEditRetryLimitMs(300);
}

HeldByAnotherUser::~HeldByAnotherUser() {
    release();
}

void HeldByAnotherUser::release() {
    // held_ makes a second call do nothing, so the destructor may run after an explicit release.
    if (!held_) return;
    held_ = false;
    // The statement and transaction objects are dropped first, then the exclusive lock is rolled
    // back, and only then are the first connection's settings restored.
    reading_.reset();
    writing_.reset();
    if (committing_) other_->exec(QStringLiteral("ROLLBACK"));
    committing_ = false;
    folder_.db().setBusyTimeout(busyTimeout_);
    qz_stdfu_mod::setEditRetryLimitMs(retryLimit_);
}

namespace {

// Extra setters run after the standard fields, so a test can override any of them or set columns
// the struct has no field for; update then commits the row.
bool finish(db::Cursor& c, const std::vector<Setter>& extra, const char* what) {
    for (const Setter& s : extra)
        s(c);
    if (c.update()) return true;
    qWarning("%s not inserted: %d %s", what, c.errorNumber(), qPrintable(c.errorText()));
    return false;
}

// The six key columns that a deed header and a deed line share, under the same column names.
void setDeedKey(db::Cursor& c, const QString& agent, const QString& pro, int nro, int ano, int bis, int sec) {
    c.set(QStringLiteral("MaeAgente"), agent);
    c.set(QStringLiteral("PCabEsPro"), pro);
    c.set(QStringLiteral("PCabEsNro"), nro);
    c.set(QStringLiteral("PCabEsAno"), ano);
    c.set(QStringLiteral("PCabEsBis"), bis);
    c.set(QStringLiteral("PCabEsSec"), sec);
}

} // namespace

bool insertAgent(db::Database& db, const Agent& a) {
    db::Cursor c(db, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"));
    c.addNew();
    c.set(QStringLiteral("MaeAgente"), a.maeAgente);
    c.set(QStringLiteral("MaeNombre"), a.maeNombre);
    c.set(QStringLiteral("MaeCuit"), a.maeCuit);
    // Every agent gets this same MaeGrupo; a test that needs another value sets it through extra.
    c.set(QStringLiteral("MaeGrupo"), "RS");
    c.set(QStringLiteral("MaeTit_ads"), a.maeTitAds);
    c.set(QStringLiteral("MaeDia"), a.maeDia);
    c.set(QStringLiteral("LocCod"), a.locCod);
    c.set(QStringLiteral("MaeEscAno"), a.maeEscAno);
    c.set(QStringLiteral("MaeEscNro"), a.maeEscNro);
    c.set(QStringLiteral("MAEESCBANO"), a.maeEscBAno);
    c.set(QStringLiteral("MAEESCBNRO"), a.maeEscBNro);
    c.set(QStringLiteral("MaeConsAno"), a.maeConsAno);
    c.set(QStringLiteral("MaeConsNro"), a.maeConsNro);
    c.set(QStringLiteral("MaeBolPago"), a.maeBolPago);
    return finish(c, a.extra, "agent");
}

bool insertDeclaration(db::Database& db, const Declaration& d) {
    db::Cursor c(db, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA"));
    c.addNew();
    c.set(QStringLiteral("MaeAgente"), d.maeAgente);
    c.set(QStringLiteral("DecAno"), d.decAno);
    c.set(QStringLiteral("DecMes"), d.decMes);
    c.set(QStringLiteral("DecSec"), d.decSec);
    // For decAno 2023, decMes 5 and decSec 1 the period reads "2023/05-1" and DecPeriNro is
    // 2023*1000 + 5*10 + 1 = 2023051.
    c.set(QStringLiteral("DecPeriodo"), QStringLiteral("%1/%2-%3")
                                            .arg(d.decAno, 4, 10, QLatin1Char('0'))
                                            .arg(d.decMes, 2, 10, QLatin1Char('0'))
                                            .arg(d.decSec));
    c.set(QStringLiteral("DecPeriNro"), d.decAno * 1000 + d.decMes * 10 + d.decSec);
    c.set(QStringLiteral("DecFecVenc"), d.decFecVenc);
    c.set(QStringLiteral("DecPresentada"), d.decPresentada);
    return finish(c, d.extra, "declaration");
}

bool insertDeedHeader(db::Database& db, const DeedHeader& h) {
    db::Cursor c(db, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE"));
    c.addNew();
    setDeedKey(c, h.maeAgente, h.pcabEsPro, h.pcabEsNro, h.pcabEsAno, h.pcabEsBis, h.pcabEsSec);
    c.set(QStringLiteral("DecAno"), h.decAno);
    c.set(QStringLiteral("DecMes"), h.decMes);
    c.set(QStringLiteral("DecSec"), h.decSec);
    c.set(QStringLiteral("PCabFecha"), h.pcabFecha);
    // PCabMes is 0 for an empty date and the date's month otherwise, while PCabAno takes the
    // date's year without that check.
    c.set(QStringLiteral("PCabMes"), h.pcabFecha.isEmpty() ? 0 : h.pcabFecha.month());
    c.set(QStringLiteral("PCabAno"), h.pcabFecha.year());
    c.set(QStringLiteral("PCabTotalSel"), h.pcabTotalSel);
    c.set(QStringLiteral("PCabCantOper"), h.pcabCantOper);
    c.set(QStringLiteral("PCabAnula"), h.pcabAnula);
    c.set(QStringLiteral("PCabPadNro"), h.pcabPadNro);
    c.set(QStringLiteral("PCabPadNom"), h.pcabPadNom);
    return finish(c, h.extra, "deed header");
}

bool insertDeedLine(db::Database& db, const DeedLine& l) {
    db::Cursor c(db, QStringLiteral("PERDETA"), QStringLiteral("IPERDETA"));
    c.addNew();
    setDeedKey(c, l.maeAgente, l.pcabEsPro, l.pcabEsNro, l.pcabEsAno, l.pcabEsBis, l.pcabEsSec);
    c.set(QStringLiteral("PDetNro"), l.pdetNro);
    c.set(QStringLiteral("PDetOperaNro"), l.pdetOperaNro);
    c.set(QStringLiteral("PDetOperaDesc"), l.pdetOperaDesc);
    // PDetOperaCalc is always a single blank here; a test that needs another value sets it through
    // extra.
    c.set(QStringLiteral("PDetOperaCalc"), " ");
    c.set(QStringLiteral("PDetTipo"), l.pdetTipo);
    c.set(QStringLiteral("PDetAlic"), l.pdetAlic);
    c.set(QStringLiteral("PDetFecInst"), l.pdetFecInst);
    c.set(QStringLiteral("PDetFecVen"), l.pdetFecVen);
    c.set(QStringLiteral("PDetBImp"), l.pdetBImp);
    c.set(QStringLiteral("PDetImpCalc"), l.pdetImpCalc);
    c.set(QStringLiteral("PDetImpSel"), l.pdetImpSel);
    c.set(QStringLiteral("PDetPercibe"), l.pdetPercibe);
    c.set(QStringLiteral("PDetAnula"), l.pdetAnula);
    return finish(c, l.extra, "deed line");
}

bool insertOperation(db::Database& db, const Operation& o) {
    db::Cursor c(db, QStringLiteral("OPERA"), QStringLiteral("IOPERA"));
    c.addNew();
    c.set(QStringLiteral("OperaNro"), o.operaNro);
    c.set(QStringLiteral("OperaConcepto"), o.operaConcepto);
    c.set(QStringLiteral("OperaDescrip"), o.operaDescrip);
    c.set(QStringLiteral("OperaTipo"), o.operaTipo);
    c.set(QStringLiteral("OperaAlic"), o.operaAlic);
    c.set(QStringLiteral("OperaMinimo"), o.operaMinimo);
    c.set(QStringLiteral("OperaImpFijo"), o.operaImpFijo);
    c.set(QStringLiteral("OperaBaseImp"), o.operaBaseImp);
    c.set(QStringLiteral("OPERAINMUE"), o.operaInmue);
    return finish(c, o.extra, "operation");
}

bool insertTaxpayer(db::Database& db, const Taxpayer& t) {
    db::Cursor c(db, QStringLiteral("PADRON"), QStringLiteral("IPADRON"));
    c.addNew();
    c.set(QStringLiteral("PadronNro"), t.padronNro);
    c.set(QStringLiteral("MaeAgente"), t.maeAgente);
    c.set(QStringLiteral("PadronNomCont"), t.padronNomCont);
    c.set(QStringLiteral("PadronTipo"), t.padronTipo);
    c.set(QStringLiteral("PadronCuitCont"), t.padronCuitCont);
    c.set(QStringLiteral("PadronLocCod"), t.padronLocCod);
    return finish(c, t.extra, "taxpayer");
}

bool insertCertificate(db::Database& db, const Certificate& cert) {
    db::Cursor c(db, QStringLiteral("CONSTANCIA"), QStringLiteral("ICONSTANCIA"));
    c.addNew();
    c.set(QStringLiteral("MaeAgente"), cert.maeAgente);
    c.set(QStringLiteral("ConstaAno"), cert.constaAno);
    c.set(QStringLiteral("ConstaNro"), cert.constaNro);
    c.set(QStringLiteral("ConstaAnu"), cert.constaAnu);
    c.set(QStringLiteral("PCabEsPro"), cert.pcabEsPro);
    c.set(QStringLiteral("PCabEsNro"), cert.pcabEsNro);
    c.set(QStringLiteral("PCabEsAno"), cert.pcabEsAno);
    c.set(QStringLiteral("PCabEsBis"), cert.pcabEsBis);
    c.set(QStringLiteral("PCabEsSec"), cert.pcabEsSec);
    return finish(c, cert.extra, "certificate");
}

int rowCount(db::Database& db, const QString& table) {
    if (!db::findTable(table)) return -1; // only the program's own table names reach SQL
    // The count uses the schema entry's name, quoted, rather than the caller's string; -1
    // therefore means an unknown table, never an empty one.
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(db::quoteName(db::findTable(table)->name)))
        .toInt();
}

db::VersionRow storedVersion(db::Database& db) {
    db::Error error;
    const std::optional<db::VersionRow> row = db::readVersion(db, error);
    // A failed read fails the test yet still returns a default VersionRow, so the caller can go on
    // to its own checks.
    if (!row)
        QTest::qFail(qPrintable(QStringLiteral("version rows unread: ") + error.text), __FILE__, __LINE__);
    return row.value_or(db::VersionRow());
}

} // namespace support
