#pragma once
// Rows around one deed for the register's tests: headers, operation lines,
// collection certificates and parcel blocks under a DeedKey, and counts of the
// rows that carry a key.

#include "data/cursor.h"
#include "deeds/deed_key.h"
#include "support/test_database.h"

#include <QtTest>

namespace deed_fixture {

inline const QString kAgent = QStringLiteral("S-0001");

inline DeedKey key(qint32 number, const QString& protocol = QStringLiteral("A"), qint16 year = 2023,
                   qint16 bis = 0, qint16 sequence = 0) {
    return DeedKey::inTableOrder(kAgent, protocol, number, year, bis, sequence);
}

// A builder row (support::DeedHeader, support::DeedLine) carrying the key.
template <class Row> Row withKey(const DeedKey& k) {
    Row r;
    r.maeAgente = k.agent;
    r.pcabEsPro = k.protocol;
    r.pcabEsNro = k.number;
    r.pcabEsAno = k.year;
    r.pcabEsBis = k.bis;
    r.pcabEsSec = k.sequence;
    return r;
}

inline support::DeedHeader header(const DeedKey& k) {
    return withKey<support::DeedHeader>(k);
}

inline void addHeader(db::Database& d, const DeedKey& k) {
    QVERIFY(support::insertDeedHeader(d, header(k)));
}

inline void addLine(db::Database& d, const DeedKey& k, int lineNumber, int annulled = 0) {
    support::DeedLine l = withKey<support::DeedLine>(k);
    l.pdetNro = lineNumber;
    l.pdetAnula = annulled;
    QVERIFY(support::insertDeedLine(d, l));
}

// Sets the deed key columns of a new row.
inline void setKey(db::Cursor& c, const DeedKey& k) {
    c.set("MaeAgente", k.agent);
    c.set("PCabEsPro", k.protocol);
    c.set("PCabEsNro", int(k.number));
    c.set("PCabEsAno", int(k.year));
    c.set("PCabEsBis", int(k.bis));
    c.set("PCabEsSec", int(k.sequence));
}

inline void addCertificate(db::Database& d, const DeedKey& k, int number, int annulled = 0) {
    db::Cursor c(d, "CONSTANCIA", "ICONSTANCIA");
    c.addNew();
    setKey(c, k);
    c.set("ConstaAno", 2023);
    c.set("ConstaNro", number);
    c.set("ConstaAnu", annulled);
    QVERIFY2(c.update(), qPrintable(c.errorText()));
}

// A parcel block of the deed with lines 1..lineCount.
inline void addParcelBlock(db::Database& d, const DeedKey& k, int block, int lineCount) {
    db::Cursor b(d, "PERPADRON", "IPERPADRON");
    b.addNew();
    setKey(b, k);
    b.set("PPadNro", block);
    b.set("PPadConfir", "S");
    QVERIFY2(b.update(), qPrintable(b.errorText()));
    db::Cursor l(d, "PERPADRON1", "IPERPADRON11");
    for (int line = 1; line <= lineCount; ++line) {
        l.addNew();
        setKey(l, k);
        l.set("PPadNro", block);
        l.set("PPadLin", line);
        QVERIFY2(l.update(), qPrintable(l.errorText()));
    }
}

// Rows of `table` that carry the deed key.
inline int rowsOf(db::Database& d, const QString& table, const DeedKey& k) {
    return d
        .scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table +
                    QStringLiteral(" WHERE MaeAgente = ?1 AND PCabEsPro = ?2 AND PCabEsNro = ?3 AND "
                                   "PCabEsAno = ?4 AND PCabEsBis = ?5 AND PCabEsSec = ?6"),
                k.values())
        .toInt();
}

// The values of one integer column of the rows of `table` that carry the key,
// in rowid order.
inline QList<int> marksOf(db::Database& d, const QString& table, const QString& column, const DeedKey& k) {
    db::Statement st(
        d, QStringLiteral("SELECT IFNULL(") + column + QStringLiteral(", 0) FROM ") + table +
               QStringLiteral(" WHERE MaeAgente = ?1 AND PCabEsPro = ?2 AND PCabEsNro = ?3 AND "
                              "PCabEsAno = ?4 AND PCabEsBis = ?5 AND PCabEsSec = ?6 ORDER BY rowid"));
    st.bindAll(k.values());
    QList<int> marks;
    while (st.next())
        marks << int(st.int64(0));
    return marks;
}

// A cursor standing on the header of `k` (check found() before reading).
class HeaderRow {
public:
    HeaderRow(db::Database& d, const DeedKey& k) : cursor_(d, "PERCABE", "IPERCABE") {
        found_ = cursor_.find(k.values());
    }
    bool found() const { return found_; }
    db::Cursor* operator->() { return &cursor_; }

private:
    db::Cursor cursor_;
    bool found_ = false;
};

} // namespace deed_fixture
