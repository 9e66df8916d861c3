#pragma once
// WBIS, "Escritura Bis": the deeds of an agent in one declaration year and month (every
// sequence, protocol, bis and annulled deed included), to pick the deed a new bis deed
// follows.
//
//     WBIS::QZObjDsp(agent, decYear, decMonth, protocol, number, year, bis, sequence);
//
// Modal. "Selecciona" (its button or its menu action) hands back the chosen deed's key with
// the bis raised by one and closes; an empty list selects nothing. Closing any other way
// hands the key back as it was passed. The caller checks whether that key is free.

#include "deeds/deed_key.h"
#include "ui/runtime/list_section.h"

#include <QString>

namespace bis_picker {

// A deed of the list: its key and the declaration it is entered in.
struct BisRow {
    DeedKey deed;
    qint16 decYear = 0;     // DecAno
    qint16 decMonth = 0;    // DecMes
    qint16 decSequence = 0; // DecSec
};

const RowColumns<BisRow>& bisColumns();

} // namespace bis_picker

class WBIS : public ListPanelOf<WBIS, bis_picker::BisRow, QString, qint16, qint16, QString, qint32, qint16,
                                qint16, qint16> {
public:
    WBIS();
    WorkGrid* grid() const { return list().grid(); }
};
