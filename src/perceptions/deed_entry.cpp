/*
 * Decides whether a deed's first operation may be added, and reads a deed's stored header and
 * whether it holds a live certificate, both through the deed store's database.
 */
#include "perceptions/deed_entry.h"

#include "core/texts.h"
#include "data/cursor.h"
#include "deeds/certificate_store.h"
#include "deeds/deed_store.h"

namespace deed_entry {

namespace {
// A year typed with fewer digits would number the certificate for year 23.
constexpr qint16 kLowestFullYear = 1000;
} // namespace

QString firstAddRefusal(const QzDate& date, const DeedKey& key) {
    if (date.isEmpty()) return QStringLiteral("Debe ingresar la Fecha de la Escritura!");
    // Only protocol "E", after trailing blanks are dropped, goes on to the number and year checks;
    // any other protocol passes once the date is set.
    if (withoutTrailingBlanks(key.protocol) != QLatin1String("E")) return {};
    if (key.number == 0) return QStringLiteral("Debe ingresar el Nro de Escritura!");
    // A year of 23 is refused; 1000 or above passes.
    if (key.year < kLowestFullYear)
        return QStringLiteral("Debe ingresar el Año de la Escritura con 4 dígitos!");
    return {};
}

std::optional<deed_store::DeedHeaderRow> readHeader(const DeedKey& key, db::Error& error) {
    return deed_store::readHeader(deed_store::database(), key, error);
}

std::optional<bool> hasLiveCertificate(const DeedKey& key, db::Error& error) {
    return certificate_store::hasLiveCertificate(deed_store::database(), key, error);
}

} // namespace deed_entry
