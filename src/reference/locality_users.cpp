/*
 * Keeps the tables that name localities in one function-local static list, which addLocalityUser
 * fills and localityUsers reads in the order they were added.
 */
#include "reference/locality_users.h"

namespace reference {

namespace {

QList<LocalityUser>& users() {
    static QList<LocalityUser> list;
    return list;
}

} // namespace

void addLocalityUser(const QString& table, InLocality inLocality) {
    for (LocalityUser& u : users())
        if (u.table == table) {
            u.inLocality = inLocality;
            return;
        }
    users().append({table, inLocality});
}

const QList<LocalityUser>& localityUsers() {
    return users();
}

} // namespace reference
