/*
 * Runs the catalogue panel: a list panel whose grid walks OPERA in concept order and lists the
 * entries that pass filter_, with the filter fields above, a count of the rows found, a detail
 * area below and action buttons down the right. A filter field is read when it loses the focus; a
 * change only marks the filter and asks for a refresh, and the walk runs at the next Refresh.
 * After each reload, blankStep makes the first row current and displayStep shows the filter fields
 * and the current row again. renderedBookmark_ makes each current row be rewritten in its rendered
 * form once, until the next reload resets it.
 */
#include "catalogue/panels/wconsultanomenclador.h"

#include "catalogue/catalogue_import.h"
#include "catalogue/listing/catalogue_listing.h"
#include "catalogue/panels/wvertodos.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/window_host.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

using catalogue::CatalogueEntry;

namespace {

// Control names shared by controls() and the event handlers; the code, concept and description
// fields are filter fields 1, 2 and 3 of currentField().
const QString kCodeField = QStringLiteral("edtQZVOperanro");
const QString kConceptField = QStringLiteral("edtQZVOperaconcepto");
const QString kDescriptionField = QStringLiteral("edtQZVOperadescrip");
const QString kCountField = QStringLiteral("edtQZVXson");
const QString kSelectButton = QStringLiteral("Btn_seleccionar");
const QString kGrid = QStringLiteral("ctrS12gs");

// The detail area: the texts and the base percentage down the left, the real-estate flag
// under its label, and one line per year from 2016 (aliquot, minimum, fixed amount).
constexpr int kYearTop = 5385;
// Distance between year lines: the third year line (i = 12) starts at 5385 + 2 × 351 = 6087.
constexpr int kYearStep = 351;
constexpr int kAliquotLeft = 3480;
constexpr int kMinimumLeft = 5865;
constexpr int kFixedLeft = 8940;

// Read-only number fields of the detail area, limited to the length the rules give.
ControlSpec detailField(const catalogue_list::DetailField& d, Place at) {
    return ctl::numberField(d.control, at).readOnly().maxLength(d.length).font(look::courier(9));
}

// The text counterpart of detailField.
ControlSpec detailLine(const catalogue_list::DetailField& d, Place at) {
    return ctl::field(d.control, at).readOnly().maxLength(d.length).font(look::courier(9));
}

// The long texts of the detail run over several lines.
ControlSpec detailText(const catalogue_list::DetailField& d, Place at) {
    return detailLine(d, at).multiLine();
}

ControlTable controls() {
    using namespace ctl;
    // The tab order runs from the three filter fields through the search button and the grid to
    // the buttons on the right.
    ControlTable t{
        image("bmp1", {0, 0, 10425, 8190}, ".\\fondonoval.JPG"),
        // The search area.
        box("Rect2", {135, 60, 9225, 330}).fill(look::kHeadingBlue).border(Qt::black),
        label("lbl3", {135, 105, 9225, 240}, "B U S Q U E D A")
            .font(look::sansBold(9.75))
            .textColour(look::kWhite)
            .align(Qt::AlignCenter),
        label("lbl4", {255, 555, 1050, 195}, "Código").font(labels),
        numberField(kCodeField, {1350, 495, 600, 315}).maxLength(4).font(courier).tab(0),
        label("lbl5", {255, 915, 1050, 195}, "Concepto").font(labels),
        field(kConceptField, {1350, 855, 4425, 315}).maxLength(40).font(courier).tab(1),
        label("lbl6", {255, 1275, 1050, 195}, "Descripción").font(labels),
        field(kDescriptionField, {1350, 1215, 6900, 315}).maxLength(100).font(courier).tab(2),
        label("lbl7", {5985, 555, 1050, 195}, "Encontrados").font(labels),
        numberField(kCountField, {7125, 495, 600, 315}).readOnly().maxLength(4).font(courier),
        pictureButton("Btn_bactividad", {8385, 495, 510, 510}, ".\\Buscar4.jpg", "Buscar")
            .tip("Buscar")
            .tab(3),
        grid(kGrid, {135, 1935, 9225, 1365}).font(courier).headingFont(labels).tab(4),
        // The buttons down the right edge.
        columnButton(kSelectButton, 9615, 165, ".\\Seleccionar.jpg", "Seleccionar", "Seleccionar Operación")
            .tab(5),
        columnButton("Btn_actual", 9615, 870, ".\\Importar.jpg", "Actualizar", "Actualizar").tab(6),
        pictureButton("Btn_imprimir", {9615, 1590, 660, 660}, ".\\Imprimir1.bmp", "Imprimir")
            .tip("Imprimir")
            .tab(7),
        cancelButton(9615, 2325).tab(8),
        button("qzBtn98", {9615, 3090, 645, 645}, "Ver").tab(9),
    };
    // The detail area; names, labels and lengths come from the rules of the panel.
    const QList<catalogue_list::DetailField> d = catalogue_list::detailFields(CatalogueEntry());
    // The empty entry serves only for the names, labels and lengths; each label is named lblDetail
    // followed by its field's index.
    const auto labelOf = [&](int i, Place at) {
        return label(QStringLiteral("lblDetail%1").arg(i), at, d[i].label).font(labels);
    };
    // Fields 0 to 5 take fixed places: the description and the calculation are multi-line, the two
    // norms take one line each, then come the base percentage and the real-estate flag under its
    // wide label.
    t << labelOf(0, {135, 3375, 1150, 195}) << detailText(d[0], {1350, 3315, 8040, 570})
      << labelOf(1, {135, 3990, 1150, 195}) << detailLine(d[1], {1350, 3930, 5550, 315})
      << labelOf(2, {135, 4350, 1150, 195}) << detailLine(d[2], {1350, 4290, 7110, 315})
      << labelOf(3, {135, 4680, 1150, 195}) << detailText(d[3], {1350, 4620, 8040, 765})
      << labelOf(4, {135, 5505, 1150, 195}) << detailField(d[4], {1350, 5445, 885, 315})
      << labelOf(5, {135, 6255, 2250, 195}) << detailField(d[5], {945, 6510, 300, 315});
    // From field 6 on, the fields come in threes, one year line each, and i + 2 < size keeps only
    // complete triples. The aliquot field widens when its length is above 5, and both amount
    // fields widen when the minimum's length is above 7.
    for (int i = 6; i + 2 < d.size(); i += 3) {
        const int top = kYearTop + (i - 6) / 3 * kYearStep;
        const bool wide = d[i + 1].length > 7;
        t << labelOf(i, {2340, top + 60, 1110, 195})
          << detailField(d[i], {kAliquotLeft, top, d[i].length > 5 ? 780 : 675, 315})
          << labelOf(i + 1, {4290, top + 60, 1545, 195})
          << detailField(d[i + 1], {kMinimumLeft, top, wide ? 1200 : 885, 315})
          << labelOf(i + 2, {7185, top + 60, 1725, 195})
          << detailField(d[i + 2], {kFixedLeft, top, wide ? 1200 : 885, 315});
    }
    return t;
}

} // namespace

WCONSULTANOMENCLADOR::WCONSULTANOMENCLADOR()
    : ListPanelOf(
          panelSetup("WCONSULTANOMENCLADOR", "Consulta Nomenclador", {45, 375, 10425, 8190}, controls())
              .withoutMenu(),
          ListSetup<CatalogueEntry>{.grid = kGrid,
                                    .columns = catalogue_list::rowColumns(),
                                    // The whole catalogue in concept order; listed: the entries that pass.
                                    .walk = CursorWalk<CatalogueEntry>{.table = catalogue::kTable,
                                                                       .index = catalogue::kConceptIndex,
                                                                       .passes =
                                                                           [this](const CatalogueEntry& e) {
                                                                               // filter_ is read at each walk, so a reload after a
                                                                               // filter change lists with the new values.
                                                                               return filter_.passes(e);
                                                                           }},
                                    .rowCount = RowCountField{kCountField, "###0;-##0"}, // U15V0L2
                                    .actions = {
                                        // U11V0L2; not when consulting only.
                                        {.button = kSelectButton,
                                         .onEmptyList = true, // hands back code 0 and closes
                                         .when = [this](const CatalogueEntry&) { return arg<0>() != 1; },
                                         .run = PickRow{}},
                                        {.button = "Btn_actual",
                                         .onEmptyList = true,
                                         .run = [this](CatalogueEntry&) { return importCatalogue(); }},
                                        {.button = "Btn_imprimir",
                                         .onEmptyList = true,
                                         .reload = Reload::None,
                                         .run = [this](CatalogueEntry&) { return printListing(); }},
                                        // U14V0L2; with no row, on code 0 (the view shows zeros).
                                        {.button = "qzBtn98",
                                         .onEmptyList = true,
                                         .reload = Reload::None,
                                         .run = [this](CatalogueEntry& e) { return showAllRates(e); }},
                                    }}) {
    // Picking a row writes its code into the second argument; Enter does not pick.
    list().pickWith([this](const CatalogueEntry& e) { arg<1>() = e.code; }, {.byEnter = false});
}

// ---- Start, reload, display -----------------------------------------------------------

void WCONSULTANOMENCLADOR::afterLoad() {
    // Buscar is not among the list actions; it runs search(), which reloads at once.
    onClick(QStringLiteral("Btn_bactividad"), [this] { search(); });
}

void WCONSULTANOMENCLADOR::startEvent() {
    // Consult only: nothing can be chosen for the whole opening.
    if (arg<0>() == 1) {
        if (QWidget* b = control(kSelectButton)) b->setEnabled(false);
    }
}

void WCONSULTANOMENCLADOR::refreshEvent() {
    QZ_DISP_MOD::showHourglass(); // the walk tests the whole catalogue
    // -1 matches no bookmark, so the current row after the reload is rendered again even when its
    // bookmark is the same as before.
    renderedBookmark_ = -1;
}

// After every reload the first row of the list is the current row.
void WCONSULTANOMENCLADOR::blankStep() {
    list().readCurrentRow();
}

void WCONSULTANOMENCLADOR::displayStep() {
    showFilterFields();
    showCurrentRow();
}

// The filter fields show their values again; the one being typed in keeps its text.
void WCONSULTANOMENCLADOR::showFilterFields() {
    const QString shown[3] = {catalogue_list::shownCode(filter_.code),
                              catalogue_list::shownText(filter_.conceptText),
                              catalogue_list::shownText(filter_.description)};
    const QString names[3] = {kCodeField, kConceptField, kDescriptionField};
    for (int i = 0; i < 3; ++i) {
        auto* e = control<QLineEdit>(names[i]);
        // currentField() counts the filter fields from 1, hence i + 1; the text is set only when
        // it differs, so an unchanged field is left alone.
        if (e && currentField() != i + 1 && e->text() != shown[i]) e->setText(shown[i]);
    }
}

void WCONSULTANOMENCLADOR::showCurrentRow() {
    if (list().hasCurrentRow()) {
        const qint64 bookmark = grid()->currentBookmark();
        // Once per bookmark, the entry is turned into a grid row, trimmed and upper-cased by
        // renderedRow, taken back into the entry and written to the grid, so the list's row and
        // the grid show the same texts.
        if (bookmark != renderedBookmark_) {
            renderedBookmark_ = bookmark;
            list().row() =
                catalogue_list::entryOf(catalogue_list::renderedRow(catalogue_list::rowOf(list().row())));
            list().renderRow();
        }
    }
    // The detail fields are written on every display, even with no current row, from whatever
    // list().row() holds.
    for (const catalogue_list::DetailField& d : catalogue_list::detailFields(list().row())) {
        if (auto* e = control<QLineEdit>(d.control)) e->setText(d.text);
    }
}

// ---- Filter fields ----------------------------------------------------------------------

int WCONSULTANOMENCLADOR::filterFieldOf(const QObject* c) const {
    // 0 stands for null and for any control that is not a filter field.
    if (!c) return 0;
    const QString name = c->objectName();
    if (name == kCodeField) return 1;
    if (name == kConceptField) return 2;
    if (name == kDescriptionField) return 3;
    return 0;
}

// Reads the filter field being typed in: a change asks for a reload, which comes at the
// next refresh (Enter, "Buscar", F5, the grid taking the focus).
void WCONSULTANOMENCLADOR::ReadChangedControl() {
    const int which = currentField();
    if (which < 1 || which > 3) return;
    auto* e = control<QLineEdit>(which == 1 ? kCodeField : which == 2 ? kConceptField : kDescriptionField);
    if (!e) return;
    const QString typed = e->text();
    bool changed = false;
    QString shown;
    if (which == 1) {
        // The code is shown as readCode kept it, so a code above 9999 comes back as 9999. A text
        // filter is shown upper-cased with its blanks, which showFilterFields trims once the field
        // is left.
        changed = filter_.readCode(typed);
        shown = catalogue_list::shownCode(filter_.code);
    } else {
        changed = which == 2 ? filter_.readConcept(typed) : filter_.readDescription(typed);
        shown = typed.toUpper();
    }
    if (e->text() != shown) e->setText(shown);
    // A change only marks the filter and asks for a refresh; nothing is walked here.
    if (changed) {
        setFilterChanged();
        askRefresh();
    }
}

bool WCONSULTANOMENCLADOR::eventFilter(QObject* watched, QEvent* event) {
    const int field = filterFieldOf(watched);
    // Focus is tracked only once the panel is loaded and while it is not closing.
    if (field > 0 && isLoaded() && !closeFlag()) {
        auto* e = static_cast<QLineEdit*>(watched);
        switch (event->type()) {
        case QEvent::FocusIn:
            setCurrentField(field);
            // Deferred to the event loop, so the selection is made after the focus event has been
            // fully handled.
            QTimer::singleShot(0, e, [e] { e->selectAll(); });
            break;
        case QEvent::FocusOut:
            // Only the field recorded as current is read; the record is then cleared so that
            // showFilterFields also rewrites the field just left.
            if (currentField() == field) {
                ReadChangedControl();
                setCurrentField(0);
                showFilterFields();
            }
            break;
        default:
            break;
        }
    }
    // The base filter goes first; an event it takes ends here.
    if (QzPanel::eventFilter(watched, event)) return true;
    // Letters typed into the text filters are taken in upper case (a pasted text keeps
    // its case until the field is read).
    if ((field == 2 || field == 3) && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        const QString text = k->text();
        // Only a single lower-case character typed without Ctrl or Alt is replaced, and the event
        // is consumed so the lower-case letter is not inserted as well.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && text.size() == 1 &&
            text.at(0).isLower()) {
            static_cast<QLineEdit*>(watched)->insert(text.toUpper());
            return true;
        }
    }
    return false;
}

void WCONSULTANOMENCLADOR::readBackField(QWidget* field) {
    auto* e = qobject_cast<QLineEdit*>(field);
    // Any field other than the code field goes to the base class.
    if (!e || e != control(kCodeField)) return ListPanelOf::readBackField(field);
    // The new code counts from the next reload ("Buscar", F5): the calculator asks none.
    filter_.readCode(e->text());
    e->setText(catalogue_list::shownCode(filter_.code));
}

// ---- Actions ----------------------------------------------------------------------------

bool WCONSULTANOMENCLADOR::importCatalogue() {
    PIMPORTANOMEN_MOD::Execute(windowHost());
    return true; // the list shows the catalogue as the import left it, from its first row
}

bool WCONSULTANOMENCLADOR::printListing() {
    RNOMENCLA_MOD::Execute(windowHost());
    // The print changes no table, so there is nothing to reload.
    return false;
}

bool WCONSULTANOMENCLADOR::showAllRates(const CatalogueEntry& entry) {
    qint16 code = entry.code; // by value: the view hands nothing back
    WVERTODOS::QZObjDsp(code);
    return false;
}

void WCONSULTANOMENCLADOR::search() {
    // askRefresh alone would wait for the next refresh; Refresh runs it now.
    askRefresh();
    Refresh();
}
