#include "perceptions/panels/wbis.h"

using bis_picker::BisRow;

namespace bis_picker {

const RowColumns<BisRow>& bisColumns() {
    using R = BisRow;
    static const RowColumns<BisRow> table{
        column(&R::agent, "MaeAgente", "Agente", 1170).length(10).upperCase().hidden(),
        column(&R::decYear, "DecAno", "Año DDJJ", 990).length(4).picture("###0;-##0").hidden(),
        column(&R::decMonth, "DecMes", "Mes DDJJ", 1005).length(2).picture("#0;-0").hidden(),
        column(&R::decSequence, "DecSec", "Secuencia DDJJ", 1560).length(1).picture("0").hidden(),
        column(&R::protocol, "PCabEsPro", "Protocolo", 960).length(1).trimmed(),
        column(&R::number, "PCabEsNro", "Nro Escritura", 1260).length(6).picture("#####0;-####0"),
        column(&R::year, "PCabEsAno", "Año Escritura", 1290).length(4).picture("###0;-##0"),
        column(&R::bis, "PCabEsBis", "Bis", 435).length(3).picture("##0;-#0"),
        column(&R::sequence, "PCabEsSec", "Sec Escritura", 1290).length(1).picture("0"),
    };
    return table;
}

} // namespace bis_picker

namespace {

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
    : ListPanelOf(
          PanelSetup{.name = "WBIS",
                     .caption = "Escritura Bis",
                     .mode = CallMode::Modal,
                     .menu = MenuMode::DefaultMenu,
                     .left = 45,
                     .top = 360,
                     .width = 7620,
                     .height = 3270,
                     .controls = controls(),
                     .actions = {"Selecciona"},
                     .icon = QString()},
          ListSetup<BisRow>{
              .grid = "ctrS5gs",
              .columns = bis_picker::bisColumns(),
              // The agent's deeds of the period (every sequence) in IPERCABE order, read by
              // IPERCABE1 (agent, year, month, ...): no other deed of the agent is read.
              // Trailing blanks of the agent do not count (the key column's comparison).
              .query =
                  QueryRows<BisRow>{
                      .sql = "SELECT MaeAgente, DecAno, DecMes, DecSec, PCabEsPro, PCabEsNro, PCabEsAno, "
                             "PCabEsBis, PCABESSEC FROM PERCABE INDEXED BY IPERCABE1 "
                             "WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3 "
                             "ORDER BY PCabEsPro, PCabEsNro, PCabEsAno, PCabEsBis, PCABESSEC, rowid",
                      .parameters =
                          [this] {
                              return QVariantList{arg<0>(), arg<1>(), arg<2>()};
                          }},
              .actions = {{.button = "Btn_seleccionar", .menu = "Selecciona", .run = PickRow{}}}}) {
    // U11V122: the chosen deed's key, with the bis raised by one.
    list().pickWith(
        [this](const BisRow& row) {
            arg<3>() = row.protocol;
            arg<4>() = row.number;
            arg<5>() = row.year;
            arg<6>() = qint16(row.bis + 1);
            arg<7>() = row.sequence;
        },
        {.byEnter = false});
}
