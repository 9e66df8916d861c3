#include "deeds/deed_store.h"

#include "core/clock.h"
#include "data/app_database.h"

namespace deed_store {

db::Database& database() {
    return db::appDb();
}

const QString kKeyCondition =
    QStringLiteral("MaeAgente = ?1 AND PCabEsPro = ?2 AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND "
                   "PCabEsBis = ?5 AND PCabEsSec = ?6");

HeaderCursor::HeaderCursor(db::Database& d)
    : db::Cursor(d, QStringLiteral("PERCABE"), QStringLiteral("IPERCABE")) {}

std::optional<int> countLines(db::Database& d, const DeedKey& key, db::Error& error) {
    db::Statement st(d, QStringLiteral("SELECT COUNT(*) FROM PERDETA WHERE ") + kKeyCondition +
                            QStringLiteral(" AND PDetNro > 0"));
    st.bindAll(key.values());
    if (!st.next()) {
        error = st.error();
        return std::nullopt;
    }
    return int(st.int64(0));
}

std::optional<bool> holdsLineOfCode(db::Database& d, const DeedKey& key, qint16 operationCode,
                                    db::Error& error) {
    db::Statement st(d, QStringLiteral("SELECT EXISTS (SELECT 1 FROM PERDETA WHERE ") + kKeyCondition +
                            QStringLiteral(" AND PDetOperaNro = ?7 AND PDetNro > 0)"));
    st.bindAll(key.values() << operationCode);
    if (!st.next()) {
        error = st.error();
        return std::nullopt;
    }
    return st.int64(0) != 0;
}

DeedWriteState runWriteStep(const WriteStep& step) {
    return db::runWriteStep(database(), step);
}

DeedWriteState runHeaderStep(const DeedKey& key, const HeaderStep& step) {
    return runWriteStep([&](db::Database& d) {
        db::Error error;
        const auto count = countLines(d, key, error);
        if (!count) return DeedWriteState::from(error);
        HeaderCursor header(d);
        if (!header.isOpen()) return DeedWriteState::from(header.error());
        const bool found = header.find(key.values());
        return step(header, found, *count);
    });
}

bool execForKey(db::Database& d, const QString& sql, const DeedKey& key, db::Error& error,
                const QVariantList& extra) {
    if (d.exec(sql, key.values() + extra)) return true;
    error = d.lastError();
    return false;
}

std::optional<qint32> highestNumber(db::Database& d, const QString& agent, qint16 year,
                                    const QString& protocol, db::Error& error) {
    db::Statement st(d, QStringLiteral("SELECT PCabEsNro FROM PERCABE "
                                       "WHERE MaeAgente = ?1 AND PCabEsPro = ?2 AND PCabEsAno = ?3 "
                                       "ORDER BY PCabEsNro DESC LIMIT 1"));
    st.bindAll({agent, protocol, year});
    if (st.next()) return qint32(st.int64(0));
    if (!st.ok()) error = st.error();
    return std::nullopt;
}

std::optional<qint32> nextNumber(db::Database& d, const QString& agent, qint16 year, const QString& protocol,
                                 db::Error& error) {
    // The agent's recorded last numbers of protocols "A" and "B". Only the agent's own row
    // counts: the lookup stops on the next agent's row when the agent has none.
    db::Cursor agentRow(d, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO"));
    if (!agentRow.isOpen()) {
        error = agentRow.error();
        return std::nullopt;
    }
    const bool ownRow = agentRow.find({agent});
    if (agentRow.error()) {
        error = agentRow.error();
        return std::nullopt;
    }

    qint32 highest = highestNumber(d, agent, year, protocol, error).value_or(0);
    if (error) return std::nullopt;
    if (!ownRow) return highest + 1;

    const QString p = withoutTrailingBlanks(protocol);
    qint16 floorYear = 0;
    qint32 floorNumber = 0;
    if (p == QLatin1String("A")) {
        floorYear = agentRow.int16(QStringLiteral("MaeEscAno"));
        floorNumber = agentRow.int32(QStringLiteral("MaeEscNro"));
    } else if (p == QLatin1String("B")) {
        floorYear = agentRow.int16(QStringLiteral("MAEESCBANO"));
        floorNumber = agentRow.int32(QStringLiteral("MAEESCBNRO"));
    }
    if (floorYear == year && highest < floorNumber) highest = floorNumber;
    return highest + 1;
}

void addHeader(db::Cursor& header, const DeedKey& key, qint16 decYear, qint16 decMonth, qint16 decSeq) {
    header.addNew();
    header.set(QStringLiteral("MaeAgente"), key.agent);
    header.set(QStringLiteral("PCabEsPro"), key.protocol);
    header.set(QStringLiteral("PCabEsNro"), int(key.number));
    header.set(QStringLiteral("PCabEsAno"), int(key.year));
    header.set(QStringLiteral("PCabEsBis"), int(key.bis));
    header.set(QStringLiteral("PCabEsSec"), int(key.sequence));
    header.set(QStringLiteral("DecAno"), int(decYear));
    header.set(QStringLiteral("DecMes"), int(decMonth));
    header.set(QStringLiteral("DecSec"), int(decSeq));
}

void setDeedDate(db::Cursor& header, const QzDate& date, int lineCount) {
    header.set(QStringLiteral("PCabFecha"), date);
    header.set(QStringLiteral("PCabMes"), date.isEmpty() ? 0 : date.month());
    header.set(QStringLiteral("PCabAno"), date.year());
    header.set(QStringLiteral("PCabCantOper"), lineCount);
    header.set(QStringLiteral("PCabFecGraba"), QzDate::fromQDate(Clock::today()));
}

} // namespace deed_store
