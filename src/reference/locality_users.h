#pragma once
// The tables whose rows name a locality by its code: a locality that a row of one of them
// names is not deleted (LocalityEntry). Those tables belong to subsystems above the
// reference tables, which add them when the program starts (the register of agents and
// taxpayers: agents::addLocalityUsers()).

#include "data/database.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace reference {

// Whether a row of the table names locality `code`; nothing, with `error` set, when the
// table cannot be read.
using InLocality = std::optional<bool> (*)(db::Database& d, qint16 code, db::Error& error);

struct LocalityUser {
    QString table; // as the refusal of a delete names it ("Padron")
    InLocality inLocality = nullptr;
};

// Adds a table after those added before; a table added again keeps its place and takes
// the new test.
void addLocalityUser(const QString& table, InLocality inLocality);
// The tables in the order they were added.
const QList<LocalityUser>& localityUsers();

} // namespace reference
