#pragma once
// WOPERACIONES, "Percepciones": the deeds of one agent in one monthly declaration, with
// the declaration's period, four totals (deeds listed, amount of the live ones, paid
// advance-payment vouchers and their amount), row colours by the deed's state with their
// legend, and the deed actions (new deed, modify, print certificate, advance payment,
// re-activate an annulled deed). Closing it, however it is closed, recomputes the
// declaration.
//
//     WOPERACIONES::QZObjDsp(form, agent, year, month, sequence);
//
// Form 0 lists the declaration given (the way the declarations panel calls it); any other
// form lets the user choose the agent and the period in two combos. Modal: the call
// returns when the list has closed and hands the five values back unchanged.
//
// The panels and procedures of other subsystems that the actions open are reached through
// deed_list::calls() (deed_list_calls.h).

#include "framework/base/money.h"
#include "framework/base/qzdate.h"
#include "framework/lists/qzdcjet.h"
#include "framework/lists/work_list.h"
#include "framework/runtime/panel.h"

#include <QString>
#include <functional>
#include <memory>

class WorkGrid;
namespace db {
class Cursor;
}

class WOPERACIONES : public QzPanelOf<WOPERACIONES, qint16, QString, qint16, qint16, qint16> {
public:
    WOPERACIONES();
    ~WOPERACIONES() override;

    // Installs the free-choice list under the name "WOPERACIONES" of the object registry.
    static void registerObject();

    // The four totals of the list.
    struct Totals {
        qint32 deeds = 0;        // deeds listed, annulled ones included
        Money liveAmount;        // PCabTotalSel of the live deeds
        qint32 paidVouchers = 0; // live deeds whose advance-payment voucher is paid
        Money paidAmount;        // PCabTotalSel of those
    };
    const Totals& totals() const { return totals_; }
    // The declaration's due date (the empty date when the declaration is not stored).
    QzDate dueDate() const { return dueDate_; }
    QString periodText() const { return periodText_; }
    QString workingAgent() const { return agent_; }
    qint16 workingYear() const { return year_; }
    qint16 workingMonth() const { return month_; }
    qint16 workingSequence() const { return sequence_; }
    WorkGrid* grid() const { return grid_; }
    // The row variables: the current grid row as the last action read it (blank after a
    // reload).
    const WorkRow& rowVariables() const { return row_; }

    // The current grid row into the row variables; nothing (they keep their values) when
    // the grid has no current row or the list is empty.
    void ReadSelectedRow();
    // Writes the row variables into the grid's current row with their display rules and
    // colours; nothing when there is no current row.
    void RenderRow();

    // The actions, as their buttons run them (under the handler guard).
    void U11V0G2(); // new deed
    void U12V0G2(); // modify the current deed
    void U13V0G2(); // print the current deed's certificate
    void U14V0G2(); // advance-payment voucher of the current deed
    void U15V0G2(); // re-activate the current annulled deed
    void U16V0G2(); // new deed of another jurisdiction

protected:
    void afterLoad() override;
    bool createWorkTable() override;
    void bindLists() override;
    void loadPictures() override;
    void openBaseTables() override;
    void startEvent() override;
    void exitEvent() override;
    void closeResources() override;
    void reloadList(bool keepPosition) override;
    void readGridRow() override { ReadSelectedRow(); }
    void displayStep() override;
    void blankStep() override;

private:
    class DeedSource;
    friend class DeedSource;

    void U17V0G2(const WorkRow& deed); // per-deed load step: totals
    void U19V0G2();                    // agent chosen (free mode)
    void U20V0G2();                    // period chosen (free mode)
    void U21V0G2();                    // totals to 0 before a reload
    void U22V0G2();                    // the agent's declarations into the period combo
    void U23V0G2();                    // the declaration's due date
    void U24V0G2();                    // exit: recompute the declaration
    void showTotals();
    void applyStyles(int viewRow, const WorkRow& values);
    // Ends an action that asked no reload.
    void endWithoutReload();
    // The new-deed panels, on the list's declaration.
    void openNewDeed(const std::function<void(QString&, qint16&, qint16&, qint16&)>& call);
    bool hasCurrentRow() const;

    WorkGrid* grid_ = nullptr;
    std::unique_ptr<WorkList> list_;
    std::unique_ptr<DeedSource> source_;
    std::unique_ptr<db::Cursor> deeds_;        // PERCABE on IPERCABE: the list
    std::unique_ptr<db::Cursor> declarations_; // DECLARA on IDECLARA: the due date
    std::unique_ptr<db::Cursor> periods_;      // DECLARA on IDECLARA: the period combo
    QZDCJET agentCombo_;
    QZDCJET periodCombo_;

    QString agent_;
    qint16 year_ = 0;
    qint16 month_ = 0;
    qint16 sequence_ = 0;
    QString periodText_;
    qint32 periodKey_ = 0;
    QzDate dueDate_;
    Totals totals_;
    WorkRow row_;
};
