/*
 * Builds the main menu's menu bar and toolbar from two fixed tables, handing each row to the
 * shared menu and toolbar objects. BuildMenu and BuildToolbar record the name they built through
 * Menus. A second call under the same name only resets the menu's options or leaves the toolbar as
 * it is, while a different name's menu or toolbar is cleared first. KeyDown, DoCommand and
 * Initialize do nothing, and DoCommand answers Done for any id.
 */
#include "bmnubar.h"

#include "ui/menus/default_menu.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/tool_bar.h"

namespace BMNUBAR_MOD {
namespace {

// One menu row: its entry number, the entry it hangs under, the caption, the command id and
// whether it is a title.
struct MenuItem {
    int entry;
    int under; // 0: a title on the bar
    const char* caption;
    const char* id;
    bool title;
};

// Titles come just before their items, in rising entry order.
const MenuItem menuItems[] = {
    {2, 0, "&Archivo", "Padron", true},
    {3, 2, "&Salir", "Qz_exit", false},
    {4, 0, "Cons&ultas", "Id_consultas", true},
    {5, 4, "&Padrón de Contribuyentes", "Id_contribuyentes", false},
    {6, 4, "&Nomenclador de Operaciones", "Id_nomenclador_de_actividades", false},
    {7, 0, "&Mantenimiento", "Id_mantenimiento", true},
    {8, 7, "Tabla de Vencimientos", "Id_tabla_de_vencimientos", false},
    {9, 7, "Tabla de Días No Laborables", "Id_tabla_de_das_no_laborables", false},
    {10, 7, "Localidades", "Id_localidades", false},
    {11, 7, "Salvar Datos del Sistema", "Id_salvar_datos_del_sistema", false},
    {12, 7, "Restaurar Datos del Sistema", "Id_restaurar_datos_del_sistema", false},
    {13, 0, "&Ayuda", "Qz_help", true},
    {14, 13, "&Acerca de", "Acerca", false},
    {15, 13, "Manual del Usuario", "Id_manual_del_usuario", false},
};

struct ToolButton {
    const char* id;
    const char* toolTip;
    const char* picture;        // written with a drive: used as it stands when the file exists
    const char* withoutPicture; // shown when the picture is missing
};

// The positions are not stored here; BuildToolbar numbers the buttons in table order.
const ToolButton toolButtons[] = {
    {"Id_contribuyentes", "Padrón de Contribuyentes", "K:\\NOVALRadir\\Imagen\\Trabajar con DDJJ1.bmp",
     "Contribuyentes"},
    {"Qz_about", "", "K:\\NOVALRadir\\Imagen\\Radir1.bmp", "Acerca de"},
};

// Passed to every AddBtn call. It is false for the first toolbar build of the run and true for
// every later one, because BuildToolbar sets it after its first build.
bool picturesIn = false;

} // namespace

void BuildMenu(QZMenuBar& bar, QMainWindow* target, int actions) {
    // The same menu is built already, so its entries stay. For example, UNOVAL passes 3 actions
    // and the count becomes 18.
    if (Menus::builtMenuName() == menuName) {
        bar.ClearOptions();
        bar.SetCount(actions + fixedEntries);
        return;
    }
    // A blank recorded name means no menu was built yet. Any other name's menu is cleared before
    // this one replaces it.
    if (!Menus::builtMenuName().trimmed().isEmpty()) bar.ClearMenu(false);
    Menus::setBuiltMenuName(menuName);
    // The table gets room for the actions plus the 15 fixed entries, while ItemTotal is given only
    // the fixed entries.
    bar.ItemCount(actions + fixedEntries);
    bar.ItemTotal(fixedEntries);
    bar.TargetForm(target);
    // Rows go in table order, so each title is added before the items under it. Every row gets the
    // same five flags.
    for (const MenuItem& m : menuItems)
        bar.AddMnu(m.under, m.entry, QString::fromUtf8(m.caption), QString::fromLatin1(m.id), m.title, true,
                   true, false, false);
    bar.Refresh();
}

void BuildToolbar(QZToolBar& toolbar, QToolBar* control, QZImageList& images) {
    if (Menus::builtToolbarName() == menuName) return;
    if (!Menus::builtToolbarName().trimmed().isEmpty()) toolbar.ClearToolBar();
    Menus::setBuiltToolbarName(menuName);
    toolbar.TBar(control);
    toolbar.IList(&images);
    toolbar.ItemCount(3);
    // Because of the pre-increment, the two buttons take positions 4 and 5.
    int position = 3;
    for (const ToolButton& b : toolButtons)
        toolbar.AddBtn(++position, QString::fromLatin1(b.id), QString::fromUtf8(b.toolTip),
                       QString::fromLatin1(b.picture), false, false, true, true, false, picturesIn,
                       QString::fromUtf8(b.withoutPicture));
    toolbar.ChangeToolbar();
    toolbar.Refresh();
    picturesIn = true;
}

void KeyDown(int, int) {}

CommandResult DoCommand(QZMenuBar&, const QString&) {
    return CommandResult::Done;
}

void Initialize() {}

} // namespace BMNUBAR_MOD
