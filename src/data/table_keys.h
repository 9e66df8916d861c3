#pragma once
// The key fields of the layout's tables: the columns of their indexes.

#include "data/layout.h"

#include <QString>

namespace db {

// True when `field` is a column of any of the indexes of `table` (any case).
bool inAnyIndex(const TableDef& table, const QString& field);

} // namespace db
