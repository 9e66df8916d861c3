#pragma once
// Names that go into the SQL text of the lists (tables, fields, indexes) come from the
// program's own column tables, never from data; they are still checked and quoted.

#include <QString>

namespace sqlnames {

// A name between double quotes, inner quotes doubled (db::quoteName).
QString quote(const QString& name);

// True for a name made of letters, digits, blanks and underscores, starting with a
// letter or underscore: the only names the work tables and combo sources accept.
bool plain(const QString& name);

} // namespace sqlnames
