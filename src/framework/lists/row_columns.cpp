/*
 * Moves work-column values between a db::Cursor, stored QVariants and query results, picking the
 * conversion from the column's WorkType. Both integer types travel as qint64, Money and Date keep
 * their own types, and every other type is text. queryPositions maps each column to its position
 * in a query once, so that rows can then be read by index through queryValue.
 */
#include "framework/lists/row_columns.h"

#include "data/cursor.h"

#include <cmath>

namespace work {

WorkValue readField(const db::Cursor& cursor, const QString& field, WorkType type) {
    switch (type) {
    case WorkType::Int16:
    case WorkType::Int32:
        // A 16-bit column is read with int32 as well.
        return qint64(cursor.int32(field));
    case WorkType::Money:
        return cursor.money(field);
    case WorkType::Date:
        return cursor.date(field);
    default:
        return cursor.text(field);
    }
}

WorkValue fromStored(const QVariant& stored, WorkType type) {
    switch (type) {
    case WorkType::Int16:
    case WorkType::Int32:
        return qint64(stored.toLongLong());
    case WorkType::Money:
        if (stored.isNull()) return Money();
        // A stored real is taken as a decimal amount: it is multiplied by kScale and rounded to
        // the nearest raw unit.
        if (stored.typeId() == QMetaType::Double)
            return Money::fromRaw(std::llround(stored.toDouble() * Money::kScale));
        // Any other stored value is taken as the raw count itself.
        return Money::fromRaw(stored.toLongLong());
    case WorkType::Date:
        return stored.isNull() ? QzDate() : QzDate::fromStorage(stored.toString());
    default:
        return stored.isNull() ? QString() : stored.toString();
    }
}

void writeField(db::Cursor& cursor, const QString& field, const WorkValue& value, WorkType type) {
    switch (type) {
    case WorkType::Int16:
    case WorkType::Int32:
        cursor.set(field, toInt(value));
        break;
    case WorkType::Money:
        cursor.set(field, toMoney(value));
        break;
    case WorkType::Date:
        cursor.set(field, toDate(value));
        break;
    default:
        cursor.set(field, toText(value));
    }
}

// Names are matched without regard to case and the first match is kept; a column that the query
// lacks gets -1.
std::vector<int> queryPositions(const db::Statement& query, const QList<WorkColumn>& columns) {
    std::vector<int> positions;
    for (const WorkColumn& c : columns) {
        int at = -1;
        for (int i = 0; i < query.columnCount() && at < 0; ++i)
            if (query.columnName(i).compare(c.field, Qt::CaseInsensitive) == 0) at = i;
        positions.push_back(at);
    }
    return positions;
}

QVariant queryValue(const db::Statement& query, int position) {
    return query.value(position);
}

} // namespace work
