/*
 * Supplies the header shared by the parcel panels. It has a control table with the deed key, the
 * operation code and description, the parcel grid, and the count and total fields. It also has a
 * list of display-only bindings whose values come from getters the caller passes.
 */
#include "parcels/panels/parcel_header.h"

#include "core/numbers.h"
#include "core/texts.h"
#include "parcels/panels/parcel_rows.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/panel.h"

#include <QLineEdit>

namespace parcel_header {

namespace {

// The same blue as 150, 180, 211 (0x96, 0xB4, 0xD3), used for the operation view's main band.
const QColor kBand{150, 180, 211};

} // namespace

// Every numeric field is built read-only by the number helper, with a maxLength of 6, 4 and 3 for
// the deed number, year and bis. The grid is the only control given a tab index, 0.
ControlTable controls() {
    using namespace ctl;
    const FontSpec heading = look::tahomaBold(9.75);
    const auto number = [&](const char* name, Place at, int chars) {
        return numberField(name, at).readOnly().maxLength(chars).font(courier);
    };
    return {
        box("Rect1", {645, 135, 9030, 495}).fill(look::kSilver),
        label("lbl2", {840, 270, 1150, 240}, "Protocolo")
            .font(heading)
            .textColour(look::kTitleBlue)
            .fitText(),
        combo(kProtocolList, {2040, 225, 735, 315})
            .readOnly()
            .font(courier)
            .entries(
                {{QStringLiteral("A"), QStringLiteral("A")}, {QStringLiteral("B"), QStringLiteral("B")}}),
        label("lbl3", {3060, 270, 1500, 240}, "Nro Escritura")
            .font(heading)
            .textColour(look::kTitleBlue)
            .fitText(),
        number("edtQZVPcabesnro", {4650, 225, 900, 315}, 6),
        label("lbl4", {5610, 270, 105, 240}, "-").font(heading).textColour(look::kTitleBlue),
        number("edtQZVPcabesano", {5745, 225, 615, 315}, 4),
        label("lbl5", {7200, 270, 1650, 240}, "Escritura Bis")
            .font(heading)
            .textColour(look::kTitleBlue)
            .fitText(),
        number("edtQZVPcabesbis", {8955, 225, 495, 315}, 3),
        box("Rect6", {90, 780, 10170, 705}).fill(kBand),
        label("lbl7", {300, 1020, 1850, 195}, "Tipo Operación").font(labels).fitText(),
        number("edtQZVOperanro", {2250, 975, 615, 315}, 4),
        field("edtQZVOperadescrip2", {2925, 885, 7200, 510})
            .readOnly()
            .multiLine()
            .maxLength(100)
            .font(courier),
        box("Rect8", {90, 1560, 10170, 3900}).fill(kBand),
        label("lbl9", {3400, 1650, 3800, 345}, "Partida Inmobiliaria")
            .font(look::tahomaBold(14.25))
            .textColour(look::kWhite)
            .fitTextCentred(),
        grid("ctrS17gs", {180, 2070, 9945, 2190}).font(courier).headingFont(labels).tab(0),
        label("lbl10", {600, 4350, 975, 195}, "Cantidad:").font(labels).fitText(),
        number("edtQZVXson", {1605, 4305, 615, 315}, 4),
        label("lbl11", {7050, 4350, 1350, 195}, "Importe Total:").font(labels).fitText(),
        number("edtQZVXtotal", {8445, 4305, 1590, 315}, 12),
    };
}

// Each getter is called when the header is displayed, so the values follow the caller's current
// state. The parcel count, edtQZVXson, is not bound here.
QList<ShownField> shownHeader(std::function<qint32()> number, std::function<qint16()> year,
                              std::function<qint16()> bis, std::function<qint16()> code,
                              std::function<QString()> description,
                              std::function<std::optional<std::pair<Money, bool>>()> total) {
    return {
        shown("edtQZVPcabesnro", std::move(number)).picture("#####0;-####0"),
        shown("edtQZVPcabesano", std::move(year)).picture("###0;-##0"),
        shown("edtQZVPcabesbis", std::move(bis)).picture("##0;-#0"),
        shown("edtQZVOperanro", std::move(code)).picture("###0;-##0"),
        shown("edtQZVOperadescrip2",
              [description] { return withoutTrailingBlanks(description()).toUpper(); }),
        shown("edtQZVXtotal",
              [total] {
                  const auto summed = total();
                  // No total yet shows an empty field.
                  if (!summed) return QString();
                  const auto [amount, outOfRange] = *summed;
                  // When the sum overflowed, the out-of-range text replaces the amount.
                  return outOfRange ? Money::outOfRangeText() : parcel_rows::totalText(amount);
              }),
    };
}

} // namespace parcel_header
