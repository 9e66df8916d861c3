/*
 * Carries out the record procedure on the register by mode, numbers a new taxpayer, proposes the
 * next number and looks up a taxpayer's identification number and name. Every write goes through
 * db::runWriteStep, and the delete's existence and deed checks run inside the same step as the
 * removal. A store call that returns false without an error becomes the "not found" refusal.
 */
#include "agents/taxpayer_record.h"

#include "agents/refusals.h"
#include "data/app_database.h"
#include "data/layout_keys.h"

#include <optional>

namespace agents {

QString identificationTypeText(qint16 type) {
    switch (type) {
    case ByCuit:
        return QStringLiteral("CUIT");
    case ByCuil:
        return QStringLiteral("CUIL");
    case ByCdi:
        return QStringLiteral("CDI");
    default:
        return QString();
    }
}

} // namespace agents

namespace {

// The next taxpayer number; nothing, with `state` saying why, when the register
// cannot be read or its numbers are used up.
std::optional<qint16> nextTaxpayerNumber(db::Database& d, db::WriteState& state) {
    db::Error error;
    const auto stored = taxpayer_store::highestNumber(d, error);
    if (!stored) {
        state = db::WriteState::from(error);
        return std::nullopt;
    }
    const qint64 highest = *stored;
    // The comparison is made as qint64 before 1 is added, so the qint16 number cannot wrap. For
    // example, a highest of 41 gives 42, while 32767 is refused.
    if (highest >= agents::kLastTaxpayerNumber) {
        state = db::WriteState::refused(
            agents::ErrNoTaxpayerNumberLeft,
            QStringLiteral("No quedan números libres en el Padrón de Contribuyentes (el último es %1)")
                .arg(agents::kLastTaxpayerNumber));
        return std::nullopt;
    }
    // highestNumber reads 0 when no number is above 0, so an empty register gives 1.
    return qint16(highest + 1);
}

db::WriteState insertAs(db::Database& d, qint16 number, const PGRABAPADRON_MOD::TaxpayerRecord& r) {
    return db::WriteState::from(taxpayer_store::insertTaxpayer(d, number, r));
}

// The deed headers that name the taxpayer; nothing, with `error` set, on failure.
std::optional<qint64> deedsNaming(db::Database& d, qint16 number, db::Error& error) {
    return db::singleNumber(
        d, QStringLiteral("SELECT COUNT(*) FROM PERCABE WHERE %1 = ?1").arg(db::deed_fields::kTaxpayer),
        {int(number)}, error);
}

db::WriteState changeStored(qint16 mode, const PGRABAPADRON_MOD::TaxpayerRecord& r) {
    return db::runWriteStep([&](db::Database& d) {
        db::Error error;
        if (mode == PGRABAPADRON_MOD::Delete) {
            const auto stored = taxpayer_store::isStored(d, r.number, error);
            if (!stored) return db::WriteState::from(error);
            // A number that is not stored is refused as not found before its deeds are counted.
            if (!*stored) return agents::notFound();
            const auto deeds = deedsNaming(d, r.number, error);
            if (!deeds) return db::WriteState::from(error);
            // With one deed the message ends "figura en 1 Escritura"; with three it ends "figura
            // en 3 Escrituras".
            if (*deeds > 0)
                return db::WriteState::refused(
                    agents::ErrTaxpayerInDeeds,
                    QStringLiteral("No se puede eliminar: el Contribuyente figura en %1 %2")
                        .arg(*deeds)
                        .arg(*deeds == 1 ? QStringLiteral("Escritura") : QStringLiteral("Escrituras")));
            // A false with no error means the row was gone by the time of the delete; otherwise
            // any error the store set is passed through from().
            if (!taxpayer_store::deleteTaxpayer(d, r.number, error) && !error) return agents::notFound();
            return db::WriteState::from(error);
        }
        // The update makes no separate existence check: the store's false without an error is the
        // case of a number that is not stored.
        if (!taxpayer_store::updateTaxpayer(d, r, error) && !error) return agents::notFound();
        return db::WriteState::from(error);
    });
}

db::WriteState read(PGRABAPADRON_MOD::TaxpayerRecord& r) {
    db::Error error;
    const auto stored = taxpayer_store::readTaxpayer(db::appDb(), r.number, error);
    // A missing row leaves the record as it came. Only the error tells a failed read apart, and
    // the address of the row is not copied.
    if (!stored) return error ? db::WriteState::from(error) : agents::notFound();
    r.agent = stored->entry.agent;
    r.cuit = stored->entry.cuit;
    r.name = stored->entry.name;
    r.type = stored->entry.type;
    return db::WriteState::done();
}

} // namespace

namespace PGRABAPADRON_MOD {

db::WriteState Execute(const qint16& mode, TaxpayerRecord& record) {
    switch (mode) {
    case Insert:
        return db::runWriteStep([&](db::Database& d) { return insertAs(d, record.number, record); });
    case Update:
    case Delete:
        return changeStored(mode, record);
    case Read:
        return read(record);
    default:
        return db::WriteState::done();
    }
}

// taken is set inside the step but is copied into the record only when the whole step succeeded,
// so a refused or failed insert leaves record.number unchanged.
db::WriteState ExecuteNumbered(TaxpayerRecord& record) {
    qint16 taken = 0;
    const db::WriteState state = db::runWriteStep([&](db::Database& d) {
        db::WriteState refused;
        const auto next = nextTaxpayerNumber(d, refused);
        if (!next) return refused;
        taken = *next;
        return insertAs(d, taken, record);
    });
    if (state.ok()) record.number = taken;
    return state;
}

} // namespace PGRABAPADRON_MOD

namespace PTRAEULTPADRON_MOD {

// next starts at 0, so any failure leaves it at 0; state is set only on failure and otherwise
// stays default-constructed.
db::WriteState Execute(qint16& next) {
    next = 0;
    db::WriteState state;
    if (const auto number = nextTaxpayerNumber(db::appDb(), state)) next = *number;
    return state;
}

} // namespace PTRAEULTPADRON_MOD

namespace PTRAECUITPADRON_MOD {

bool Execute(const qint16& number, Cuit& cuit, QString& name, db::Error& error) {
    const auto stored = taxpayer_store::readTaxpayer(db::appDb(), number, error);
    if (!stored) return false;
    cuit = stored->entry.cuit;
    name = stored->entry.name;
    return true;
}

// The four-argument overload does the work. This one tells a read failure, while a number that is
// simply not stored gives false with no message.
bool Execute(const qint16& number, Cuit& cuit, QString& name) {
    db::Error error;
    if (Execute(number, cuit, name, error)) return true;
    if (error) db::tellError(error);
    return false;
}

} // namespace PTRAECUITPADRON_MOD
