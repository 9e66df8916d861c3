#include "agents/agent_record.h"

#include "agents/cuit.h"
#include "agents/refusals.h"
#include "data/app_database.h"
#include "data/cursor.h"

namespace PGRABAMAE_MOD {

namespace {

class AgentCursor : public db::Cursor {
public:
    explicit AgentCursor(db::Database& d)
        : db::Cursor(d, QStringLiteral("MAESTRO"), QStringLiteral("IMAESTRO")) {}
};

// Every column the record procedure writes but the key and the due day.
void writeValues(db::Cursor& c, const AgentRecord& r) {
    c.set(QStringLiteral("MaeBolPago"), int(r.maeBolPago));
    c.set(QStringLiteral("MaeCalle"), r.maeCalle);
    c.set(QStringLiteral("MaeConsAno"), int(r.maeConsAno));
    c.set(QStringLiteral("MaeConsNro"), int(r.maeConsNro));
    c.set(QStringLiteral("MaeCuit"), r.maeCuit);
    c.set(QStringLiteral("MaeDpto"), r.maeDpto);
    c.set(QStringLiteral("MaeEscAno"), int(r.maeEscAno));
    c.set(QStringLiteral("MaeEscNro"), int(r.maeEscNro));
    c.set(QStringLiteral("MaeFecIni"), r.maeFecIni);
    c.set(QStringLiteral("MaeGrupo"), QStringLiteral("RS"));
    c.set(QStringLiteral("MaeLet"), r.maeLet);
    c.set(QStringLiteral("MaeMail"), r.maeMail);
    c.set(QStringLiteral("MaeNombre"), r.maeNombre);
    c.set(QStringLiteral("MaeNroReg"), int(r.maeNroReg));
    c.set(QStringLiteral("MaeOfic"), r.maeOfic);
    c.set(QStringLiteral("MaePiso"), r.maePiso);
    c.set(QStringLiteral("MaePuerta"), int(r.maePuerta));
    c.set(QStringLiteral("MaeRec"), int(r.maeRec));
    c.set(QStringLiteral("MaeReg"), int(r.maeReg));
    c.set(QStringLiteral("MaeTel"), r.maeTel);
    c.set(QStringLiteral("MaeTit_ads"), r.maeTitAds);
    c.set(QStringLiteral("LocCod"), int(r.locCod));
    c.set(QStringLiteral("MaeTAgente"), r.maeTAgente);
    c.set(QStringLiteral("MaeTCuit"), r.maeTCuit);
    c.set(QStringLiteral("MaeTipo"), r.maeTipo);
    c.set(QStringLiteral("MaeTNom"), r.maeTNom);
    c.set(QStringLiteral("MAEESCBANO"), int(r.maeEscBAno));
    c.set(QStringLiteral("MAEESCBNRO"), int(r.maeEscBNro));
}

void readValues(const db::Cursor& c, AgentRecord& r) {
    r.maeBolPago = c.int16(QStringLiteral("MaeBolPago"));
    r.maeCalle = c.text(QStringLiteral("MaeCalle"));
    r.maeConsAno = c.int16(QStringLiteral("MaeConsAno"));
    r.maeConsNro = c.int32(QStringLiteral("MaeConsNro"));
    r.maeCuit = c.money(QStringLiteral("MaeCuit"));
    r.maeDpto = c.text(QStringLiteral("MaeDpto"));
    r.maeEscAno = c.int16(QStringLiteral("MaeEscAno"));
    r.maeEscNro = c.int32(QStringLiteral("MaeEscNro"));
    r.maeFecIni = c.date(QStringLiteral("MaeFecIni"));
    r.maeLet = c.text(QStringLiteral("MaeLet"));
    r.maeMail = c.text(QStringLiteral("MaeMail"));
    r.maeNombre = c.text(QStringLiteral("MaeNombre"));
    r.maeNroReg = c.int16(QStringLiteral("MaeNroReg"));
    r.maeOfic = c.text(QStringLiteral("MaeOfic"));
    r.maePiso = c.text(QStringLiteral("MaePiso"));
    r.maePuerta = c.int32(QStringLiteral("MaePuerta"));
    r.maeRec = c.int16(QStringLiteral("MaeRec"));
    r.maeReg = c.int32(QStringLiteral("MaeReg"));
    r.maeTel = c.text(QStringLiteral("MaeTel"));
    r.maeTitAds = c.text(QStringLiteral("MaeTit_ads"));
    r.locCod = c.int16(QStringLiteral("LocCod"));
    r.maeTAgente = c.text(QStringLiteral("MaeTAgente"));
    r.maeTCuit = c.money(QStringLiteral("MaeTCuit"));
    r.maeTipo = c.text(QStringLiteral("MaeTipo"));
    r.maeTNom = c.text(QStringLiteral("MaeTNom"));
    r.maeEscBAno = c.int16(QStringLiteral("MAEESCBANO"));
    r.maeEscBNro = c.int32(QStringLiteral("MAEESCBNRO"));
}

// A CUIT that is stored is 0 or carries its check digit.
db::WriteState checkCuits(const AgentRecord& r) {
    for (const Money& cuit : {r.maeCuit, r.maeTCuit}) {
        if (cuit.isZero()) continue;
        const agents::CuitCheck check = agents::checkCuit(cuit);
        if (!check.valid) return db::WriteState::refused(agents::ErrInvalidCuit, check.message);
    }
    return db::WriteState::done();
}

db::WriteState insert(const AgentRecord& r) {
    return db::runWriteStep([&](db::Database& d) {
        AgentCursor c(d);
        if (!c.isOpen()) return db::WriteState::from(c.error());
        c.addNew();
        c.set(QStringLiteral("MaeAgente"), r.maeAgente);
        writeValues(c, r);
        c.set(QStringLiteral("MaeDia"), int(agents::dueDay(r.maeCuit)));
        c.update();
        return db::WriteState::from(c.error());
    });
}

db::WriteState update(const AgentRecord& r) {
    return db::runWriteStep([&](db::Database& d) {
        AgentCursor c(d);
        if (!c.isOpen()) return db::WriteState::from(c.error());
        if (!c.find({r.maeAgente})) return agents::notFound();
        if (!c.edit()) return db::WriteState::from(c.error());
        writeValues(c, r);
        c.update();
        return db::WriteState::from(c.error());
    });
}

db::WriteState read(AgentRecord& r) {
    AgentCursor c(db::appDb());
    if (!c.isOpen()) return db::WriteState::from(c.error());
    if (!c.find({r.maeAgente})) return agents::notFound();
    readValues(c, r);
    return db::WriteState::done();
}

} // namespace

db::WriteState Execute(const qint16& mode, AgentRecord& record) {
    switch (mode) {
    case Insert:
    case Update: {
        const db::WriteState cuits = checkCuits(record);
        if (!cuits.ok()) return cuits;
        return mode == Insert ? insert(record) : update(record);
    }
    case Read:
        return read(record);
    default:
        return db::WriteState::done();
    }
}

} // namespace PGRABAMAE_MOD
