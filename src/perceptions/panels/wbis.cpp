/*
 * Builds the WBIS picker from three parts: its grid columns, its controls, and the list wiring.
 * Rows come from the deeds-of-period query, bound to the first three arguments. Picking a row
 * writes that deed's key into the last five arguments. The picker lists every sequence, so the
 * declaration sequence is a column of each row rather than an input.
 */
#include "perceptions/panels/wbis.h"

#include "deeds/deed_store.h"

using bis_picker::BisRow;

namespace bis_picker {

// Columns in grid order. The agent, declaration year and declaration month are hidden because they
// repeat the query's own inputs. The declaration sequence is hidden too, though it varies by row.
const RowColumns<BisRow>& bisColumns() {
    using R = BisRow;
    namespace field = deed_store::field;
    // Built once on first call and kept as a function static, so the returned reference stays
    // valid for the panel's columns.
    static const RowColumns<BisRow> table{
        column(&R::deed, &DeedKey::agent, field::kAgent, "Agente", 1170).length(10).upperCase().hidden(),
        column(&R::decYear, field::kDeclarationYear, "Año DDJJ", 990).length(4).picture("###0;-##0").hidden(),
        column(&R::decMonth, field::kDeclarationMonth, "Mes DDJJ", 1005).length(2).picture("#0;-0").hidden(),
        column(&R::decSequence, field::kDeclarationSeq, "Secuencia DDJJ", 1560)
            .length(1)
            .picture("0")
            .hidden(),
        column(&R::deed, &DeedKey::protocol, field::kProtocol, "Protocolo", 960).length(1).trimmed(),
        column(&R::deed, &DeedKey::number, field::kNumber, "Nro Escritura", 1260)
            .length(6)
            .picture("#####0;-####0"),
        column(&R::deed, &DeedKey::year, field::kYear, "Año Escritura", 1290).length(4).picture("###0;-##0"),
        column(&R::deed, &DeedKey::bis, field::kBis, "Bis", 435).length(3).picture("##0;-#0"),
        column(&R::deed, &DeedKey::sequence, field::kSequence, "Sec Escritura", 1290).length(1).picture("0"),
    };
    return table;
}

} // namespace bis_picker

namespace {

// The background image covers the panel's whole 7620 by 3270 area, matching the size given to
// panelSetup. The tab order runs grid, cancel, then select.
ControlTable controls() {
    using namespace ctl;
    return {
        image("bmp2", {0, 0, 7620, 3270}, ".\\fondonoval.JPG"),
        box("Rect3", {6630, 195, 870, 1575}).fill(look::kButtonGrey).border(look::kDarkGrey),
        grid("ctrS5gs", {120, 120, 6390, 3015}).tab(0),
        pictureButton("Btn_cancel", {6750, 1050, 615, 615}, ".\\Cancelar2.jpg", "Cancelar").cancel().tab(1),
        columnButton("Btn_seleccionar", 6735, 300, ".\\Seleccionar.jpg", "Selecciona", "Selecciona").tab(2),
    };
}

} // namespace

WBIS::WBIS()
    : ListPanelOf(panelSetup("WBIS", "Escritura Bis", {45, 360, 7620, 3270}, controls())
                      .withActions({"Selecciona"})
                      .withoutIcon(),
                  ListSetup<BisRow>{
                      .grid = "ctrS5gs",
                      .columns = bis_picker::bisColumns(),
                      // The agent's deeds of the period (every sequence) in IPERCABE order.
                      .query = QueryRows<BisRow>{.sql = deed_store::deedsOfPeriodQuery(),
                                                 .parameters =
                                                     [this] {
                                                         // Read each time the query runs, in the order the
                                                         // statement expects: agent, declaration year,
                                                         // declaration month.
                                                         return QVariantList{arg<0>(), arg<1>(), arg<2>()};
                                                     }},
                      .actions = {{.button = "Btn_seleccionar", .menu = "Selecciona", .run = PickRow{}}}}) {
    // U11V122: the chosen deed's key, with the bis raised by one.
    list().pickWith(
        [this](const BisRow& row) {
            // Only the five key arguments change; the agent and the declaration arguments stay as
            // passed.
            arg<3>() = row.deed.protocol;
            arg<4>() = row.deed.number;
            arg<5>() = row.deed.year;
            // The addition yields int, so the cast brings it back to the argument's type; a deed
            // with bis 2 hands back 3.
            arg<6>() = qint16(row.deed.bis + 1);
            arg<7>() = row.deed.sequence;
        },
        {.byEnter = false});
}
