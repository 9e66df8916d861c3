#pragma once
// What the parcel list and the parcel view share on screen: the deed and operation
// header, the grid and the count and total fields (their control table), and the
// showing of those values.

#include "core/money.h"
#include "parcels/panels/parcel_rows.h"
#include "ui/runtime/binding_section.h"
#include "ui/runtime/controls.h"
#include "ui/runtime/list_section.h"

#include <QString>
#include <functional>
#include <optional>
#include <utility>

namespace parcel_header {

// The controls of both panels but their buttons, in the places of the list.
ControlTable controls();

// The count of lines, written by the list when a load ends.
inline const RowCountField kRowCount{QStringLiteral("edtQZVXson"), QStringLiteral("###0;-##0")};

// The protocol list, whose entry the panel selects through its binding.
inline const QString kProtocolList = QStringLiteral("cmbQZVPcabespro");

// The deed and the operation the panel shows but the protocol list: the deed's number,
// year and bis, the operation's code and description, and the total of the lines loaded
// (`total` gives it, with whether it went beyond the amounts the system holds; nothing,
// shown blank, when the lines could not be read).
QList<ShownField> shownHeader(std::function<qint32()> number, std::function<qint16()> year,
                              std::function<qint16()> bis, std::function<qint16()> code,
                              std::function<QString()> description,
                              std::function<std::optional<std::pair<Money, bool>>()> total);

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
        header_.showFields();
        displayStep();
    }
    void displayStep() override { this->combo(kProtocolList).SetIdx(this->template arg<6>()); }

private:
    Money total_;
    bool totalOutOfRange_ = false; // the sum went beyond the amounts the system holds
    BindingSetup<> header() {
        BindingSetup<> setup;
        setup.shown = shownHeader(
            [this] { return this->template arg<5>(); }, [this] { return this->template arg<3>(); },
            [this] { return this->template arg<4>(); }, [this] { return this->template arg<2>(); },
            [this] { return this->template arg<1>(); },
            [this]() -> std::optional<std::pair<Money, bool>> {
                if (this->list().loadFailed()) return std::nullopt; // not the total of no line
                return std::pair{total_, totalOutOfRange_};
            });
        return setup;
    }
    BindingSection<> header_{*this, header()};
};

} // namespace parcel_header
