#pragma once
// The operation entry panels: one taxable operation of a deed, its code from the
// catalogue, its values, its stamp tax and whether the tax was collected; "Grabar" stores
// the line and closes the panel.
//
//   WNUEVAOPERA::QZObjDsp(agent, year, bis, number, protocol, sequence, deedDate, realEstateText)
//       a deed of the agent's own register ("Nueva Operación")
//   WNUEVAOPERAEXTRA::QZObjDsp(same)
//       a deed of another jurisdiction (protocol "E"), with the authorising notary's name
//       and CUIT, real-estate codes only ("Nueva Operación Extraña Jurisdicción")
//
// Both modal; the eight arguments come back unchanged. The rules are the operation
// model's (operations/model/operation_model.h); the panels' fields are bound to it
// (OperationEntry, on the panels' binding section).

#include "core/qzdate.h"
#include "operations/panels/operation_entry.h"
#include "ui/runtime/panel.h"

#include <QString>
#include <QtGlobal>

namespace operations::panels {

// The controls of the entry panels; the foreign one adds the notary's band.
ControlTable operationEntryControls(operation_model::PanelKind kind);

template <class Derived>
class OperationEntryPanel
    : public QzPanelOf<Derived, QString, qint16, qint16, qint32, QString, qint16, QzDate, QString> {
    using Base = QzPanelOf<Derived, QString, qint16, qint16, qint32, QString, qint16, QzDate, QString>;

protected:
    OperationEntryPanel(const char* name, const char* caption, operation_model::PanelKind kind)
        : Base(panelSetup(QString::fromLatin1(name), QString::fromUtf8(caption), {45, 375, 11295, 6825},
                          operationEntryControls(kind))
                   .withoutMenu()
                   // Enter in every control, its buttons too, moves on as Tab does.
                   .withEnterLeavingButtons()),
          entry_(*this, kind) {}

    void afterLoad() override {
        // Tab and Enter pass over the locked fields, which a click still enters.
        keepLockedFieldsOffTab(this);
        this->onClick(QStringLiteral("Btn_bactividad"), [this] { entry_.search(); });
        this->onClick(QStringLiteral("Grabo"), [this] { entry_.save(); });
        this->onClick(QStringLiteral("Btn_refresh"), [this] { entry_.refresh(); });
    }
    void startEvent() override {
        // The deed date counts by its date part.
        std::get<6>(this->arguments()) = std::get<6>(this->arguments()).dateOnly();
        const auto& [agent, year, bis, number, protocol, sequence, deedDate, realEstate] = this->arguments();
        Q_UNUSED(realEstate);
        entry_.start(DeedKey::inProcedureOrder(agent, year, bis, number, protocol, sequence), deedDate);
    }

private:
    OperationEntry entry_;
};

class WNUEVAOPERA : public OperationEntryPanel<WNUEVAOPERA> {
public:
    WNUEVAOPERA()
        : OperationEntryPanel("WNUEVAOPERA", "Nueva Operación", operation_model::PanelKind::OwnRegister) {}
};

class WNUEVAOPERAEXTRA : public OperationEntryPanel<WNUEVAOPERAEXTRA> {
public:
    WNUEVAOPERAEXTRA()
        : OperationEntryPanel("WNUEVAOPERAEXTRA", "Nueva Operación Extraña Jurisdicción",
                              operation_model::PanelKind::ForeignJurisdiction) {}
};

} // namespace operations::panels
