/*
 * Reads and writes single field values between cursors or query rows and work values, choosing the
 * conversion by the column's WorkType. RowColumns finds each column's place once through placeOf,
 * then calls readField per row and writeField when storing.
 */
#include "data/row_columns.h"

#include "data/cursor.h"

#include <cmath>

namespace work {

WorkValue readField(const db::Cursor& cursor, int column, WorkType type) {
    switch (type) {
    case WorkType::Int16:
    case WorkType::Int32:
        // Both integer kinds pass through qint32, so the value is narrowed to 32 bits and then
        // widened with its sign to qint64.
        return qint64(qint32(cursor.wholeAt(column)));
    case WorkType::Money:
        return cursor.moneyAt(column);
    case WorkType::Date:
        return cursor.dateAt(column);
    default:
        return cursor.textAt(column);
    }
}

WorkValue readField(const db::Statement& query, int column, WorkType type) {
    using T = db::Statement::ColumnType;
    // The fast accessor is used only when the column's storage matches the kind's form; anything
    // else, such as a REAL in a money column or a null, goes through fromStored.
    const T stored = query.columnType(column);
    switch (type) {
    case WorkType::Int16:
    case WorkType::Int32:
        return stored == T::Integer ? WorkValue(query.int64(column)) : fromStored(query.value(column), type);
    case WorkType::Money:
        return stored == T::Integer ? WorkValue(Money::fromRaw(query.int64(column)))
                                    : fromStored(query.value(column), type);
    case WorkType::Date:
        return stored == T::Text ? WorkValue(QzDate::fromStorage(query.text(column)))
                                 : fromStored(query.value(column), type);
    default:
        return stored == T::Text ? WorkValue(query.text(column)) : fromStored(query.value(column), type);
    }
}

WorkValue fromStored(const QVariant& stored, WorkType type) {
    switch (type) {
    case WorkType::Int16:
    case WorkType::Int32:
        return qint64(stored.toLongLong());
    case WorkType::Money:
        if (stored.isNull()) return Money();
        // A REAL money is scaled to raw units and rounded: 12.5 becomes llround(12.5 × kScale).
        if (stored.typeId() == QMetaType::Double)
            return Money::fromRaw(std::llround(stored.toDouble() * Money::kScale));
        return Money::fromRaw(stored.toLongLong());
    case WorkType::Date:
        // A null date reads as the default QzDate; any other value is parsed from its text.
        return stored.isNull() ? QzDate() : QzDate::fromStorage(stored.toString());
    default:
        return stored.isNull() ? QString() : stored.toString();
    }
}

void writeField(db::Cursor& cursor, const QString& field, const WorkValue& value, WorkType type) {
    switch (type) {
    case WorkType::Int16:
    case WorkType::Int32:
        // toInt, toMoney, toDate and toText coerce a value of another kind before it is set.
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

int placeOf(const db::Cursor& cursor, const QString& field) {
    return cursor.fieldIndex(field);
}

int placeOf(const db::Statement& query, const QString& field) {
    // Linear scan without case; with duplicate column names the first one wins.
    for (int i = 0; i < query.columnCount(); ++i)
        if (query.columnName(i).compare(field, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace work
