#include "perceptions/deed_entry.h"

#include "core/texts.h"
#include "data/cursor.h"
#include "deeds/deed_store.h"

namespace deed_entry {

namespace {
// A year typed with fewer digits would number the certificate for year 23.
constexpr qint16 kLowestFullYear = 1000;
} // namespace

QString firstAddRefusal(const QzDate& date, const DeedKey& key) {
    if (date.isEmpty()) return QStringLiteral("Debe ingresar la Fecha de la Escritura!");
    if (withoutTrailingBlanks(key.protocol) != QLatin1String("E")) return {};
    if (key.number == 0) return QStringLiteral("Debe ingresar el Nro de Escritura!");
    if (key.year < kLowestFullYear)
        return QStringLiteral("Debe ingresar el Año de la Escritura con 4 dígitos!");
    return {};
}

HeaderView readHeader(const DeedKey& key) {
    HeaderView view;
    deed_store::HeaderCursor header(deed_store::database());
    if (!header.isOpen() || !header.find(key.values())) return view;
    view.found = true;
    view.date = header.date(QStringLiteral("PCabFecha"));
    view.cuit = header.money(QStringLiteral("PCabPadCuit"));
    view.name = header.text(QStringLiteral("PCabPadNom"));
    view.taxpayer = header.int16(QStringLiteral("PCabPadNro"));
    view.total = header.money(QStringLiteral("PCabTotalSel"));
    view.annulled = withoutTrailingBlanks(header.text(QStringLiteral("PCabAnula"))) == QLatin1String("S");
    return view;
}

bool hasLiveCertificate(const DeedKey& key) {
    db::Statement st(deed_store::database(),
                     QStringLiteral("SELECT EXISTS (SELECT 1 FROM CONSTANCIA WHERE ") +
                         deed_store::kKeyCondition + QStringLiteral(" AND COALESCE(ConstaAnu, 0) <> 1)"));
    st.bindAll(key.values());
    return st.next() && st.int64(0) != 0;
}

} // namespace deed_entry
