/*
 * Builds the control table of both operation entry panels from one list, so the two panels share
 * control names, sizes and tab order. Each place goes through a lambda that moves a control by its
 * row, but only on the foreign-jurisdiction panel: the deed header goes up, while the body and the
 * buttons go down. The foreign panel then also gets a notary band with a name field and a CUIT
 * field. The inputs that depend on the operation start hidden. Last, every control named in the
 * tab list gets its position in that list as its tab index.
 */
#include "operations/panels/wnuevaopera.h"

#include <QStringList>

namespace operations::panels {

namespace {

// Where a control of the foreign panel sits against the own panel's: the deed header
// rises to make room for the notary's band, the buttons and everything else go down.
enum class Row { Header, Body, Buttons };

} // namespace

// The kind chooses only between the two geometries and whether the notary band is added; every
// other control is the same on both panels.
ControlTable operationEntryControls(operation_model::PanelKind kind) {
    using namespace ctl;
    const bool foreign = kind == operation_model::PanelKind::ForeignJurisdiction;
    // On the own panel, places pass through unchanged. On the foreign panel, controls move only
    // vertically, never horizontally.
    auto at = [foreign](Row row, int left, int top, int width, int height) {
        // Worked example for the foreign panel: a header field at top 300 lands at 135, a body
        // field at 1620 lands at 1725, and a button at 6030 lands at 6105. Because the body moves
        // 30 more than the buttons, the body box Rect3 (870 plus 4920 high) ends at 5895, while
        // the button frame Rect50 starts at 6030.
        if (foreign) top += row == Row::Header ? -165 : row == Row::Buttons ? 75 : 105;
        return Place{left, top, width, height};
    };
    // Shorthands for the header and body rows. The button controls call at with Row::Buttons
    // directly.
    auto h = [&](int l, int t, int w, int hh) { return at(Row::Header, l, t, w, hh); };
    auto b = [&](int l, int t, int w, int hh) { return at(Row::Body, l, t, w, hh); };
    const FontSpec labelFont = look::labelFont();
    const FontSpec fieldFont = look::courier(9);
    const FontSpec headerFont = look::tahomaBold(9.75);

    // Controls given a plain Place, such as the background image bmp2, are not shifted on the
    // foreign panel. Several controls share one spot as alternatives: edtQZVPdetalic,
    // edtQZVPdetalic2 and edtQZVXotorga; Tit_alic and Tit_cantotor; Tit_cantanos and Tit_cantidad;
    // and the two description fields, of which only the read-only edtQZVOperadescrip starts
    // visible.
    ControlTable t = {
        image("bmp2", {0, 0, 11295, 6825}, ".\\fondonoval.JPG"),
        box("Rect5", h(240, 195, 10815, 510)).fill(look::kLightGrey).border(look::kMidGrey),
        label("lbl6", h(1560, 360, 930, 195), "Protocolo").font(headerFont).textColour(look::kNavy),
        combo("cmbQZVPcabespro", h(2535, 300, 495, 315)).font(fieldFont).readOnly(),
        label("lbl7", h(3870, 360, 1230, 195), "Nro Escritura").font(headerFont).textColour(look::kNavy),
        numberField("edtQZVPcabesnro", h(5145, 300, 780, 315)).font(fieldFont).readOnly().maxLength(6),
        label("lbl11", h(6090, 360, 105, 195), "-").font(headerFont).textColour(look::kNavy),
        numberField("edtQZVPcabesano", h(6240, 300, 570, 315)).font(fieldFont).readOnly().maxLength(4),
        label("lbl8", h(8100, 360, 1290, 195), "Escritura Bis").font(headerFont).textColour(look::kNavy),
        numberField("edtQZVPcabesbis", h(9450, 300, 465, 315)).font(fieldFont).readOnly().maxLength(3),
        box("Rect3", b(240, 870, 10815, 4920)).fill(QColor(0x96, 0xB4, 0xD3)).border(look::kMidGrey),
        label("lbl15", b(4050, 1020, 3600, 345), "Datos de la Percepción")
            .font(look::tahomaBold(14.25))
            .textColour(Qt::white),
        label("lbl14", b(600, 1680, 1500, 195), "Tipo Operación").font(labelFont),
        pictureButton("Btn_bactividad", b(2160, 1530, 510, 510), ".\\Buscar4.jpg", "Buscar"),
        numberField("edtQZVOperanro", b(2760, 1620, 570, 315)).font(fieldFont).maxLength(4),
        field("edtQZVOperadescrip", b(3435, 1530, 7200, 510))
            .multiLine()
            .font(fieldFont)
            .readOnly()
            .maxLength(100),
        field("edtQZVOperadescrip2", b(3435, 1545, 7200, 510))
            .multiLine()
            .font(fieldFont)
            .maxLength(100)
            .hidden(),
        label("Titu1cal", b(600, 2160, 900, 195), "Base").font(labelFont),
        label("Titu2cal", b(600, 2355, 900, 195), "de").font(labelFont),
        label("Tit_calculo", b(600, 2550, 900, 195), "Cálculo").font(labelFont),
        field("edtQZVOperacalculo", b(1605, 2130, 9030, 795)).multiLine().font(fieldFont).maxLength(200),
        label("lbl54", b(600, 3105, 1500, 195), "Provincial").font(labelFont),
        combo("cmbQZVPdetprovin", b(2430, 3045, 495, 315)).font(fieldFont),
        label("Tit_fecha", b(600, 3540, 1800, 195), "Fecha Instrumento").font(labelFont).hidden(),
        dateField("edtQZVPdetfecinst", b(2430, 3480, 1200, 315)).font(fieldFont).maxLength(10).hidden(),
        label("Tit_sujeto", b(4080, 3540, 690, 195), "Sujeto").font(labelFont).hidden(),
        combo("cmbQZVPdetsujeto", b(4845, 3480, 2070, 315)).font(fieldFont).hidden(),
        box("Cuadro1", b(7020, 3405, 3720, 1230)).border(look::kMidGrey).hidden(),
        label("Tit_exento", b(7110, 3540, 870, 195), "Exento").font(labelFont).hidden(),
        combo("cmbQZVPdettipexe", b(8025, 3480, 2595, 315)).font(fieldFont).fill(look::kLightGrey).hidden(),
        label("Tit_resol", b(7350, 3930, 1020, 195), "Resol Nro").font(labelFont).hidden(),
        numberField("edtQZVPdetresnro", b(8430, 3870, 780, 315)).font(fieldFont).maxLength(6).hidden(),
        label("Tit_barra", b(9270, 3930, 120, 195), "/").font(labelFont).hidden(),
        numberField("edtQZVPdetresano", b(9420, 3870, 570, 315)).font(fieldFont).maxLength(4).hidden(),
        label("Tit_porc", b(7680, 4305, 1470, 195), "% de Exención").font(labelFont).hidden(),
        numberField("edtQZVPdetporexe", b(9210, 4245, 780, 315)).font(fieldFont).maxLength(6).hidden(),
        label("Tit_valfiscal", b(600, 4155, 1800, 195), "Valuación Fiscal").font(labelFont).hidden(),
        numberField("edtQZVPdetvalfis", b(2430, 4095, 1305, 315)).font(fieldFont).maxLength(11).hidden(),
        label("Tit_cantanos", b(3960, 4155, 1110, 195), "Cant Años").font(labelFont).hidden(),
        label("Tit_cantidad", b(3960, 4155, 1110, 195), "Cantidad").font(labelFont).hidden(),
        numberField("edtQZVPdetcantano", b(5145, 4095, 465, 315)).font(fieldFont).maxLength(3).hidden(),
        checkBox("chkQZVPdetmasde", b(5925, 4140, 315, 240), QString()).hidden(),
        label("Tit_masde", b(6300, 4155, 900, 195), "Más de").font(labelFont).hidden(),
        label("Tit_tipocalc", b(600, 4560, 1800, 195), "Tipo Cálculo").font(labelFont).hidden(),
        combo("cmbQZVOperatipo2", b(2430, 4500, 1440, 315)).font(fieldFont).hidden(),
        label("Tit_impfijo", b(4560, 4560, 1290, 195), "Importe Fijo").font(labelFont).hidden(),
        numberField("edtQZVOperaimpfijo2", b(5925, 4500, 885, 315)).font(fieldFont).maxLength(7).hidden(),
        label("Tit_baseimp", b(600, 4965, 1800, 195), "Base Imponible").font(labelFont).hidden(),
        numberField("edtQZVPdetbimp", b(2430, 4905, 1725, 315)).font(fieldFont).maxLength(15).hidden(),
        label("Tit_alic", b(4290, 4965, 1560, 195), "Alícuota (%)").font(labelFont).hidden(),
        label("Tit_cantotor", b(4290, 4965, 1560, 195), "Cant Otorgantes").font(labelFont).hidden(),
        numberField("edtQZVPdetalic", b(5925, 4905, 675, 315))
            .font(fieldFont)
            .readOnly()
            .maxLength(5)
            .hidden(),
        numberField("edtQZVPdetalic2", b(5925, 4905, 675, 315)).font(fieldFont).maxLength(5).hidden(),
        numberField("edtQZVXotorga", b(5925, 4905, 360, 315)).font(fieldFont).maxLength(2).hidden(),
        label("Tit_impcalculado", b(7140, 4965, 1590, 195), "Imp Calculado").font(labelFont).hidden(),
        numberField("edtQZVPdetimpcalc", b(8790, 4905, 1200, 315))
            .font(fieldFont)
            .readOnly()
            .maxLength(10)
            .hidden(),
        box("Rect47", b(240, 5340, 10815, 450)).fill(look::kLightGrey).border(look::kMidGrey),
        label("lbl48", b(4110, 5475, 2130, 285), "Importe Sellado")
            .font(look::tahomaBold(12))
            .textColour(look::kTitleBlue),
        numberField("edtQZVPdetimpsel", b(6330, 5445, 1350, 330))
            .font(look::tahomaBold(9.75))
            .textColour(look::kTitleBlue)
            .readOnly()
            .maxLength(10),
        box("Rect50", at(Row::Buttons, 4620, 5955, 2190, 765)).fill(look::kSilver).border(look::kDarkGrey),
        pictureButton("Grabo", at(Row::Buttons, 4725, 6030, 615, 615), ".\\Grabar.jpg", "Grabar"),
        pictureButton("Btn_refresh", at(Row::Buttons, 5400, 6030, 615, 615), ".\\Refrescar1.jpg",
                      "Refrescar"),
        pictureButton("Btn_cancel", at(Row::Buttons, 6090, 6030, 615, 615), ".\\Cancelar2.jpg", "Cancelar")
            .cancel(),
    };
    // The notary band uses fixed coordinates rather than going through at, because these controls
    // exist only on the foreign panel and need no shift.
    if (foreign) {
        // The band's box is inserted at index 1, right after the background image, so it comes
        // before every other control in the table. Its label and fields are appended at the end
        // instead.
        t.insert(1, box("Rect65", {600, 690, 10170, 375}).fill(look::kSilver).border(Qt::black));
        t.append(label("lbl66", {735, 780, 1050, 195}, "Escribano/a").font(labelFont));
        t.append(field("edtQZVPdetobs", {1860, 720, 6675, 315}).font(fieldFont).maxLength(80));
        t.append(label("lbl69", {8910, 780, 450, 195}, "CUIT").font(labelFont));
        t.append(numberField("edtQZVPdetexcuil", {9405, 720, 1305, 315}).font(fieldFont).maxLength(11));
    }

    // Tab and Enter move along this order (hidden and disabled controls are passed over).
    QStringList order = {"cmbQZVPcabespro", "edtQZVPcabesnro", "edtQZVPcabesano", "edtQZVPcabesbis"};
    // On the foreign panel, the notary's name and CUIT come right after the deed header in the tab
    // order. This pushes every later index up by two: edtQZVOperanro gets index 6 on the own panel
    // and 8 on the foreign one.
    if (foreign)
        order << "edtQZVPdetobs"
              << "edtQZVPdetexcuil";
    // Hidden alternatives such as edtQZVOperadescrip2, edtQZVPdetalic2 and edtQZVXotorga are
    // listed as well, so they already have a tab place when they are shown. Btn_cancel is ordered
    // before the search, save and refresh buttons.
    order << "edtQZVOperadescrip"
          << "edtQZVOperadescrip2"
          << "edtQZVOperanro"
          << "edtQZVOperacalculo"
          << "cmbQZVPdetprovin"
          << "edtQZVPdetfecinst"
          << "cmbQZVPdetsujeto"
          << "cmbQZVPdettipexe"
          << "edtQZVPdetresnro"
          << "edtQZVPdetresano"
          << "edtQZVPdetvalfis"
          << "edtQZVPdetcantano"
          << "chkQZVPdetmasde"
          << "edtQZVPdetporexe"
          << "cmbQZVOperatipo2"
          << "edtQZVOperaimpfijo2"
          << "edtQZVPdetbimp"
          << "edtQZVPdetalic"
          << "edtQZVXotorga"
          << "edtQZVPdetalic2"
          << "edtQZVPdetimpcalc"
          << "edtQZVPdetimpsel"
          << "Btn_cancel"
          << "Btn_bactividad"
          << "Grabo"
          << "Btn_refresh";
    // indexOf gives -1 for names that are not in the list, such as the labels, boxes and image, so
    // those controls get no tab index here. No name appears twice in the list, so each control
    // gets at most one index.
    for (ControlSpec& c : t) {
        const int i = order.indexOf(c.name);
        if (i >= 0) c.tab(i);
    }
    return t;
}

} // namespace operations::panels
