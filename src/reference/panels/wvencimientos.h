#pragma once
// WVENCIMIENTOS, "Vencimientos": the agents above; below, the due dates of VENAGENTE whose
// due day is the due day of the agent on the current row (0 when there is none, which
// lists only rows of due day 0), narrowed by year and month (0: all), with their count.
// "Modificar" opens the due-date form TVENAGENTE on the current due date (0/0/0 on an
// empty list); "Actualizar" imports a due-date file. Not modal: the call returns once the
// panel is shown, and a second call while it is open changes nothing.
//
//     WVENCIMIENTOS::QZObjDsp();

#include "reference/panels/entry_fields.h"
#include "reference/panels/reference_rows.h"
#include "ui/runtime/list_section.h"

class WVENCIMIENTOS : public QzPanelOf<WVENCIMIENTOS> {
public:
    WVENCIMIENTOS();
    ~WVENCIMIENTOS() override;

    qint16 dueDayFilter() const { return dueDay_; }
    qint16 yearFilter() const { return filter_.year(); }
    qint16 monthFilter() const { return filter_.month(); }
    WorkGrid* agentsGrid() const;
    WorkGrid* dueDatesGrid() const;

protected:
    void afterLoad() override;
    void Form_KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void ReadChangedControl() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class AgentList;
    class DueDateList;
    bool modifyDueDate(reference::DueDateRow& row); // "Modificar"
    bool importDueDates();                          // "Actualizar"
    void takeDueDayFromAgent();                     // U15V0W2, before every due-date load
    void agentRowChanged(qint64 previousBookmark);
    void filterChanged(); // a year or month read changed

    std::unique_ptr<AgentList> agents_;
    std::unique_ptr<DueDateList> dueDates_;
    reference::MonthYearFilter filter_;
    qint16 dueDay_ = 0;
    // The refresh routine under way reloads both grids (the start, F5, "Renovar",
    // Btn_refresh, an action); false when only a changed filter asked it: then the agents
    // stay as they are and the due dates reload keeping their row.
    bool bothGrids_ = true;
    // A changed year or month waits (filterWaiting_) for the next refresh routine or load of
    // the due dates; the refresh run as the agents grid gets the focus (enteringAgents_) is
    // the agents grid's own, which has no filter, and leaves it waiting.
    bool enteringAgents_ = false;
    bool filterWaiting_ = false;
};
