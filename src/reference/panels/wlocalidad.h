#pragma once
// WLOCALIDAD, "Localidad": the localities filtered by a part of their name, with their
// count; new localities and changes go through TLOCALIDAD.
//
//     WLOCALIDAD::QZObjDsp(postalCode, selection, code, name, province);
//
// Selection 0 keeps the table (the main menu); any other value picks (the agent form):
// the button "Seleccionar" shows, and it (or the menu action "Seleccionar", in both
// modes) hands the current row's postal code, code, name and province back and closes.
// Without a row it stays open. Closed any other way, the four values come back as they
// were passed. Modal; the selection flag comes back unchanged. The postal code passed in
// is not a filter.

#include "ui/runtime/list_section.h"

#include <QString>

namespace locality_list {

// One locality of the list.
struct LocalityRow {
    qint16 code = 0;     // LocCod (a hidden column, read back whole)
    qint16 province = 0; // LocProv, shown by its name
    QString name;        // LocDes
    QString postalCode;  // LocPos
};

const RowColumns<LocalityRow>& localityColumns();

} // namespace locality_list

class WLOCALIDAD
    : public ListPanelOf<WLOCALIDAD, locality_list::LocalityRow, QString, qint16, qint16, QString, qint16> {
public:
    WLOCALIDAD();
    using ListPanelOf::list;

protected:
    void startEvent() override;

private:
    bool newLocality();                                       // U12V032
    bool modifyLocality(const locality_list::LocalityRow& r); // U13V032
};
