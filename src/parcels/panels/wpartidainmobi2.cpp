#include "parcels/panels/wpartidainmobi2.h"

#include "parcels/panels/parcel_header.h"
#include "parcels/parcel_list.h"

using parcel_rows::LineRow;

namespace {

ControlTable controls() {
    ControlTable table = parcel_header::controls();
    table << ctl::button("qzBtn42", {4500, 5640, 1335, 345}, "Cerrar").cancel().tab(1);
    return table;
}

} // namespace

WPARTIDAINMOBI2::WPARTIDAINMOBI2()
    : ListPanelOf(PanelSetup{.name = "WPARTIDAINMOBI2",
                             .caption = "Visualiza Partida Inmobiliaria",
                             .mode = CallMode::Modal,
                             .menu = MenuMode::DefaultMenu,
                             .left = 45,
                             .top = 375,
                             .width = 10620,
                             .height = 6165,
                             .controls = controls()},
                  ListSetup<LineRow>{
                      .grid = "ctrS17gs",
                      .columns = parcel_rows::viewColumns(),
                      .query = QueryRows<LineRow>{.sql = parcels::operationLinesSql(),
                                                  .parameters =
                                                      [this] {
                                                          return parcels::operationLinesParameters(
                                                              DeedKey::inProcedureOrder(arg<0>(), arg<3>(),
                                                                                        arg<4>(), arg<5>(),
                                                                                        arg<6>(), arg<7>()),
                                                              arg<2>());
                                                      }},
                      .rowCount = parcel_header::kRowCount,
                      .loadEvent = [this](LineRow& r) { totalOutOfRange_ |= !addInto(total_, r.amount); },
                  }) {}

void WPARTIDAINMOBI2::refreshEvent() {
    total_ = Money();
    totalOutOfRange_ = false;
    displayStep();
}

void WPARTIDAINMOBI2::displayStep() {
    combo(parcel_header::kProtocolList).SetIdx(arg<6>());
    parcel_header::show(*this, {.number = arg<5>(),
                                .year = arg<3>(),
                                .bis = arg<4>(),
                                .code = arg<2>(),
                                .description = arg<1>(),
                                .total = total_,
                                .totalOutOfRange = totalOutOfRange_});
}
