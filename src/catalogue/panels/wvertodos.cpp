#include "catalogue/panels/wvertodos.h"

#include "catalogue/catalogue_rules.h"
#include "data/write_step.h"
#include "ui/runtime/common_controls.h"

#include <QLineEdit>

namespace {

// The rate table: one line per year under its heading, the base line first.
constexpr int kFirstLineTop = 2400;
constexpr int kLineStep = 450;
constexpr int kAliquotLeft = 2700;
constexpr int kFixedLeft = 4500;
constexpr int kMinimumLeft = 6600;

ControlTable controls() {
    using namespace ctl;
    ControlTable t{
        image("bmp1", {0, 0, 9600, 7290}, ".\\fondonoval.JPG"),
        label("lbl1", {1800, 150, 6000, 375}, "N O M E N C L A D O R")
            .font(look::tahomaBold(14))
            .textColour(look::kNavy)
            .align(Qt::AlignCenter),
        label("lbl2", {300, 750, 1200, 195}, "Código").font(labels),
        numberField("edtQZA82", {1650, 690, 600, 315}).readOnly().maxLength(4).font(courier).tab(0),
        label("lbl3", {300, 1110, 1200, 195}, "Concepto").font(labels),
        field("edtQZA83", {1650, 1050, 4275, 315}).readOnly().maxLength(40).font(courier).tab(1),
        label("lbl4", {300, 1470, 1200, 195}, "Descripción").font(labels),
        // Two lines high: the description's 100 characters show whole.
        field("edtQZA84", {1650, 1410, 7650, 510}).readOnly().multiLine().maxLength(100).font(courier).tab(2),
        box("Rect5", {300, 1965, 9000, 15}).fill(look::kMidGrey),
        label("lbl6", {kAliquotLeft, 2100, 1500, 195}, "Alicuotas").font(labels),
        label("lbl7", {kFixedLeft, 2100, 1500, 195}, "Importe Fijo").font(labels),
        label("lbl8", {kMinimumLeft, 2100, 1500, 195}, "Mínimo").font(labels),
    };
    // Places only: the controls' names and lengths come from the rules of the view.
    const QList<rates_view::Row> lines = rates_view::rows(catalogue::CatalogueEntry());
    int tab = 3;
    for (int i = 0; i < lines.size(); ++i) {
        const rates_view::Row& r = lines[i];
        const int top = kFirstLineTop + i * kLineStep;
        const auto cell = [&](const rates_view::Cell& c, int left) {
            return numberField(c.control, {left, top, 180 + 120 * c.length, 315})
                .readOnly()
                .maxLength(c.length)
                .font(courier)
                .tab(tab++);
        };
        t << label(QStringLiteral("lblLine%1").arg(i), {300, top + 60, 2200, 195}, r.label).font(labels)
          << cell(r.aliquot, kAliquotLeft) << cell(r.fixedAmount, kFixedLeft)
          << cell(r.minimum, kMinimumLeft);
    }
    t << pictureButton("Btn_cancel", {8700, 6480, 645, 645}, ".\\Cancelar2.jpg", "Cancelar")
             .cancel()
             .tab(tab)
             .noTip();
    return t;
}

} // namespace

WVERTODOS::WVERTODOS()
    : QzPanelOf(panelSetup("WVERTODOS", "Ver todos los valores", {45, 375, 9600, 7290}, controls())) {}

void WVERTODOS::reloadList(bool) {
    db::Error error;
    // A code without a row keeps what the view shows (at the first load: nothing).
    rates_view::load(arg<0>(), shown_, error);
    if (!error) return;
    db::tellError(error);
    // A view that cannot read its entry at the opening does not open (its zeros would look
    // like the entry's rates); a later reload leaves it as it was.
    if (!isOpen()) requestClose();
}

void WVERTODOS::displayStep() {
    const auto put = [this](const rates_view::Cell& c) {
        if (auto* e = control<QLineEdit>(c.control)) e->setText(c.text);
    };
    const rates_view::Head head = rates_view::head(shown_);
    put(head.code);
    put(head.conceptText);
    put(head.description);
    for (const rates_view::Row& r : rates_view::rows(shown_)) {
        put(r.aliquot);
        put(r.fixedAmount);
        put(r.minimum);
    }
}
