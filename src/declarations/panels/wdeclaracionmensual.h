#pragma once
// WDECLARACIONMENSUAL, "Declaración Mensual": the monthly declarations of one agent with
// their totals and three counters, and the hub of the declarations: a new declaration,
// the deeds of one (the deed list), its deletion, its presentation mark (a click on the
// "P" cell), the operations detail and its presentation (file and form).
//
//     WDECLARACIONMENSUAL::QZObjDsp(form, agent);
//
// Form 1 (the main menu): the agent is chosen in the panel's agent list; the grid stays
// empty until then, and lists the agent's declarations once the agent list is left
// (moving through the agents with the arrow keys reloads nothing). Form 0 (the agent
// list): the agent given, which cannot be changed. Modal: the call returns when the panel
// closes and hands both values back unchanged. The rules of the list and of its actions
// are declaration_list (no widgets).

#include "declarations/declaration_list.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/list_section.h"

#include <QString>

class WDECLARACIONMENSUAL
    : public ListPanelOf<WDECLARACIONMENSUAL, declaration_list::DeclarationRow, qint16, QString> {
public:
    WDECLARACIONMENSUAL();

    // The progress text of a recomputation of the totals, in panel 3 of the main window's
    // status bar, where it stays until a panel clears the status bar.
    static void showTotalsProgress(const QString& text);

    const declaration_list::Counters& counters() const { return counters_; }
    QString workingAgent() const { return agent_; }
    WorkGrid* grid() const { return list().grid(); }

protected:
    void afterLoad() override;
    void startEvent() override;   // U18V0C2
    void refreshEvent() override; // U20V0C2: the counters to 0 before a reload
    void displayStep() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void agentChosen();                                   // a choice in the agent list, taken in
    void agentLeft();                                     // U19V0C2: the list reloads
    void cellClicked(int column);                         // U17V0C2
    void countRow(declaration_list::DeclarationRow& row); // U16V0C2
    // A counter as shown: blank when the declarations could not be read.
    QString counted(qint32 count) const;
    // "Trabajar con DDJJ" and "Genera DDJJ": their recomputation shows its progress.
    static declaration_list::After workWith(const declaration_list::DeclarationRow* row,
                                            const declaration_list::OpenDeedList& open);
    static declaration_list::After generate(const declaration_list::DeclarationRow* row,
                                            const declaration_list::OpenPresentation& open);
    declaration_list::Filter filter() const;

    struct YearFilter {
        qint16 year = 0;   // AV16Xano
        qint16 byYear = 0; // AV17Xfiltr
        bool operator==(const YearFilter&) const = default;
    };

    QString agent_;
    qint32 nextLine_ = 0; // "QZ SF LINE" of the next row loaded
    declaration_list::Counters counters_;
    BindingSection<YearFilter> fields_;
};
