#pragma once
// What the parcel list and the parcel view share on screen: the deed and operation
// header, the grid and the count and total fields (their control table), and the
// showing of those values.

#include "core/money.h"
#include "parcels/panels/parcel_rows.h"
#include "ui/runtime/controls.h"
#include "ui/runtime/list_section.h"

#include <QString>

class QzPanel;

namespace parcel_header {

// The controls of both panels but their buttons, in the places of the list.
ControlTable controls();

// The deed and the operation the panel shows.
struct Shown {
    qint32 number = 0;
    qint16 year = 0;
    qint16 bis = 0;
    qint16 code = 0;
    QString description;
    Money total;
    bool totalOutOfRange = false;
};

// The count of lines, written by the list when a load ends.
inline const RowCountField kRowCount{QStringLiteral("edtQZVXson"), QStringLiteral("###0;-##0")};

// The protocol list, whose entry the panel selects through its binding.
inline const QString kProtocolList = QStringLiteral("cmbQZVPcabespro");

// Writes the values into the panel's fields but the protocol list.
void show(QzPanel& panel, const Shown& values);

// The base of both panels, whose arguments begin (agent, description, operation code, deed
// year, bis, deed number, protocol, sequence): the header shows the deed and the operation
// with the total of the lines loaded.
template <class Derived, class... Args>
class LinesPanel : public ListPanelOf<Derived, parcel_rows::LineRow, Args...> {
    using Base = ListPanelOf<Derived, parcel_rows::LineRow, Args...>;

public:
    Money total() const { return total_; }

protected:
    using Base::Base;
    // The Load event: the line's amount into the total.
    void countLine(const parcel_rows::LineRow& r) {
        totalOutOfRange_ |= !addInto(total_, r.parcel.values.amount);
    }
    // The total to 0 before a reload.
    void refreshEvent() override {
        total_ = Money();
        totalOutOfRange_ = false;
        displayStep();
    }
    void displayStep() override {
        this->combo(kProtocolList).SetIdx(this->template arg<6>());
        show(*this, {.number = this->template arg<5>(),
                     .year = this->template arg<3>(),
                     .bis = this->template arg<4>(),
                     .code = this->template arg<2>(),
                     .description = this->template arg<1>(),
                     .total = total_,
                     .totalOutOfRange = totalOutOfRange_});
    }

private:
    Money total_;
    bool totalOutOfRange_ = false; // the sum went beyond the amounts the system holds
};

} // namespace parcel_header
