#include "operations/panels/wvisualizaopera.h"

#include "catalogue/ptraenomencla.h"
#include "data/error_mapper.h"
#include "operations/entry_services.h"
#include "operations/operation_lines.h"
#include "operations/panels/operation_calls.h"
#include "ui/runtime/field_binding.h"
#include "ui/runtime/field_exit.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace operations::panels {

using namespace field_binding;

namespace {

constexpr auto kMoneyPicture = "######0.00;-#####0.00";

ControlTable viewControls() {
    using namespace ctl;
    const FontSpec labelFont = look::labelFont();
    const FontSpec fieldFont = look::courier(9);
    const FontSpec headerFont = look::tahomaBold(9.75);
    ControlTable t = {
        image("bmp2", {0, 0, 10350, 6825}, ".\\fondonoval.JPG"),
        box("Rect5", {240, 195, 9870, 510}).fill(look::kLightGrey).border(look::kMidGrey),
        label("lbl6", {1320, 360, 930, 195}, "Protocolo").font(headerFont).textColour(look::kNavy),
        combo("cmbQZVPcabespro", {2295, 300, 615, 315}).font(fieldFont).fill(look::kLightGrey),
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
        field("edtQZVOperadescrip", {2700, 1530, 7230, 510}).font(fieldFont).readOnly().maxLength(100),
        label("Titu1cal", {450, 2160, 900, 195}, "Base").font(labelFont),
        label("Titu2cal", {450, 2355, 900, 195}, "de").font(labelFont),
        label("Tit_calculo", {450, 2550, 900, 195}, "Cálculo").font(labelFont),
        field("edtQZVOperacalculo", {1440, 2130, 8490, 795}).font(fieldFont).readOnly().maxLength(200),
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
    const QStringList order = {
        "cmbQZVPcabespro",    "edtQZVPcabesnro",  "edtQZVPcabesano",     "edtQZVPcabesbis",
        "edtQZVOperadescrip", "edtQZVOperanro",   "edtQZVOperacalculo",  "edtQZVPdetprovin",
        "edtQZVPdetfecinst",  "cmbQZVPdetsujeto", "cmbQZVPdettipexe",    "edtQZVPdetresnro",
        "edtQZVPdetresano",   "edtQZVPdetvalfis", "edtQZVPdetcantano",   "chkQZVPdetmasde",
        "edtQZVPdetporexe",   "cmbQZVOperatipo2", "edtQZVOperaimpfijo2", "edtQZVPdetbimp",
        "edtQZVPdetalic",     "edtQZVXotorga",    "edtQZVPdetimpcalc",   "edtQZVPdetimpsel",
        "Btn_cancel",         "qzBtn60"};
    for (ControlSpec& c : t) {
        const int i = order.indexOf(c.name);
        if (i >= 0) c.tab(i);
    }
    return t;
}

const QString kShowParcels = QStringLiteral("Visualiza Inmue");

QString rightTrimmed(QString text) {
    while (text.endsWith(u' '))
        text.chop(1);
    return text;
}

} // namespace

WVISUALIZAOPERA::WVISUALIZAOPERA()
    : QzPanelOf(PanelSetup{.name = QStringLiteral("WVISUALIZAOPERA"),
                           .caption = QStringLiteral("Visualiza Operación"),
                           .menu = MenuMode::DefaultMenu,
                           .left = 45,
                           .top = 375,
                           .width = 10350,
                           .height = 6825,
                           .controls = viewControls(),
                           .actions = {kShowParcels},
                           // Enter in every control, its buttons too, moves on as Tab does.
                           .enterLeavesButtons = true}) {
    onMenuAction(kShowParcels, [this] { showParcels(); });
}

void WVISUALIZAOPERA::afterLoad() {
    fillCombo(control<QComboBox>(QStringLiteral("cmbQZVPcabespro")), {{"A", "A"}, {"B", "B"}});
    fillCombo(control<QComboBox>(QStringLiteral("cmbQZVPdetsujeto")),
              {{1, "Alcanzado"}, {2, "Exento Comprador"}, {3, "Exento Vendedor"}, {4, "Exento Ambos"}});
    fillCombo(control<QComboBox>(QStringLiteral("cmbQZVPdettipexe")),
              {{1, "Por Resol Nro"}, {2, "Por Art 112 Dec.Reg."}});
    fillCombo(control<QComboBox>(QStringLiteral("cmbQZVOperatipo2")),
              {{1, "Gravada"}, {2, "No Gravada"}, {3, "Exenta"}});
    for (const char* name : {"edtQZVPdetprovin", "edtQZVOperaimpfijo2", "cmbQZVOperatipo2"})
        if (QWidget* w = control(QString::fromLatin1(name)))
            field_exit::onFieldExit(w, [this, w] {
                if (isInitialising() || closeFlag()) return;
                readControl(w);
                showVariables();
            });
    onClick(QStringLiteral("qzBtn60"), [this] { showParcels(); });
}

void WVISUALIZAOPERA::enableInputs() {
    // Only the provincial answer, the calculation type and the free fixed amount take
    // typing, and none of them is stored; the rest is shown locked.
    for (const char* name : {"cmbQZVPcabespro", "cmbQZVPdetsujeto", "cmbQZVPdettipexe"})
        if (QWidget* w = control(QString::fromLatin1(name))) w->setEnabled(false);
    if (QWidget* w = control(QStringLiteral("chkQZVPdetmasde"))) w->setEnabled(false);
}

void WVISUALIZAOPERA::startEvent() {
    std::get<7>(arguments()) = std::get<7>(arguments()).dateOnly();
    const auto& [agent, year, bis, number, protocol, sequence, lineNumber, deedDate] = arguments();
    Q_UNUSED(deedDate);
    const DeedKey key = DeedKey::inProcedureOrder(agent, year, bis, number, protocol, sequence);
    operation_model::OperationLine line;
    line.deed = key;
    db::Error error;
    if (!PTRAEPERCEDETA_MOD::Execute(key, lineNumber, line, &error) && error) {
        int code = 0;
        QZ_LOCFU_MOD::HandleError(code, error);
    }
    line.deed = key;
    std::optional<catalogue::CatalogueEntry> entry;
    if (line.PDetOperaNro > 0) {
        PTRAENOMENCLA_MOD::Result fetched = PTRAENOMENCLA_MOD::fetch(line.PDetOperaNro);
        if (fetched.error) {
            int mapped = 0;
            QZ_LOCFU_MOD::HandleError(mapped, fetched.error);
        }
        entry = std::move(fetched.entry);
    }
    model_ = operation_model::OperationViewModel(line, entry);
    askRefresh();
}

void WVISUALIZAOPERA::ReadChangedControl() {
    // Before the display step has shown the line, a field holds nothing the user typed.
    if (!displayed_) return;
    QWidget* focused = QApplication::focusWidget();
    if (focused && isAncestorOf(focused)) readControl(focused);
}

void WVISUALIZAOPERA::readBackField(QWidget* field) {
    readControl(field);
    showVariables();
}

void WVISUALIZAOPERA::readControl(QWidget* focused) {
    if (!focused) return;
    const QString name = focused->objectName();
    if (name == QLatin1String("edtQZVPdetprovin"))
        model_.provincialTyped(controlText(focused));
    else if (name == QLatin1String("edtQZVOperaimpfijo2"))
        model_.freeFixedAmountTyped(readMoney(focused, 7, 2));
    else if (name == QLatin1String("cmbQZVOperatipo2"))
        model_.freeCalcTypeChosen(qint16(selectedKey(focused).toInt()));
}

void WVISUALIZAOPERA::displayStep() {
    const operation_model::ViewValues& v = model_.values();
    const operation_model::OperationLine& l = v.line;
    auto text = [this](const char* name, const QString& value) {
        showText(control(QString::fromLatin1(name)), value);
    };
    selectKey(control(QStringLiteral("cmbQZVPcabespro")), l.deed.protocol);
    text("edtQZVPcabesnro", formatted(l.deed.number, "#####0;-####0"));
    text("edtQZVPcabesano", formatted(l.deed.year, "###0;-##0"));
    text("edtQZVPcabesbis", formatted(l.deed.bis, "##0;-#0"));
    text("edtQZVOperanro", formatted(l.PDetOperaNro, "###0;-##0"));
    text("edtQZVOperadescrip", rightTrimmed(v.OperaDescrip).toUpper());
    text("edtQZVOperacalculo", rightTrimmed(v.OperaCalculo).toUpper());
    text("edtQZVPdetprovin", rightTrimmed(l.PDetProvin).toUpper());
    text("edtQZVPdetfecinst", formattedDate(l.PDetFecInst));
    selectKey(control(QStringLiteral("cmbQZVPdetsujeto")), l.PDetSujeto);
    selectKey(control(QStringLiteral("cmbQZVPdettipexe")), l.PDetTipExe);
    text("edtQZVPdetresnro", formatted(l.PDetResNro, "#####0;-####0"));
    text("edtQZVPdetresano", formatted(l.PDetResAno, "###0;-##0"));
    text("edtQZVPdetporexe", formatted(l.PDetPorExe, "##0.00;-#0.00"));
    text("edtQZVPdetvalfis", formatted(l.PDetValFis, "#######0.00;-######0.00"));
    text("edtQZVPdetcantano", formatted(l.PDetCantAno, "##0;-#0"));
    showCheck(control(QStringLiteral("chkQZVPdetmasde")), l.PDetMasDe);
    selectKey(control(QStringLiteral("cmbQZVOperatipo2")), v.FreeCalcType);
    text("edtQZVOperaimpfijo2", formatted(v.FreeFixedAmount, "###0.00;-##0.00"));
    text("edtQZVPdetbimp", formatted(l.PDetBImp, "###########0.00;-##########0.00"));
    // The aliquot the line was taxed with, not the catalogue's of today.
    text("edtQZVPdetalic", formatted(l.PDetAlic, "0.000;-.000"));
    text("edtQZVXotorga", formatted(v.GrantorCount, "#0;-0"));
    text("edtQZVPdetimpcalc", formatted(l.PDetImpCalc, kMoneyPicture));
    text("edtQZVPdetimpsel", formatted(l.PDetImpSel, kMoneyPicture));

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
    displayed_ = true;
}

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
