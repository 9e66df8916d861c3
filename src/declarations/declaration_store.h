#pragma once
// Statements shared by the declaration procedures (not for use outside them).

#include "data/cursor.h"
#include "data/database.h"
#include "declarations/declaration_key.h"

#include <QString>
#include <optional>

namespace declarations::store {

// A cursor on DECLARA by IDECLARA.
class DeclarationCursor : public db::Cursor {
public:
    explicit DeclarationCursor(db::Database& d);
};

// The number of deeds of the declaration (annulled ones included); nothing, with
// `error` set, when PERCABE cannot be read.
std::optional<int> countDeeds(db::Database& d, const DeclarationKey& key, db::Error& error);

// The highest sequence of the agent's period (year, month); -1 when the period has no
// declaration; nothing, with `error` set, when DECLARA cannot be read.
std::optional<qint16> highestSequence(db::Database& d, const QString& agent, qint16 year, qint16 month,
                                      db::Error& error);

} // namespace declarations::store
