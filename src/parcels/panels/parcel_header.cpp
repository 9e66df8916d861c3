#include "parcels/panels/parcel_header.h"

#include "core/numbers.h"
#include "core/texts.h"
#include "parcels/panels/parcel_rows.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/panel.h"

#include <QLineEdit>

namespace parcel_header {

namespace {

const QColor kBand{150, 180, 211};

} // namespace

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
        field("edtQZVOperadescrip2", {2925, 885, 7200, 510}).readOnly().font(courier),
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

void show(QzPanel& panel, const Shown& v) {
    const auto put = [&panel](const char* name, const QString& text) {
        if (auto* e = panel.findChild<QLineEdit*>(QString::fromLatin1(name))) e->setText(text);
    };
    const auto whole = [](qint64 value, const char* picture) {
        return qz_stdfu_mod::FormatNumber(QzValue(value), QString::fromLatin1(picture));
    };
    put("edtQZVPcabesnro", whole(v.number, "#####0;-####0"));
    put("edtQZVPcabesano", whole(v.year, "###0;-##0"));
    put("edtQZVPcabesbis", whole(v.bis, "##0;-#0"));
    put("edtQZVOperanro", whole(v.code, "###0;-##0"));
    put("edtQZVOperadescrip2", withoutTrailingBlanks(v.description).toUpper());
    put("edtQZVXtotal", v.totalOutOfRange ? Money::outOfRangeText() : parcel_rows::totalText(v.total));
}

} // namespace parcel_header
