#pragma once
// Declarations and their deeds for the declarations' tests, described in a line each:
//
//     declaration_fixture::addDeed(d, {.protocol = "B", .number = 7, .total = cents(10000)});
//
// Every row belongs to agent S-0001, period 2023/05, unless it says otherwise.

#include "core/money.h"
#include "core/qzdate.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "support/test_database.h"

#include <QtTest>

namespace declaration_fixture {

inline const QString kAgent = QStringLiteral("S-0001");

// A money amount from its cents.
inline Money cents(qint64 c) {
    return Money::fromRaw(c * 100);
}

// A deed header of a declaration: its deed key sequence is the declaration's unless
// `keySequence` says otherwise.
struct Deed {
    QString protocol = QStringLiteral("A");
    int number = 1;
    int sequence = 0; // DecSec
    Money total{};
    bool annulled = false;
    int voucher = 0;
    QzDate paidOn{}; // the voucher's payment date; empty: unpaid
    int certificate = 0;
    int certificateYear = 2023;
    int printed = 0;
    int keySequence = -1; // PCabEsSec; -1: the declaration's sequence
    int month = 5;
    QString agent = kAgent;
};

inline void addDeed(db::Database& d, const Deed& deed) {
    support::DeedHeader h;
    h.maeAgente = deed.agent;
    h.pcabEsPro = deed.protocol;
    h.pcabEsNro = deed.number;
    h.pcabEsSec = deed.keySequence < 0 ? deed.sequence : deed.keySequence;
    h.decMes = deed.month;
    h.decSec = deed.sequence;
    h.pcabTotalSel = deed.total;
    h.pcabAnula = deed.annulled ? QStringLiteral("S") : QString();
    h.extra.push_back([deed](db::Cursor& c) {
        c.set("PCabBoleta", deed.voucher);
        c.set("PCabBolFPago", deed.paidOn);
        c.set("PCabNroCons", deed.certificate);
        c.set("PCabAnoCons", deed.certificate > 0 ? deed.certificateYear : 0);
        c.set("PCabImpreso", deed.printed);
    });
    QVERIFY(support::insertDeedHeader(d, h));
}

inline void addDeclaration(db::Database& d, int sequence, int presented = 0, int month = 5,
                           const QString& agent = kAgent, int year = 2023) {
    support::Declaration dec;
    dec.maeAgente = agent;
    dec.decAno = year;
    dec.decMes = month;
    dec.decSec = sequence;
    dec.decPresentada = presented;
    QVERIFY(support::insertDeclaration(d, dec));
}

// A collection certificate of agent S-0001, year 2023.
inline void addCertificate(db::Database& d, int number, int annulled) {
    support::Certificate c;
    c.constaNro = number;
    c.constaAnu = annulled;
    c.pcabEsNro = number;
    QVERIFY(support::insertCertificate(d, c));
}

// A cursor standing on the declaration (check found() before reading).
class StoredDeclaration {
public:
    StoredDeclaration(db::Database& d, int sequence, int month = 5, const QString& agent = kAgent)
        : cursor_(d, "DECLARA", "IDECLARA") {
        found_ = cursor_.find({agent, 2023, month, sequence});
    }
    bool found() const { return found_; }
    db::Cursor* operator->() { return &cursor_; }

private:
    db::Cursor cursor_;
    bool found_ = false;
};

inline int declarationCount(db::Database& d) {
    return support::rowCount(d, "DECLARA");
}

// Makes every write of `table` fail (the trigger a forced failure is made of); `when` narrows it.
inline void failWrites(db::Database& d, const QString& table, const QString& event,
                       const QString& when = QString()) {
    QVERIFY(d.exec(QStringLiteral("CREATE TRIGGER fail_%1_%2 BEFORE %2 ON %1 %3 BEGIN "
                                  "SELECT RAISE(ABORT, 'forced failure'); END")
                       .arg(table, event, when.isEmpty() ? QString() : QStringLiteral("WHEN ") + when)));
}

// The bound of the lock waits, cut for one test (a second user holding the data).
class ShortWait {
public:
    explicit ShortWait(int ms) : kept_(qz_stdfu_mod::editRetryLimitMs()) {
        qz_stdfu_mod::setEditRetryLimitMs(ms);
    }
    ~ShortWait() { qz_stdfu_mod::setEditRetryLimitMs(kept_); }

private:
    int kept_;
};

} // namespace declaration_fixture
