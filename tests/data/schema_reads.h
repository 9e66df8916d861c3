#pragma once
// The schema questions of a connection (db::Database::tables() and the others) for a test
// that only needs their answers: a read that fails fails the test, with its cause, and
// answers an empty list, or no.

#include "data/database.h"

#include <QStringList>
#include <QtTest>

#include <optional>

namespace schema {

template <class T> T answered(const std::optional<T>& read, const db::Error& error) {
    if (!read) QTest::qFail(qPrintable(QStringLiteral("schema unread: ") + error.text), __FILE__, __LINE__);
    return read.value_or(T());
}

inline QStringList tables(db::Database& d) {
    db::Error error;
    return answered(d.tables(error), error);
}

inline QStringList columns(db::Database& d, const QString& table) {
    db::Error error;
    return answered(d.columns(table, error), error);
}

inline QStringList indexes(db::Database& d, const QString& table) {
    db::Error error;
    return answered(d.indexes(table, error), error);
}

inline bool hasTable(db::Database& d, const QString& table) {
    db::Error error;
    return answered(d.hasTable(table, error), error);
}

inline bool hasColumn(db::Database& d, const QString& table, const QString& column) {
    db::Error error;
    return answered(d.hasColumn(table, column, error), error);
}

} // namespace schema
