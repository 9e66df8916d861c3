#pragma once
// WFERIADOS, "Días No Laborables": the non-working days of FERIADO in date order, narrowed
// by year and month (0: all), with their count, and the import of a non-working-day file
// ("Actualizar"). Not modal: the call returns once the list is shown.
//
//     WFERIADOS::QZObjDsp();

#include "reference/panels/entry_fields.h"
#include "reference/reference_lists.h"
#include "ui/runtime/list_section.h"

class WFERIADOS : public ListPanelOf<WFERIADOS, reference::HolidayRow> {
public:
    WFERIADOS();

    qint16 yearFilter() const { return filter_.year(); }
    qint16 monthFilter() const { return filter_.month(); }
    WorkGrid* grid() const { return list().grid(); }

private:
    bool importHolidays(); // Btnactualizar, "Actualizar"

    reference::MonthYearFilter filter_;
};
