/*
 * Lists the localities in name-index order, narrowed by the text of the filter field, with their
 * count and each province code shown by its name. The buttons pick a row, open TLOCALIDAD to add a
 * locality ("INS", with a code from codeForNewLocality) or change one ("UPD", with the row's
 * code), and refresh. These last three reload the list while keeping its place. A pick writes the
 * row's postal code, code, name and province into the caller's arguments 0, 2, 3 and 4. Argument 1
 * decides only whether the select button is shown.
 */
#include "reference/panels/wlocalidad.h"

#include "core/texts.h"
#include "reference/localities.h"
#include "reference/panels/tlocalidad.h"
#include "reference/reference_lists.h"
#include "ui/runtime/common_controls.h"

using locality_list::LocalityRow;

namespace {

const QString kFilter = QStringLiteral("edtQZVLocdes2");
const QString kCount = QStringLiteral("edtQZVCantidad");
const QString kSelect = QStringLiteral("Seleci");

ControlTable controls() {
    using namespace ctl;
    // Every button shares this left edge and steps 690 down: 180, 870, 1560, 2250, 2940.
    const int buttons = 7860; // the left of the button column
    return {
        image("bmp2", {0, 0, 8685, 5625}, ".\\fondonoval.JPG"),
        label("lbl1", {240, 210, 900, 195}, "Localidad").font(labels),
        field(kFilter, {1200, 150, 3300, 285}).maxLength(30).font(courier).tab(0),
        grid("ctrS14gs", {240, 555, 7410, 4290}).tab(1),
        label("lbl2", {240, 5010, 2200, 195}, "Cantidad de Localidades").font(labels),
        numberField(kCount, {2500, 4950, 600, 285}).readOnly().maxLength(3).font(courier),
        columnButton("Seleci", buttons, 180, ".\\Seleccionar.jpg", "Elige", "Seleccionar"),
        columnButton("Btn_radir", buttons, 870, ".\\Radir1.bmp", "Nueva", "Nueva Localidad"),
        columnButton("Btn_modificar", buttons, 1560, ".\\Modificar2.jpg", "Modifica", "Modificar Localidad"),
        columnButton("Btn_refresh", buttons, 2250, ".\\Refrescar1.jpg", "Actualiza", "Actualizar Datos"),
        cancelButton(buttons, 2940),
    };
}

// The province code/name pairs for the grid column, in the order provinces() yields them, with the
// codes widened to qint64.
QList<std::pair<qint64, QString>> provinceNames() {
    QList<std::pair<qint64, QString>> list;
    for (const reference::Province& p : reference::provinces())
        list.append({p.code, p.name});
    return list;
}

} // namespace

namespace locality_list {

const RowColumns<LocalityRow>& localityColumns() {
    namespace field = reference::localities::field;
    // Built at the first call only, so provinceNames() runs once, and the names read then are the
    // ones every later list shows.
    static const RowColumns<LocalityRow> columns{
        column(&LocalityRow::code, field::kCode, "Loc Cod", 855).length(5).picture("#0;-0").hidden(),
        column(&LocalityRow::province, field::kProvince, "Provincia", 2370)
            .length(2)
            .shownAs(provinceNames()),
        column(&LocalityRow::name, field::kName, "Localidad", 3270).length(30).upperCase(),
        column(&LocalityRow::postalCode, field::kPostalCode, "Cód Postal", 1170).length(10).trimmed(),
    };
    return columns;
}

} // namespace locality_list

WLOCALIDAD::WLOCALIDAD()
    : ListPanelOf(panelSetup("WLOCALIDAD", "Localidad", {45, 360, 8685, 5625}, controls()),
                  ListSetup<LocalityRow>{
                      .grid = "ctrS14gs",
                      .columns = locality_list::localityColumns(),
                      .walk = CursorWalk<LocalityRow>{.table = reference::localities::kTable,
                                                      .index = reference::localities::kNameIndex},
                      .rowCount = RowCountField{kCount, "##0;-#0"},
                      .filter = ListFilter<LocalityRow>{kFilter,
                                                        [](const LocalityRow& r, const QString& filter) {
                                                            // The filter rule belongs to reference: the row's
                                                            // four fields are handed over as a locality along
                                                            // with the filter field's text, and the rule decides
                                                            // per row.
                                                            return reference::localityListed(
                                                                {r.code, r.province, r.name, r.postalCode},
                                                                filter);
                                                        }},
                      .actions = {
                          // U11V032: without a row it stays open.
                          {.button = "Seleci",
                           .menu = "&Seleccionar",
                           .when = [](const LocalityRow& r) { return reference::selectionCloses(r.code); },
                           .run = PickRow{}},
                          {.button = "Btn_radir",
                           .menu = "&Radir",
                           .onEmptyList = true,
                           .reload = Reload::KeepPlace,
                           .run = [this](LocalityRow&) { return newLocality(); }},
                          // On an empty list the form opens on code 0, which it does not
                          // find: "No se encontro el registro", and it closes.
                          {.button = "Btn_modificar",
                           .menu = "&Modificar",
                           .onEmptyList = true,
                           .reload = Reload::KeepPlace,
                           .run = [this](LocalityRow& r) { return modifyLocality(r); }},
                          {.button = "Btn_refresh",
                           .onEmptyList = true,
                           .reload = Reload::KeepPlace,
                           .run =
                               [this](LocalityRow&) {
                                   // Refresh only reads back the changed controls, such as the
                                   // filter text. Returning true makes the list reload at its
                                   // current place.
                                   ReadChangedControl();
                                   return true;
                               }},
                      }}) {
    list().pickWith(
        [this](const LocalityRow& r) {
            // Trailing blanks are stripped from the postal code and the name before they reach the
            // caller; the code and the province go back as stored.
            arg<0>() = withoutTrailingBlanks(r.postalCode);
            arg<2>() = r.code;
            arg<3>() = withoutTrailingBlanks(r.name);
            arg<4>() = r.province;
        },
        {.byEnter = false});
}

// With argument 1 at 0, the Seleci button is hidden; any other value shows it.
void WLOCALIDAD::startEvent() {
    if (QWidget* b = control(kSelect)) b->setVisible(arg<1>() != 0);
}

bool WLOCALIDAD::newLocality() {
    qint16 code = 0;
    // When no code is obtained, the call returns false before the form opens.
    if (!reference::codeForNewLocality(code)) return false;
    QString mode = QStringLiteral("INS");
    // Mode and code are locals, so whatever TLOCALIDAD hands back in them is dropped here.
    TLOCALIDAD::QZObjDsp(mode, code);
    return true;
}

// Returns true unconditionally, so the list reloads at its place after the form closes, whatever
// the form did.
bool WLOCALIDAD::modifyLocality(const LocalityRow& r) {
    QString mode = QStringLiteral("UPD");
    qint16 code = r.code;
    TLOCALIDAD::QZObjDsp(mode, code);
    return true;
}
