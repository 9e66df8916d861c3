#pragma once
// WCARGAPADRONMODIF, "Carga Padron Modif": one parcel line of a deed's real-estate
// operation, entered ("INS") or changed ("UPD"): the cadastral designation, the
// certificate, the undivided share, the property type and the fiscal valuation, from
// which the reference valuation (VIR) is computed, and the agreed price, from which the
// amount (the parcel's taxable base) is computed. "Grabar" checks the line, computes the
// VIR and the amount again from the values on screen and stores the line
// (PGRABADATOSPADRON_MOD), then closes.
//
//     WCARGAPADRONMODIF::QZObjDsp(agent, deedYear, bis, deedNumber, protocol, sequence,
//                                 block, line, mode, basePercentage, operationCode);
//
// Modal. `block` and `line` come back as the store left them: a line stored in a new
// block hands back that block's number, a new line its number. The rules are
// parcels/parcel_line_rules.h.

#include "core/money.h"
#include "parcels/parcel_line.h"
#include "ui/runtime/binding_section.h"

#include <QString>

class WCARGAPADRONMODIF
    : public RecordFormOf<WCARGAPADRONMODIF, parcels::ParcelLine, QString, qint16, qint16, qint32, QString,
                          qint16, qint16, qint16, QString, Money, qint16> {
public:
    WCARGAPADRONMODIF();

protected:
    void afterLoad() override;
    void startEvent() override; // loads the line of "UPD"

private:
    bool store(parcels::ParcelLine& line); // U11V1K2: the save after its checks
    // Shows the message of a field exit; the focus moves on.
    static QString tell(const QString& message);
};
