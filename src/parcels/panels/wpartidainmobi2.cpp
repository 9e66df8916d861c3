/*
 * Builds the read-only parcel view: the shared header controls plus one close button, and a list
 * over the operation's lines. The load event adds each line's amount into the header total. The
 * arguments are agent, description, operation code, year, bis, number, protocol and sequence.
 */
#include "parcels/panels/wpartidainmobi2.h"

#include "parcels/parcel_list.h"

using parcel_rows::LineRow;

namespace {

ControlTable controls() {
    ControlTable table = parcel_header::controls();
    // The only button, marked cancel so it closes the panel; tab 1 follows the shared controls.
    table << ctl::button("qzBtn42", {4500, 5640, 1335, 345}, "Cerrar").cancel().tab(1);
    return table;
}

} // namespace

WPARTIDAINMOBI2::WPARTIDAINMOBI2()
    : LinesPanel(
          panelSetup("WPARTIDAINMOBI2", "Visualiza Partida Inmobiliaria", {45, 375, 10620, 6165}, controls()),
          ListSetup<LineRow>{
              .grid = "ctrS17gs",
              .columns = parcel_rows::viewColumns(),
              .query = QueryRows<LineRow>{.sql = parcels::operationLinesSql(),
                                          .parameters =
                                              [this] {
                                                  // Arguments 1 and 2 (description and code) are left
                                                  // out of the key; the code is passed on its own to
                                                  // select the operation.
                                                  return parcels::operationLinesParameters(
                                                      DeedKey::inProcedureOrder(arg<0>(), arg<3>(), arg<4>(),
                                                                                arg<5>(), arg<6>(), arg<7>()),
                                                      arg<2>());
                                              }},
              .rowCount = parcel_header::kRowCount,
              .loadEvent = [this](LineRow& r) { countLine(r); },
          }) {}
