/*
 * Shows one stored operation line read-only. It builds a control table with a fixed tab order and
 * binds the model's values onto it: three controls take typing and the rest are display only.
 * startEvent reads the line by deed key and line number and fetches its catalogue entry when the
 * code is positive. It then builds an OperationViewModel from the line, the entry and the deed
 * date. displayStep shows or hides groups of controls from the model's layout and sets three
 * captions. A read error is reported and closes the panel. The button and the menu action both
 * open the parcel view for the current line.
 */
#include "operations/panels/wvisualizaopera.h"

#include "catalogue/ptraenomencla.h"
#include "data/write_step.h"
#include "operations/entry_services.h"
#include "operations/operation_lines.h"
#include "operations/panels/operation_calls.h"
#include "ui/runtime/field_binding.h"
#include "ui/runtime/form_routines.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace operations::panels {

using namespace field_binding;
using operation_model::OperationViewModel;

namespace {

// Ten positions, matching the maxLength 10 of the computed tax and stamp tax fields that use it.
constexpr auto kMoneyPicture = "######0.00;-#####0.00";

// Most detail controls start hidden and displayStep reveals them by the layout. Tit_alic and
// Tit_cantotor share one place, as do edtQZVPdetalic and edtQZVXotorga at x 5340, so the layout's
// aliquot and grantors flags decide which pair is seen.
ControlTable viewControls() {
    using namespace ctl;
    const FontSpec labelFont = look::labelFont();
    const FontSpec fieldFont = look::courier(9);
    const FontSpec headerFont = look::tahomaBold(9.75);
    ControlTable t = {
        image("bmp2", {0, 0, 10350, 6825}, ".\\fondonoval.JPG"),
        box("Rect5", {240, 195, 9870, 510}).fill(look::kLightGrey).border(look::kMidGrey),
        label("lbl6", {1320, 360, 930, 195}, "Protocolo").font(headerFont).textColour(look::kNavy),
        combo("cmbQZVPcabespro", {2295, 300, 495, 315}).font(fieldFont).fill(look::kLightGrey),
        label("lbl7", {3600, 360, 1230, 195}, "Nro Escritura").font(headerFont).textColour(look::kNavy),
        numberField("edtQZVPcabesnro", {4875, 300, 780, 315}).font(fieldFont).readOnly().maxLength(6),
        label("lbl11", {5790, 360, 105, 195}, "-").font(headerFont).textColour(look::kNavy),
        numberField("edtQZVPcabesano", {5970, 300, 570, 315}).font(fieldFont).readOnly().maxLength(4),
        label("lbl8", {7500, 360, 1290, 195}, "Escritura Bis").font(headerFont).textColour(look::kNavy),
        numberField("edtQZVPcabesbis", {8850, 300, 465, 315}).font(fieldFont).readOnly().maxLength(3),
        box("Rect3", {240, 870, 9870, 4920}).fill(QColor(0x96, 0xB4, 0xD3)).border(look::kMidGrey),
        label("lbl15", {3540, 1020, 3600, 345}, "Datos de la Percepción")
            .font(look::tahomaBold(14.25))
            .textColour(Qt::white),
        label("lbl14", {450, 1680, 1500, 195}, "Tipo Operación").font(labelFont),
        numberField("edtQZVOperanro", {2040, 1620, 570, 315}).font(fieldFont).readOnly().maxLength(4),
        field("edtQZVOperadescrip", {2700, 1530, 7230, 510})
            .multiLine()
            .font(fieldFont)
            .readOnly()
            .maxLength(100),
        label("Titu1cal", {450, 2160, 900, 195}, "Base").font(labelFont),
        label("Titu2cal", {450, 2355, 900, 195}, "de").font(labelFont),
        label("Tit_calculo", {450, 2550, 900, 195}, "Cálculo").font(labelFont),
        field("edtQZVOperacalculo", {1440, 2130, 8490, 795})
            .multiLine()
            .font(fieldFont)
            .readOnly()
            .maxLength(200),
        label("lbl53", {450, 3105, 1500, 195}, "Provincial").font(labelFont),
        field("edtQZVPdetprovin", {2040, 3045, 405, 315}).font(fieldFont).maxLength(2),
        label("lbl55", {2520, 3105, 600, 195}, "(S/N)").font(labelFont).textColour(Qt::white),
        label("Tit_fecha", {450, 3540, 1560, 195}, "Fecha Instrumento").font(labelFont).hidden(),
        field("edtQZVPdetfecinst", {2040, 3480, 1200, 315}).font(fieldFont).readOnly().maxLength(10).hidden(),
        label("Tit_sujeto", {3420, 3540, 690, 195}, "Sujeto").font(labelFont).hidden(),
        combo("cmbQZVPdetsujeto", {4140, 3480, 2070, 315}).font(fieldFont).hidden(),
        box("Cuadro1", {6300, 3405, 3720, 1230}).border(look::kMidGrey).hidden(),
        label("Tit_exento", {6390, 3540, 870, 195}, "Exento").font(labelFont).hidden(),
        combo("cmbQZVPdettipexe", {7305, 3480, 2595, 315}).font(fieldFont).fill(look::kLightGrey).hidden(),
        label("Tit_resol", {6630, 3930, 1020, 195}, "Resol Nro").font(labelFont).hidden(),
        numberField("edtQZVPdetresnro", {7710, 3870, 780, 315})
            .font(fieldFont)
            .readOnly()
            .maxLength(6)
            .hidden(),
        label("Tit_barra", {8550, 3930, 120, 195}, "/").font(labelFont).hidden(),
        numberField("edtQZVPdetresano", {8700, 3870, 570, 315})
            .font(fieldFont)
            .readOnly()
            .maxLength(4)
            .hidden(),
        label("Tit_porc", {6960, 4305, 1470, 195}, "% de Exención").font(labelFont).hidden(),
        numberField("edtQZVPdetporexe", {8490, 4245, 780, 315})
            .font(fieldFont)
            .readOnly()
            .maxLength(6)
            .hidden(),
        label("Tit_valfiscal", {450, 4155, 1560, 195}, "Valuación Fiscal").font(labelFont).hidden(),
        numberField("edtQZVPdetvalfis", {2040, 4095, 1305, 315})
            .font(fieldFont)
            .readOnly()
            .maxLength(11)
            .hidden(),
        label("Tit_cantanos", {3480, 4155, 1110, 195}, "Cant Años").font(labelFont).hidden(),
        numberField("edtQZVPdetcantano", {4620, 4095, 465, 315})
            .font(fieldFont)
            .readOnly()
            .maxLength(3)
            .hidden(),
        checkBox("chkQZVPdetmasde", {5340, 4140, 315, 240}, QString()).hidden(),
        label("Tit_masde", {5700, 4155, 900, 195}, "Más de").font(labelFont).hidden(),
        label("Tit_tipocalc", {450, 4560, 1560, 195}, "Tipo Cálculo").font(labelFont).hidden(),
        combo("cmbQZVOperatipo2", {2040, 4500, 1440, 315}).font(fieldFont).hidden(),
        label("Tit_impfijo", {3960, 4560, 1290, 195}, "Importe Fijo").font(labelFont).hidden(),
        numberField("edtQZVOperaimpfijo2", {5340, 4500, 885, 315}).font(fieldFont).maxLength(7).hidden(),
        label("Tit_baseimp", {450, 4965, 1560, 195}, "Base Imponible").font(labelFont).hidden(),
        numberField("edtQZVPdetbimp", {2040, 4905, 1725, 315})
            .font(fieldFont)
            .readOnly()
            .maxLength(15)
            .hidden(),
        label("Tit_alic", {3900, 4965, 1380, 195}, "Alícuota (%)").font(labelFont).hidden(),
        label("Tit_cantotor", {3900, 4965, 1380, 195}, "Cant Otorgantes").font(labelFont).hidden(),
        numberField("edtQZVPdetalic", {5340, 4905, 675, 315})
            .font(fieldFont)
            .readOnly()
            .maxLength(5)
            .hidden(),
        numberField("edtQZVXotorga", {5340, 4905, 360, 315}).font(fieldFont).readOnly().maxLength(2).hidden(),
        label("Tit_impcalculado", {6450, 4965, 1590, 195}, "Imp Calculado").font(labelFont).hidden(),
        numberField("edtQZVPdetimpcalc", {8100, 4905, 1200, 315})
            .font(fieldFont)
            .readOnly()
            .maxLength(10)
            .hidden(),
        box("Rect48", {240, 5340, 9870, 450}).fill(look::kLightGrey).border(look::kMidGrey),
        label("lbl49", {3600, 5475, 2130, 285}, "Importe Sellado")
            .font(look::tahomaBold(12))
            .textColour(look::kTitleBlue),
        numberField("edtQZVPdetimpsel", {5820, 5445, 1350, 330})
            .font(look::tahomaBold(9.75))
            .textColour(look::kTitleBlue)
            .readOnly()
            .maxLength(10),
        box("Rect51", {3780, 5955, 2790, 765}).fill(look::kSilver).border(look::kDarkGrey),
        pictureButton("Btn_cancel", {3885, 6030, 615, 615}, ".\\Cancelar2.jpg", "Cancelar").cancel(),
        button("qzBtn60", {4620, 6105, 1860, 465}, "Visualiza Inmue"),
    };
    // A control's tab index is its position here: cmbQZVPcabespro gets 0 and qzBtn60 gets 25. The
    // description (4) comes before the code (5) although it stands to the right of it.
    const QStringList order = {
        "cmbQZVPcabespro",    "edtQZVPcabesnro",  "edtQZVPcabesano",     "edtQZVPcabesbis",
        "edtQZVOperadescrip", "edtQZVOperanro",   "edtQZVOperacalculo",  "edtQZVPdetprovin",
        "edtQZVPdetfecinst",  "cmbQZVPdetsujeto", "cmbQZVPdettipexe",    "edtQZVPdetresnro",
        "edtQZVPdetresano",   "edtQZVPdetvalfis", "edtQZVPdetcantano",   "chkQZVPdetmasde",
        "edtQZVPdetporexe",   "cmbQZVOperatipo2", "edtQZVOperaimpfijo2", "edtQZVPdetbimp",
        "edtQZVPdetalic",     "edtQZVXotorga",    "edtQZVPdetimpcalc",   "edtQZVPdetimpsel",
        "Btn_cancel",         "qzBtn60"};
    // Controls not in the list, such as labels, boxes and the background image, get no tab index.
    for (ControlSpec& c : t) {
        const int i = order.indexOf(c.name);
        if (i >= 0) c.tab(i);
    }
    return t;
}

// The same text serves as the menu action's name and as the button's caption.
const QString kShowParcels = QStringLiteral("Visualiza Inmue");

} // namespace

// Enter moves on as Tab does in every control, the buttons included.
WVISUALIZAOPERA::WVISUALIZAOPERA()
    : QzPanelOf(panelSetup(QStringLiteral("WVISUALIZAOPERA"), QStringLiteral("Visualiza Operación"),
                           {45, 375, 10350, 6825}, viewControls())
                    .withActions({kShowParcels})
                    // Enter in every control, its buttons too, moves on as Tab does.
                    .withEnterLeavingButtons()),
      fields_(
          *this, [this]() -> OperationViewModel& { return model_; }, fields()) {
    onMenuAction(kShowParcels, [this] { showParcels(); });
}

// Only the provincial answer, the calculation type and the free fixed amount take typing,
// each read into the model as it is left; the rest is shown.
BindingSetup<OperationViewModel> WVISUALIZAOPERA::fields() {
    using M = OperationViewModel;
    // Both getters capture this and read model_ each time a field is shown, so they follow the
    // model that startEvent assigns. Description and calculation are shown without trailing blanks
    // and in upper case.
    const auto values = [this]() -> const operation_model::ViewValues& { return model_.values(); };
    const auto line = [this]() -> const operation_model::OperationLine& { return model_.values().line; };
    return {
        .fields = {entry<M, QString>(
                       "edtQZVPdetprovin", [](const M& m) { return m.values().line.PDetProvin; },
                       [](M& m, const QString& text) { m.provincialTyped(text); })
                       .shownUpperCase(),
                   entry<M, qint16>(
                       "cmbQZVOperatipo2", [](const M& m) { return m.values().FreeCalcType; },
                       [](M& m, const qint16& type) { m.freeCalcTypeChosen(type); }),
                   entry<M, Money>(
                       "edtQZVOperaimpfijo2", [](const M& m) { return m.values().FreeFixedAmount; },
                       [](M& m, const Money& amount) { m.freeFixedAmountTyped(amount); })
                       .length(7)
                       .decimals(2)
                       .picture("###0.00;-##0.00")},
        .shown = {shown("cmbQZVPcabespro", [line] { return line().deed.protocol; }),
                  shown("edtQZVPcabesnro", [line] { return line().deed.number; }).picture("#####0;-####0"),
                  shown("edtQZVPcabesano", [line] { return line().deed.year; }).picture("###0;-##0"),
                  shown("edtQZVPcabesbis", [line] { return line().deed.bis; }).picture("##0;-#0"),
                  shown("edtQZVOperanro", [line] { return line().PDetOperaNro; }).picture("###0;-##0"),
                  shown("edtQZVOperadescrip",
                        [values] { return withoutTrailingBlanks(values().OperaDescrip).toUpper(); }),
                  shown("edtQZVOperacalculo",
                        [values] { return withoutTrailingBlanks(values().OperaCalculo).toUpper(); }),
                  shown("edtQZVPdetfecinst", [line] { return line().PDetFecInst; }),
                  shown("cmbQZVPdetsujeto", [line] { return line().PDetSujeto; }),
                  shown("cmbQZVPdettipexe", [line] { return line().PDetTipExe; }),
                  shown("edtQZVPdetresnro", [line] { return line().PDetResNro; }).picture("#####0;-####0"),
                  shown("edtQZVPdetresano", [line] { return line().PDetResAno; }).picture("###0;-##0"),
                  shown("edtQZVPdetporexe", [line] { return line().PDetPorExe; }).picture("##0.00;-#0.00"),
                  shown("edtQZVPdetvalfis", [line] { return line().PDetValFis; })
                      .picture("#######0.00;-######0.00"),
                  shown("edtQZVPdetcantano", [line] { return line().PDetCantAno; }).picture("##0;-#0"),
                  shown("chkQZVPdetmasde", [line] { return line().PDetMasDe; }),
                  shown("edtQZVPdetbimp", [line] { return line().PDetBImp; })
                      .picture("###########0.00;-##########0.00"),
                  // The catalogue's aliquot of the deed date, as the catalogue stands now.
                  shown("edtQZVPdetalic", [line] { return line().PDetAlic; }).picture("0.000;-.000"),
                  shown("edtQZVXotorga", [values] { return values().GrantorCount; }).picture("#0;-0"),
                  shown("edtQZVPdetimpcalc", [line] { return line().PDetImpCalc; }).picture(kMoneyPicture),
                  shown("edtQZVPdetimpsel", [line] { return line().PDetImpSel; }).picture(kMoneyPicture)},
        .reading = Reading::Focused,
    };
}

// Each combo is filled with value and text pairs, and the bound value picks the entry. A
// PDetSujeto of 2 shows "Exento Comprador", and the calculation type offers 1 "Gravada", 2 "No
// Gravada" and 3 "Exenta".
void WVISUALIZAOPERA::afterLoad() {
    fillCombo(control<QComboBox>(QStringLiteral("cmbQZVPcabespro")), {{"A", "A"}, {"B", "B"}});
    fillCombo(control<QComboBox>(QStringLiteral("cmbQZVPdetsujeto")),
              {{1, "Alcanzado"}, {2, "Exento Comprador"}, {3, "Exento Vendedor"}, {4, "Exento Ambos"}});
    fillCombo(control<QComboBox>(QStringLiteral("cmbQZVPdettipexe")),
              {{1, "Por Resol Nro"}, {2, "Por Art 112 Dec.Reg."}});
    fillCombo(control<QComboBox>(QStringLiteral("cmbQZVOperatipo2")),
              {{1, "Gravada"}, {2, "No Gravada"}, {3, "Exenta"}});
    onClick(QStringLiteral("qzBtn60"), [this] { showParcels(); });
    // Every change of the provincial answer selects it whole, so that the next key replaces it.
    QZ_AXFUN::SelectWholeOnEveryChange(control<QLineEdit>(QStringLiteral("edtQZVPdetprovin")));
}

// Only the protocol, subject and exemption combos and the "Más de" box are disabled;
// cmbQZVOperatipo2 stays enabled because it is one of the three typed inputs.
void WVISUALIZAOPERA::enableInputs() {
    // Only the provincial answer, the calculation type and the free fixed amount take
    // typing, and none of them is stored; the rest is shown locked.
    for (const char* name : {"cmbQZVPcabespro", "cmbQZVPdetsujeto", "cmbQZVPdettipexe"})
        if (QWidget* w = control(QString::fromLatin1(name))) w->setEnabled(false);
    if (QWidget* w = control(QStringLiteral("chkQZVPdetmasde"))) w->setEnabled(false);
}

void WVISUALIZAOPERA::startEvent() {
    // The deed date is cut to its date part before the structured binding, so deedDate, a
    // reference into the arguments, sees the cut value.
    std::get<7>(arguments()) = std::get<7>(arguments()).dateOnly();
    const auto& [agent, year, bis, number, protocol, sequence, lineNumber, deedDate] = arguments();
    const DeedKey key = DeedKey::inProcedureOrder(agent, year, bis, number, protocol, sequence);
    operation_model::OperationLine line;
    line.deed = key;
    // A line or a catalogue entry that cannot be read is told and nothing is shown: the view
    // would show an empty line, or the line without its catalogue values, as the stored one.
    const auto unread = [this](const db::Error& error) {
        db::tellError(error);
        requestClose();
    };
    db::Error error;
    // A failed read with no error set is not treated as a failure. The line stays default with
    // only its deed key, which is how a line number the deed does not hold shows an empty line.
    if (!PTRAEPERCEDETA_MOD::Execute(key, lineNumber, line, &error) && error) return unread(error);
    // The key is set again after the read, so the view shows the deed that was passed whatever
    // Execute wrote into line.deed.
    line.deed = key;
    std::optional<catalogue::CatalogueEntry> entry;
    // A code of 0 or less leaves the catalogue entry empty, and the model is built without
    // catalogue values.
    if (line.PDetOperaNro > 0) {
        PTRAENOMENCLA_MOD::Result fetched = PTRAENOMENCLA_MOD::fetch(line.PDetOperaNro);
        if (fetched.error) return unread(fetched.error);
        entry = std::move(fetched.entry);
    }
    model_ = operation_model::OperationViewModel(line, entry, deedDate);
    askRefresh();
}

// A control's visibility changes only when it differs from what is asked. The base field and its
// label, and the computed tax and its label, have separate flags, so either one can appear alone.
void WVISUALIZAOPERA::displayStep() {
    const operation_model::ViewLayout layout = model_.layout();
    auto shown = [this](std::initializer_list<const char*> names, bool visible) {
        for (const char* name : names)
            if (QWidget* w = control(QString::fromLatin1(name)); w && w->isVisibleTo(this) != visible)
                w->setVisible(visible);
    };
    shown({"Tit_fecha", "edtQZVPdetfecinst"}, layout.instrumentDate);
    shown({"Tit_sujeto", "cmbQZVPdetsujeto"}, layout.subject);
    shown({"Cuadro1", "Tit_exento", "cmbQZVPdettipexe", "Tit_resol", "edtQZVPdetresnro", "Tit_barra",
           "edtQZVPdetresano", "Tit_porc", "edtQZVPdetporexe"},
          layout.exemption);
    shown({"Tit_valfiscal", "edtQZVPdetvalfis"}, layout.fiscalValue);
    shown({"edtQZVPdetbimp"}, layout.base);
    shown({"Tit_baseimp"}, layout.baseLabel);
    shown({"Tit_alic", "edtQZVPdetalic"}, layout.aliquot);
    shown({"Tit_cantanos", "edtQZVPdetcantano"}, layout.years);
    shown({"Tit_masde", "chkQZVPdetmasde"}, layout.moreThan);
    shown({"Tit_cantotor", "edtQZVXotorga"}, layout.grantors);
    shown({"edtQZVPdetimpcalc"}, layout.computedTax);
    shown({"Tit_impcalculado"}, layout.computedTaxLabel);
    shown({"Tit_tipocalc", "cmbQZVOperatipo2", "Tit_impfijo", "edtQZVOperaimpfijo2"}, layout.freeInputs);
    if (auto* label = control<QLabel>(QStringLiteral("Tit_baseimp"))) label->setText(layout.baseCaption);
    if (auto* label = control<QLabel>(QStringLiteral("Tit_impcalculado")))
        label->setText(layout.computedTaxCaption);
    if (auto* label = control<QLabel>(QStringLiteral("Tit_calculo")))
        label->setText(layout.calculationCaption);
}

// Deed, description and code are copied into locals before the call. Whatever the parcel view does
// to its arguments therefore stays out of the model.
void WVISUALIZAOPERA::showParcels() {
    callPanel([this] {
        const operation_model::OperationLine& l = model_.values().line;
        DeedKey deed = l.deed;
        QString description = model_.values().OperaDescrip;
        qint16 code = l.PDetOperaNro;
        calls::parcelView.call(deed, description, code);
    });
}

} // namespace operations::panels
