#pragma once
// WPARTIDAINMOBI2, "Visualiza Partida Inmobiliaria": the parcel lines of one operation of
// a deed, read-only, with their count and total over all of them; the read-only twin of
// the parcel list (WPARTIDAINMOBILIARIA).
//
//     WPARTIDAINMOBI2::QZObjDsp(agent, description, operationCode, deedYear, bis,
//                               deedNumber, protocol, sequence);
//
// Modal; hands its eight values back unchanged. "Cerrar", Escape and the close box close it.

#include "core/money.h"
#include "parcels/panels/parcel_rows.h"
#include "ui/runtime/list_section.h"

#include <QString>

class WPARTIDAINMOBI2 : public ListPanelOf<WPARTIDAINMOBI2, parcel_rows::LineRow, QString, QString, qint16,
                                           qint16, qint16, qint32, QString, qint16> {
public:
    WPARTIDAINMOBI2();

    Money total() const { return total_; }

protected:
    void refreshEvent() override; // U12V1I2: the total to 0 before a reload
    void displayStep() override;

private:
    Money total_;
    bool totalOutOfRange_ = false; // the sum went beyond the amounts the system holds
};
