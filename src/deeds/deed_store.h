#pragma once
// Statements and row writes shared by the deed procedures (not for use outside
// the register).

#include "core/qzdate.h"
#include "data/cursor.h"
#include "data/database.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"

#include <QString>
#include <functional>
#include <optional>

namespace deed_store {

// The application database the procedures work on.
db::Database& database();

// The condition that a row of PERCABE, PERDETA, CONSTANCIA, PERPADRON or
// PERPADRON1 carries the deed key bound as ?1..?6 (DeedKey::values()). Text
// columns compare without trailing blanks (their RTRIM collation).
extern const QString kKeyCondition;

// A cursor on PERCABE by IPERCABE.
class HeaderCursor : public db::Cursor {
public:
    explicit HeaderCursor(db::Database& d);
};

// The deed's operation lines (PERDETA rows with PDetNro above 0, annulled ones
// included); nothing, with `error` set, when the count fails.
std::optional<int> countLines(db::Database& d, const DeedKey& key, db::Error& error);

// Whether the deed holds an operation line (PDetNro above 0) of `operationCode`;
// nothing, with `error` set, when it cannot be read.
std::optional<bool> holdsLineOfCode(db::Database& d, const DeedKey& key, qint16 operationCode,
                                    db::Error& error);

// Runs `step` in one write transaction on the application database
// (db::runWriteStep).
using WriteStep = db::WriteStep;
DeedWriteState runWriteStep(const WriteStep& step);

// Runs `step` in one write transaction (runWriteStep), with the count of the deed's lines and a
// header cursor that stands on the deed's header when it exists (`found`), so a
// line stored meanwhile by another user is either counted or waits.
using HeaderStep = std::function<DeedWriteState(HeaderCursor& header, bool found, int lineCount)>;
DeedWriteState runHeaderStep(const DeedKey& key, const HeaderStep& step);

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

} // namespace deed_store
