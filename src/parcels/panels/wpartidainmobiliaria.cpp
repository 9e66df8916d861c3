/*
 * Builds the editable parcel list for one operation of a deed. The entry_ object, created in
 * startEvent, carries every action. Add and modify open WCARGAPADRONMODIF with a call entry_
 * prepares. Remove writes at once. Grabar and Cancelar end the entry and close. finished_ records
 * that save or cancel already ended it, so exitEvent, on any other close, asks entry_ to close
 * only when they did not.
 */
#include "parcels/panels/wpartidainmobiliaria.h"

#include "data/write_step.h"
#include "parcels/panels/wcargapadronmodif.h"

using parcel_rows::LineRow;

namespace {

ControlTable controls() {
    using namespace ctl;
    ControlTable table = parcel_header::controls();
    // The five action buttons take tabs 1 to 5 after the shared controls; each is wired to its
    // action by name in the constructor.
    table << button("qzBtn39", {2655, 4905, 1335, 345}, "&Agregar").tab(1)
          << button("qzBtn40", {4455, 4905, 1335, 345}, "&Modificar").tab(2)
          << button("qzBtn41", {6240, 4905, 1335, 345}, "&Eliminar").tab(3)
          << button("qzBtn44", {3660, 5730, 1335, 345}, "&Grabar").tab(4)
          << button("qzBtn47", {5340, 5730, 1335, 345}, "Cancelar").tab(5);
    return table;
}

} // namespace

WPARTIDAINMOBILIARIA::WPARTIDAINMOBILIARIA()
    : LinesPanel(
          panelSetup("WPARTIDAINMOBILIARIA", "Partida Inmobiliaria", {45, 375, 10620, 6390}, controls()),
          ListSetup<LineRow>{.grid = "ctrS17gs",
                             .columns = parcel_rows::listColumns(),
                             // All of the operation's lines in one pass: count and total cover them all.
                             .query = QueryRows<LineRow>{.sql = parcels::operationLinesSql(),
                                                         .parameters =
                                                             [this] {
                                                                 // Same key as deedKey(); the operation code
                                                                 // (argument 2) selects the operation's lines.
                                                                 return parcels::operationLinesParameters(
                                                                     deedKey(), arg<2>());
                                                             }},
                             .rowCount = parcel_header::kRowCount,
                             .loadEvent = [this](LineRow& r) { countLine(r); },
                             .actions = {
                                 {.button = "qzBtn39",
                                  .menu = "&Agregar",
                                  .onEmptyList = true,
                                  .run = [this](LineRow&) { return addLine(); }},
                                 {.button = "qzBtn40",
                                  .menu = "&Modificar",
                                  .run = [this](LineRow& r) { return modifyLine(r); }},
                                 {.button = "qzBtn41",
                                  .menu = "&Eliminar",
                                  .run = [this](LineRow& r) { return removeLine(r); }},
                                 {.button = "qzBtn44",
                                  .menu = "&Grabar",
                                  .onEmptyList = true, // hands back 0
                                  .run = [this](LineRow&) { return save(); }},
                                 {.button = "qzBtn47",
                                  .menu = "Cancelar",
                                  .onEmptyList = true,
                                  .question = "Cancela esta Carga de Datos?",
                                  .run = [this](LineRow&) { return cancelEntry(); }},
                             }}) {}

// ---- Start ----------------------------------------------------------------------------

DeedKey WPARTIDAINMOBILIARIA::deedKey() {
    // Picks agent, year, bis, number, protocol and sequence (arguments 0 and 3 to 7), skipping
    // description and code.
    return DeedKey::inProcedureOrder(arg<0>(), arg<3>(), arg<4>(), arg<5>(), arg<6>(), arg<7>());
}

void WPARTIDAINMOBILIARIA::startEvent() {
    // Every action dereferences entry_, so it must exist before any runs. Arguments 8 and 9 are
    // the parcel total and base percentage the caller passed.
    entry_.emplace(deedKey(), arg<2>(), arg<8>(), arg<9>());
}

// ---- Actions --------------------------------------------------------------------------

void WPARTIDAINMOBILIARIA::openLineForm(parcels::LineFormCall& call) {
    // The key's parts are copied into locals in the line form's argument order; what the form
    // leaves in those locals is not written back to call.key, while block and line go as call's
    // own members.
    QString agent = call.key.agent, protocol = call.key.protocol;
    qint16 year = call.key.year, bis = call.key.bis, sequence = call.key.sequence;
    qint32 number = call.key.number;
    WCARGAPADRONMODIF::QZObjDsp(agent, year, bis, number, protocol, sequence, call.block, call.line,
                                call.mode, call.basePercentage, call.operationCode);
}

// added receives the call as the form left it, with the block and line the store handed back.
bool WPARTIDAINMOBILIARIA::addLine() {
    parcels::LineFormCall call = entry_->addCall();
    openLineForm(call);
    entry_->added(call);
    return true;
}

bool WPARTIDAINMOBILIARIA::modifyLine(const LineRow& r) {
    // With no call for this row, no form opens and the action returns false.
    std::optional<parcels::LineFormCall> call = entry_->modifyCall(&r.parcel);
    if (!call) return false;
    openLineForm(*call);
    return true;
}

bool WPARTIDAINMOBILIARIA::removeLine(const LineRow& r) {
    // The removal's failure is told, but true is returned in both cases.
    db::reportWriteFailure(entry_->removeLine(&r.parcel));
    return true; // the list shows the tables as the removal left them
}

// The parcel total the panel was opened with (argument 8) goes to the save.
bool WPARTIDAINMOBILIARIA::save() {
    const DeedWriteState state = entry_->save(arg<8>());
    // Not stored: told, and the panel stays open for another try or a cancel.
    db::reportWriteFailure(state);
    if (!state.ok()) return false;
    // Set before the close is requested, so exitEvent skips entry_->close after a completed save.
    finished_ = true;
    requestClose();
    return false;
}

// Same steps as save; the action setup asks its confirmation question before this runs.
bool WPARTIDAINMOBILIARIA::cancelEntry() {
    const DeedWriteState state = entry_->cancel(arg<8>());
    db::reportWriteFailure(state);
    if (!state.ok()) return false;
    finished_ = true;
    requestClose();
    return false;
}

// ---- Closing --------------------------------------------------------------------------

void WPARTIDAINMOBILIARIA::Form_KeyDown(int& key, Qt::KeyboardModifiers shift) {
    // Escape closes as the close box does (the panel has no cancel button: "Cancelar"
    // removes the entry).
    if (key == Qt::Key_Escape) {
        // Clearing the key keeps the base handler from acting on the Escape too.
        key = 0;
        requestClose();
        return;
    }
    // Every other key goes to the base panel unchanged.
    QzPanel::Form_KeyDown(key, shift);
}

void WPARTIDAINMOBILIARIA::exitEvent() {
    // Nothing to close when save or cancel already ended the entry, or when startEvent never
    // created it.
    if (finished_ || !entry_) return;
    db::reportWriteFailure(entry_->close(arg<8>()));
}
