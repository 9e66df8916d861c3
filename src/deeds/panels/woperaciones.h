#pragma once
// WOPERACIONES, "Percepciones": the deeds of one agent in one monthly declaration, with
// the declaration's period, four totals (deeds listed, amount of the live ones, paid
// advance-payment vouchers and their amount), row colours by the deed's state with their
// legend, and the deed actions (new deed, modify, print certificate, advance payment,
// re-activate an annulled deed). Closing it, however it is closed, recomputes the
// declaration.
//
// Its agents and periods lists that cannot be read are told once and the list does not open
// (it recomputes nothing then). Deeds that cannot be read are told once by the list, and the
// totals stay blank until a reload reads them; a due date that could not be read is read
// again by "Genera Boleta de Pago", which issues nothing while it cannot be.
//
//     WOPERACIONES::QZObjDsp(form, agent, year, month, sequence);
//
// Form 0 lists the declaration given (the way the declarations panel calls it); any other
// form lets the user choose the agent and the period in two combos. Modal: the call
// returns when the list has closed and hands the five values back unchanged.
//
// The panels and procedures of other subsystems that the actions open are named entries
// (deed_list_calls.h); the rows, columns and colours are deed_list_rows.h.

#include "core/money.h"
#include "core/qzdate.h"
#include "deeds/panels/deed_list_rows.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/list_section.h"

#include <QString>

#include <optional>

class WOPERACIONES
    : public ListPanelOf<WOPERACIONES, deed_list::DeedRow, qint16, QString, qint16, qint16, qint16> {
public:
    WOPERACIONES();

    // The four totals of the list.
    struct Totals {
        qint32 deeds = 0;        // deeds listed, annulled ones included
        Money liveAmount;        // PCabTotalSel of the live deeds
        qint32 paidVouchers = 0; // live deeds whose advance-payment voucher is paid
        Money paidAmount;        // PCabTotalSel of those
        bool liveOutOfRange = false, paidOutOfRange = false; // a sum beyond the range
    };
    const Totals& totals() const { return totals_; }
    // The declaration's due date (the empty date when the declaration is not stored, or
    // could not be read).
    QzDate dueDate() const { return dueDate_.value_or(QzDate()); }
    QString periodText() const { return periodText_; }
    QString workingAgent() const { return agent_; }
    qint16 workingYear() const { return year_; }
    qint16 workingMonth() const { return month_; }
    qint16 workingSequence() const { return sequence_; }
    WorkGrid* grid() const { return list().grid(); }
    // The row variables as grid values: the current row as the last action or cell move
    // read it (blank after a reload).
    WorkRow rowVariables() const { return list().columns().toWorkRow(list().row()); }
    // The current grid row into the row variables (ReadSelectedRow); nothing without one.
    void ReadSelectedRow() { list().readCurrentRow(); }

protected:
    void startEvent() override;   // U18V0G2
    void refreshEvent() override; // U21V0G2: the totals to 0 before a reload
    void exitEvent() override;    // U24V0G2: recompute the declaration
    void displayStep() override;

private:
    // The actions; true when they did their work (the list then reloads).
    bool newDeed();                                  // U11V0G2
    bool modifyDeed(deed_list::DeedRow& deed);       // U12V0G2
    bool printCertificate(deed_list::DeedRow& deed); // U13V0G2
    bool advancePayment(deed_list::DeedRow& deed);   // U14V0G2
    bool reactivateDeed(deed_list::DeedRow& deed);   // U15V0G2
    bool newForeignDeed();                           // U16V0G2

    void countDeed(const deed_list::DeedRow& deed); // U17V0G2: the per-deed load step
    void agentChosen();                             // U19V0G2 (free mode)
    void periodChosen();                            // U20V0G2 (free mode)
    void fillPeriods();                             // U22V0G2: the agent's declarations
    bool readDueDate();                             // U23V0G2: false when it failed (told)
    BindingSetup<> shownValues();                   // the period and the totals
    bool isListed(const deed_list::DeedRow& deed) const;
    QVariantList declarationKey() const; // agent, year, month, sequence

    QString agent_;
    qint16 year_ = 0;
    qint16 month_ = 0;
    qint16 sequence_ = 0;
    QString periodText_;
    qint32 periodKey_ = 0;
    std::optional<QzDate> dueDate_; // nothing while it could not be read
    Totals totals_;
    BindingSection<> shown_{*this, shownValues()};
};
