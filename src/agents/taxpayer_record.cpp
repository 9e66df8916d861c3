#include "agents/taxpayer_record.h"

#include "agents/cuit.h"
#include "agents/refusals.h"
#include "data/app_database.h"
#include "data/cursor.h"
#include "data/layout_keys.h"

#include <optional>

namespace agents {

QString identificationTypeText(qint16 type) {
    switch (type) {
    case Cuit:
        return QStringLiteral("CUIT");
    case Cuil:
        return QStringLiteral("CUIL");
    case Cdi:
        return QStringLiteral("CDI");
    default:
        return QString();
    }
}

std::optional<bool> taxpayerStored(db::Database& d, qint16 number, db::Error& error) {
    db::Statement st(d, QStringLiteral("SELECT 1 FROM PADRON WHERE PadronNro = ?1 LIMIT 1"));
    st.bind(1, int(number));
    if (st.next()) return true;
    if (!st.ok()) {
        error = st.error();
        return std::nullopt;
    }
    return false;
}

} // namespace agents

namespace {

class TaxpayerCursor : public db::Cursor {
public:
    explicit TaxpayerCursor(db::Database& d)
        : db::Cursor(d, QStringLiteral("PADRON"), QStringLiteral("IPADRON")) {}
};

// The next taxpayer number; nothing, with `state` saying why, when the register
// cannot be read or its numbers are used up.
std::optional<qint16> nextTaxpayerNumber(db::Database& d, db::WriteState& state) {
    db::Statement st(d, QStringLiteral("SELECT MAX(PadronNro) FROM PADRON WHERE PadronNro > 0"));
    if (!st.next()) {
        state = db::WriteState::from(st.error());
        return std::nullopt;
    }
    const qint64 highest = st.isNull(0) ? 0 : st.int64(0);
    if (highest >= agents::kLastTaxpayerNumber) {
        state = db::WriteState::refused(
            agents::ErrNoTaxpayerNumberLeft,
            QStringLiteral("No quedan números libres en el Padrón de Contribuyentes (el último es %1)")
                .arg(agents::kLastTaxpayerNumber));
        return std::nullopt;
    }
    return qint16(highest + 1);
}

// An identification number that is stored is 0, a "CDI", or carries its check digit.
db::WriteState checkIdentification(const PGRABAPADRON_MOD::TaxpayerRecord& r) {
    if (r.cuit.isZero() || r.type == agents::Cdi) return db::WriteState::done();
    const agents::CuitCheck check = agents::checkCuit(r.cuit);
    if (check.valid) return db::WriteState::done();
    return db::WriteState::refused(agents::ErrInvalidCuit, check.message);
}

void setValues(db::Cursor& c, const PGRABAPADRON_MOD::TaxpayerRecord& r) {
    c.set(QStringLiteral("MaeAgente"), r.agent);
    c.set(QStringLiteral("PadronNomCont"), r.name);
    c.set(QStringLiteral("PadronTipo"), int(r.type));
    c.set(QStringLiteral("PadronCuitCont"), r.cuit);
}

db::WriteState insertAs(db::Database& d, qint16 number, const PGRABAPADRON_MOD::TaxpayerRecord& r) {
    TaxpayerCursor c(d);
    if (!c.isOpen()) return db::WriteState::from(c.error());
    c.addNew();
    c.set(QStringLiteral("PadronNro"), int(number));
    setValues(c, r);
    c.update();
    return db::WriteState::from(c.error());
}

// The deed headers that name the taxpayer; nothing, with `state` set, on failure.
std::optional<qint64> deedsNaming(db::Database& d, qint16 number, db::WriteState& state) {
    db::Statement st(
        d, QStringLiteral("SELECT COUNT(*) FROM PERCABE WHERE %1 = ?1").arg(db::deed_fields::kTaxpayer));
    st.bind(1, int(number));
    if (!st.next()) {
        state = db::WriteState::from(st.error());
        return std::nullopt;
    }
    return st.int64(0);
}

db::WriteState changeStored(qint16 mode, const PGRABAPADRON_MOD::TaxpayerRecord& r) {
    return db::runWriteStep([&](db::Database& d) {
        TaxpayerCursor c(d);
        if (!c.isOpen()) return db::WriteState::from(c.error());
        if (!c.find({int(r.number)})) return agents::notFound();
        if (mode == PGRABAPADRON_MOD::Delete) {
            db::WriteState state;
            const auto deeds = deedsNaming(d, r.number, state);
            if (!deeds) return state;
            if (*deeds > 0)
                return db::WriteState::refused(
                    agents::ErrTaxpayerInDeeds,
                    QStringLiteral("No se puede eliminar: el Contribuyente figura en %1 %2")
                        .arg(*deeds)
                        .arg(*deeds == 1 ? QStringLiteral("Escritura") : QStringLiteral("Escrituras")));
            c.deleteRow();
            return db::WriteState::from(c.error());
        }
        if (!c.edit()) return db::WriteState::from(c.error());
        setValues(c, r);
        c.update();
        return db::WriteState::from(c.error());
    });
}

db::WriteState read(PGRABAPADRON_MOD::TaxpayerRecord& r) {
    TaxpayerCursor c(db::appDb());
    if (!c.isOpen()) return db::WriteState::from(c.error());
    if (!c.find({int(r.number)})) return agents::notFound();
    r.agent = c.text(QStringLiteral("MaeAgente"));
    r.cuit = c.money(QStringLiteral("PadronCuitCont"));
    r.name = c.text(QStringLiteral("PadronNomCont"));
    r.type = c.int16(QStringLiteral("PadronTipo"));
    return db::WriteState::done();
}

} // namespace

namespace PGRABAPADRON_MOD {

db::WriteState Execute(const qint16& mode, TaxpayerRecord& record) {
    switch (mode) {
    case Insert:
    case Update: {
        const db::WriteState check = checkIdentification(record);
        if (!check.ok()) return check;
        if (mode == Update) return changeStored(mode, record);
        return db::runWriteStep([&](db::Database& d) { return insertAs(d, record.number, record); });
    }
    case Delete:
        return changeStored(mode, record);
    case Read:
        return read(record);
    default:
        return db::WriteState::done();
    }
}

db::WriteState ExecuteNumbered(TaxpayerRecord& record) {
    const db::WriteState check = checkIdentification(record);
    if (!check.ok()) return check;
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

db::WriteState Execute(qint16& next) {
    next = 0;
    db::WriteState state;
    if (const auto number = nextTaxpayerNumber(db::appDb(), state)) next = *number;
    return state;
}

} // namespace PTRAEULTPADRON_MOD

namespace PTRAECUITPADRON_MOD {

bool Execute(const qint16& number, Money& cuit, QString& name) {
    TaxpayerCursor c(db::appDb());
    if (!c.isOpen() || !c.find({int(number)})) return false;
    cuit = c.money(QStringLiteral("PadronCuitCont"));
    name = c.text(QStringLiteral("PadronNomCont"));
    return true;
}

} // namespace PTRAECUITPADRON_MOD
