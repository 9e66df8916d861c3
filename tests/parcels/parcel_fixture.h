#pragma once
// Parcel blocks and lines around one deed for the parcel and line-deletion tests,
// and what the tests read back of them. Deed keys, headers and operation lines
// come from the register's fixture.

#include "core/money.h"
#include "data/cursor.h"
#include "deeds/deed_fixture.h"

#include <QtTest>

namespace parcel_fixture {

using deed_fixture::key;

// A block of the deed tagged with `code`, with the stored total and mark given.
inline void addBlock(db::Database& d, const DeedKey& k, int block, int code, Money total = Money(),
                     const QString& confirmed = QString()) {
    db::Cursor b(d, "PERPADRON", "IPERPADRON");
    b.addNew();
    deed_fixture::setKey(b, k);
    b.set("PPadNro", block);
    b.set("PPadOperaNro", code);
    if (!total.isZero()) b.set("PPadTotal", total);
    if (!confirmed.isEmpty()) b.set("PPadConfir", confirmed);
    QVERIFY2(b.update(), qPrintable(b.errorText()));
}

// A line of a block with its amount (the other values left empty).
inline void addLine(db::Database& d, const DeedKey& k, int block, int line,
                    Money amount = Money::fromInt(1000)) {
    db::Cursor l(d, "PERPADRON1", "IPERPADRON11");
    l.addNew();
    deed_fixture::setKey(l, k);
    l.set("PPadNro", block);
    l.set("PPadLin", line);
    l.set("PPadImporte", amount);
    QVERIFY2(l.update(), qPrintable(l.errorText()));
}

// A block with lines 1..lineCount of 1000.00 each.
inline void addBlockWithLines(db::Database& d, const DeedKey& k, int block, int code, int lineCount) {
    addBlock(d, k, block, code);
    for (int line = 1; line <= lineCount; ++line)
        addLine(d, k, block, line);
}

// The deed's block numbers, ascending.
inline QList<int> blocksOf(db::Database& d, const DeedKey& k) {
    db::Statement st(d, "SELECT PPadNro FROM PERPADRON WHERE MaeAgente = ?1 AND PCabEsPro = ?2 AND "
                        "PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND PCabEsSec = ?6 "
                        "ORDER BY PPadNro");
    st.bindAll(k.values());
    QList<int> blocks;
    while (st.next())
        blocks << int(st.int64(0));
    return blocks;
}

// The line numbers of one block of the deed, ascending.
inline QList<int> linesOf(db::Database& d, const DeedKey& k, int block) {
    db::Statement st(d, "SELECT PPadLin FROM PERPADRON1 WHERE MaeAgente = ?1 AND PCabEsPro = ?2 AND "
                        "PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND PCabEsSec = ?6 "
                        "AND PPadNro = ?7 ORDER BY PPadLin");
    st.bindAll(k.values() << block);
    QList<int> lines;
    while (st.next())
        lines << int(st.int64(0));
    return lines;
}

// A cursor standing on a block of the deed (check found() before reading).
class BlockRow {
public:
    BlockRow(db::Database& d, const DeedKey& k, int block) : cursor_(d, "PERPADRON", "IPERPADRON") {
        found_ = cursor_.find(QVariantList{block} + k.values());
    }
    bool found() const { return found_; }
    db::Cursor* operator->() { return &cursor_; }

private:
    db::Cursor cursor_;
    bool found_ = false;
};

// Makes every change of `table` fail, as a full disk or a broken file would.
inline void breakWritesOf(db::Database& d, const QString& table, const QString& what) {
    QVERIFY(d.exec(QStringLiteral("CREATE TRIGGER broken_") + table + what + QStringLiteral(" BEFORE ") +
                   what + QStringLiteral(" ON ") + table +
                   QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'broken'); END")));
}

} // namespace parcel_fixture
