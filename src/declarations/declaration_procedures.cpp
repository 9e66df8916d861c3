/*
 * Three procedures on one declaration, each named by its DeclarationKey: toggling the presentation
 * mark, deleting a declaration that has no deeds, and checking for vouchers without a payment
 * date. The two writes run their steps inside db::runWriteStep and return a WriteState built from
 * the cursor's or the count's error. The deletion also records its result in an Outcome captured
 * by the step, then tells it in a message box. The voucher check only reads deeds through
 * deed_store on the application database.
 */
#include "declarations/declaration_procedures.h"

#include "core/messages.h"
#include "core/qzdate.h"
#include "data/app_database.h"
#include "declarations/declaration_store.h"
#include "deeds/deed_store.h"

using declarations::DeclarationKey;
using declarations::store::DeclarationCursor;

namespace PMARCAPRESEN_MOD {

// The mark is read and its opposite written on the same row after edit(), so a stored 2 becomes 1.
// The result of update() is not tested on its own; any failure reaches the caller through
// row.error() on the last line.
db::WriteState Execute(const DeclarationKey& key) {
    return db::runWriteStep([&](db::Database& d) {
        DeclarationCursor row(d);
        if (!row.isOpen()) return db::WriteState::from(row.error());
        if (!row.find(key.values())) return db::WriteState::from(row.error());
        if (!row.edit()) return db::WriteState::from(row.error());
        declarations::store::setPresented(row, !declarations::store::isPresented(row));
        row.update();
        return db::WriteState::from(row.error());
    });
}

} // namespace PMARCAPRESEN_MOD

namespace PELIMINADDJJ_MOD {

QString notFoundMessage() {
    return QStringLiteral("La Declaración Jurada ya no existe. No fue Eliminada!");
}

// Deeds are counted before the cursor opens, so a declaration with deeds is never found or
// touched, only reported as HasDeeds.
Outcome Execute(const DeclarationKey& key) {
    Outcome out;
    out.state = db::runWriteStep([&](db::Database& d) {
        db::Error error;
        const auto deeds = declarations::store::countDeeds(d, key, error);
        if (!deeds) return db::WriteState::from(error);
        if (*deeds > 0) {
            out.deletion = Deletion::HasDeeds;
            return db::WriteState::done();
        }
        DeclarationCursor row(d);
        if (!row.isOpen()) return db::WriteState::from(row.error());
        if (!row.find(key.values())) {
            // A find that failed with an error is a failure; one without an error means the row is
            // gone.
            if (row.error()) return db::WriteState::from(row.error());
            out.deletion = Deletion::NotFound;
            return db::WriteState::done();
        }
        if (!row.deleteRow()) return db::WriteState::from(row.error());
        out.deletion = Deletion::Deleted;
        return db::WriteState::done();
    });
    // When the state is not ok, whatever the step recorded becomes Failed, so "Eliminada!" is only
    // shown with an ok state.
    if (!out.state.ok()) out.deletion = Deletion::Failed;

    const auto tell = [](const QString& text) { Msg::box(text, Msg::OkOnly | Msg::Information); };
    switch (out.deletion) {
    case Deletion::Deleted:
        tell(QStringLiteral("Eliminada!"));
        break;
    case Deletion::HasDeeds:
        tell(QStringLiteral("Tiene Operaciones Cargadas. No puede Eliminar!"));
        break;
    case Deletion::NotFound:
        tell(notFoundMessage());
        break;
    case Deletion::Failed:
        db::reportWriteFailure(out.state);
        break;
    }
    return out;
}

} // namespace PELIMINADDJJ_MOD

namespace PCHEQUEAPAGOS_MOD {

// The flag is cleared first and the visitor only ever sets it to 1, so a single unpaid deed among
// many is enough, and a failed read leaves 0.
bool Execute(const DeclarationKey& key, qint16& flag, db::Error* error) {
    flag = 0;
    db::Error e;
    const auto unpaid = [&](const deed_store::DeclarationDeed& deed) {
        if (deed.voucher() > 0 && deed.voucherPaidOn().isEmpty()) flag = 1;
    };
    if (deed_store::forEachDeedOf(db::appDb(), {key.agent, key.year, key.month, key.sequence}, unpaid, e))
        return true;
    if (error) *error = e;
    return false;
}

} // namespace PCHEQUEAPAGOS_MOD
