#pragma once
// Statements and row writes shared by the deed procedures (not for use outside
// the register).

#include "data/cursor.h"
#include "data/database.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"
#include "framework/base/qzdate.h"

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

// Runs `step` in one write transaction, with the count of the deed's lines and a
// header cursor that stands on the deed's header when it exists (`found`), so a
// line stored meanwhile by another user is either counted or waits. Commits
// when the step succeeds; otherwise nothing of it is kept.
using HeaderStep = std::function<DeedWriteState(HeaderCursor& header, bool found, int lineCount)>;
DeedWriteState runHeaderStep(const DeedKey& key, const HeaderStep& step);

// Runs `sql` with the deed key as ?1..?6 and `extra` from ?7 on; sets `error`
// and returns false on failure.
bool execForKey(db::Database& d, const QString& sql, const DeedKey& key, db::Error& error,
                const QVariantList& extra = {});

// The highest stored deed of an agent, protocol and deed year: its number and
// bis (the first row of IPERCABUSU1 for them; among bis deeds of one number the
// highest bis comes first). `found` is false when there is none.
struct Highest {
    qint32 number = 0;
    qint16 bis = 0;
    bool found = false;
};
Highest highestDeed(db::Database& d, const QString& agent, qint16 year, const QString& protocol,
                    db::Error& error);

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
