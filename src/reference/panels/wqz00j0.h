#pragma once
// WQZ00J0, "Lista de Selección VENAGENTE": the due dates of VENAGENTE from a key on, each
// filter a lower bound (year through the starting key; month, due day and date on every
// row; the description a contains-pattern). "Confirmar", a double click on a row or the
// menu's Confirmar hands back the key of the current row; "Cerrar", Esc or the close box
// hand back 0, 0, 0. Enter does not choose: it moves on as Tab. Modal; the incoming
// values are not used.
//
//     WQZ00J0::QZObjDsp(year, month, day);

#include "reference/reference_lists.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/list_section.h"

class WQZ00J0 : public ListPanelOf<WQZ00J0, reference::DueDateRow, qint16, qint16, qint16> {
public:
    WQZ00J0();

    const reference::DueDateFilters& filters() const { return filters_; }
    WorkGrid* grid() const { return list().grid(); }

protected:
    void afterLoad() override;
    void startEvent() override;
    void Form_KeyDown(int& key, Qt::KeyboardModifiers shift) override;

private:
    reference::DueDateFilters filters_;
    BindingSection<reference::DueDateFilters> fields_;
};
