#pragma once
// WPARTIDAINMOBI2, "Visualiza Partida Inmobiliaria": the parcel lines of one operation of
// a deed, read-only, with their count and total over all of them; the read-only twin of
// the parcel list (WPARTIDAINMOBILIARIA).
//
//     WPARTIDAINMOBI2::QZObjDsp(agent, description, operationCode, deedYear, bis,
//                               deedNumber, protocol, sequence);
//
// Modal; hands its eight values back unchanged. "Cerrar", Escape and the close box close it.

#include "parcels/panels/parcel_header.h"

#include <QString>

// U12V1I2, the total to 0 before a reload: parcel_header::LinesPanel.
class WPARTIDAINMOBI2 : public parcel_header::LinesPanel<WPARTIDAINMOBI2, QString, QString, qint16, qint16,
                                                        qint16, qint32, QString, qint16> {
public:
    WPARTIDAINMOBI2();
};
