#include "agents/panels/wdatoscontrib.h"

#include "agents/agent_store.h"
#include "agents/taxpayer_form_rules.h"
#include "core/messages.h"
#include "ui/runtime/common_controls.h"

#include <QTimer>

using PGRABAPADRON_MOD::TaxpayerRecord;
namespace rules = taxpayer_form_rules;

namespace {

const QString kSave = QStringLiteral("Grabar");

ControlTable controls() {
    using namespace ctl;
    return {
        image("bmp2", {0, 0, 10440, 3390}, ".\\fondonoval.JPG"),
        label("lbl1", {3300, 240, 4500, 240}, "D a t o s    P e r s o n a l e s").font(look::sansBold(9.75)),
        label("lbl2", {240, 870, 2000, 195}, "Nombre Agente").font(labels),
        combo("dynQZVMaeagente", {2400, 810, 4500, 315})
            .font(courier)
            .tab(0)
            .listFrom(agent_store::kTable, agent_store::field::kAgent, agent_store::field::kName),
        label("lbl3", {240, 1320, 2000, 195}, "Apellido Nombre / R.S.").font(labels),
        field("edtQZVPadronnomcont", {2400, 1260, 4500, 285}).maxLength(40).font(courier).tab(1),
        label("lbl4", {240, 1770, 2000, 195}, "Tipo Identificación").font(labels),
        combo("cmbQZVPadrontipo", {2400, 1710, 1300, 315})
            .font(courier)
            .tab(2)
            .entries({{1, "CUIT"}, {2, "CUIL"}, {3, "CDI"}}),
        label("lbl5", {240, 2220, 2000, 195}, "Nro").font(labels),
        numberField("edtQZVPadroncuitcont", {2400, 2160, 1500, 285}).maxLength(11).font(courier).tab(3),
        saveButton("Grabo", 9570, 300).tab(4),
        cancelButton(9570, 1020).tab(5),
        // The title takes the focus too; it follows the buttons so that the form opens on the
        // agent.
        field("edtQZVTitulo", {240, 150, 2700, 375})
            .readOnly()
            .font(FontSpec{look::courier(14.25).family, 14.25, true})
            .textColour(look::kTitleBlue),
    };
}

} // namespace

WDATOSCONTRIB::WDATOSCONTRIB()
    : RecordFormOf(panelSetup("WDATOSCONTRIB", "Datos del Contribuyente", {45, 360, 10440, 3390}, controls())
                       .withActions({kSave}),
                   BindingSetup<TaxpayerRecord>{
                       .fields = {entry(&TaxpayerRecord::agent, "dynQZVMaeagente"),
                                  entry(&TaxpayerRecord::name, "edtQZVPadronnomcont").length(40).upperCase(),
                                  entry(&TaxpayerRecord::type, "cmbQZVPadrontipo"),
                                  entry(&TaxpayerRecord::cuit, "edtQZVPadroncuitcont")
                                      .length(11)
                                      .decimals(0)
                                      .picture("##########0;-#########0")
                                      .onExit([](TaxpayerRecord& r) {
                                          Msg::inform(rules::identificationExit(r.type, r.cuit));
                                          return QString();
                                      })},
                       .shown = {shown("edtQZVTitulo", [this] { return title_; })},
                       .saveButton = "Grabo",
                       .save = [this](TaxpayerRecord& r) { return store(r); },
                       // Cancel, Esc and the close box close without saving, asking nothing.
                       .leaving = Leaving::CloseAtOnce,
                   }) {
    // The save takes the handler guard itself: it runs once the menu's handler has ended. The
    // field holding the focus is only read, its exit does not run.
    onMenuAction(kSave, [this] { QTimer::singleShot(0, this, [this] { form().saveFromMenu(); }); });
}

void WDATOSCONTRIB::startEvent() {
    const qint16 mode = arg<1>();
    title_ = rules::title(mode);
    // The agents that could not be read were told by their list: the form does not stay
    // open without them (a save would store the taxpayer with no agent), and reads nothing
    // more.
    if (listUnread()) return requestClose();
    TaxpayerRecord& r = form().record();
    r.number = arg<0>();
    if (mode != PGRABAPADRON_MOD::Update && mode != PGRABAPADRON_MOD::Delete) return;
    // A number that is not stored leaves the fields empty; its save is then refused. A
    // register that cannot be read is told, and the form closes: a save of empty fields
    // would write over the taxpayer or delete one the user never saw.
    const db::WriteState read = PGRABAPADRON_MOD::Execute(PGRABAPADRON_MOD::Read, r);
    if (read.outcome() == db::WriteState::Outcome::Failed) {
        db::tellError(read.error());
        requestClose();
    }
}

bool WDATOSCONTRIB::store(TaxpayerRecord& r) {
    const qint16 mode = arg<1>();
    const QStringList failed = rules::saveChecks(r);
    if (!failed.isEmpty()) {
        Msg::inform(failed);
        return false;
    }
    TaxpayerRecord record = r;
    const db::WriteState state = mode == PGRABAPADRON_MOD::Insert ? PGRABAPADRON_MOD::ExecuteNumbered(record)
                                                                  : PGRABAPADRON_MOD::Execute(mode, record);
    if (!state.ok()) {
        db::reportWriteFailure(state);
        return false;
    }
    return true;
}
