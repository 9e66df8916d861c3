#include "data/version.h"

#include "core/clock.h"
#include "data/cursor.h"

namespace db {

Money versionNumber() {
    return Money::fromRaw(11000);
}

QString versionDescription() {
    return QStringLiteral("Aplicativo NOVAL - Versión 1.10");
}

VersionRow readVersion(Database& db) {
    VersionRow out;
    Cursor c(db, QStringLiteral("SISTEMA"), QStringLiteral("ISISTEMA"));
    for (c.seek(QStringLiteral(">="), {0}); c.hasRow(); c.moveNext()) {
        if (c.int16(QStringLiteral("SistemaNro")) <= 0) continue;
        out.nro = c.int16(QStringLiteral("SistemaNro"));
        out.vs = c.money(QStringLiteral("SistemaVs"));
        out.fecAct = c.date(QStringLiteral("SistemaFecAct"));
        out.descrip = c.text(QStringLiteral("SistemaDescrip"));
    }
    return out;
}

Error insertVersionRow(Database& db) {
    Cursor c(db, QStringLiteral("SISTEMA"), QStringLiteral("ISISTEMA"));
    if (!c.isOpen()) return c.error();
    // Row 11 is there after the first start: found by reading, so a start never waits on
    // another user's write lock for an insert that cannot succeed.
    if (c.find({int(kVersionRowNumber)})) return makeError(ErrDuplicateKey);
    c.addNew();
    c.set(QStringLiteral("SistemaNro"), int(kVersionRowNumber));
    c.set(QStringLiteral("SistemaVs"), versionNumber());
    c.set(QStringLiteral("SistemaFecAct"), QzDate::fromQDate(Clock::today()));
    c.set(QStringLiteral("SistemaDescrip"), versionDescription());
    c.update();
    return c.error();
}

} // namespace db
