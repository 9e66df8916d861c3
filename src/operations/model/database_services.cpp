#include "operations/model/database_services.h"

#include "data/cursor.h"
#include "operations/model/cuit_check_digit.h"

#include <QDebug>

namespace operation_model {

qint16 realEstateFlagOf(db::Database& database, qint16 code) {
    db::Cursor opera(database, QStringLiteral("OPERA"), QStringLiteral("IOPERA"));
    if (!opera.find({int(code)})) return 0;
    return opera.int16(QStringLiteral("OperaInmue"));
}

bool deedHoldsCodeIn(db::Database& database, const DeedKey& deed, qint16 code) {
    db::Statement st(
        database,
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM PERDETA WHERE MaeAgente = ?1 AND PCabEsPro = ?2 "
                       "AND PCabEsNro = ?3 AND PCabEsAno = ?4 AND PCabEsBis = ?5 AND "
                       "PCabEsSec = ?6 AND PDetOperaNro = ?7 AND PDetNro > 0)"));
    st.bindAll(deed.values());
    st.bind(7, int(code));
    if (!st.next()) {
        qWarning() << "deedHoldsCodeIn:" << st.error().text;
        return false;
    }
    return st.int64(0) != 0;
}

OperationServices databaseServices(db::Database& database) {
    OperationServices s;
    s.realEstateFlag = [&database](qint16 code) { return realEstateFlagOf(database, code); };
    s.deedHoldsCode = [&database](const DeedKey& deed, qint16 code) {
        return deedHoldsCodeIn(database, deed, code);
    };
    s.checkCuit = cuitRefusal;
    // Plugged in by thin adapters once their entries are in the program:
    //   catalogueEntry     PTRAENOMENCLA_MOD::Execute (the catalogue fetch): found flag 0 -> nothing,
    //                      else the entry with its base and yearly rates;
    //   businessDaysAfter  PVENFINAL_MOD::Execute (start date, business days, out due date);
    //   storeLine          PGRABADETALLE_MOD::Execute (the line store), with the resolution number
    //                      and year, telling a refused insert;
    //   confirmParcels     PGRABAINMUE_MOD::Execute (deed key, block 0, code, total 0, mode 1);
    //   removeParcels      the parcel blocks' removal of one code (PELIMINAINMUE_MOD);
    // and by the panels: enterParcels (WPARTIDAINMOBILIARIA) and askCollection (WPERCIBE).
    return s;
}

} // namespace operation_model
