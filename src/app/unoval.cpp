/*
 * Builds and runs the main menu panel: its fixed control table, its menu and toolbar from
 * BMNUBAR_MOD, and the dispatch of menu ids to other panels opened by registered name. Its start
 * runs the database upgrade and closes the panel if that fails; otherwise it reads the version row
 * into version_. displayStep writes versionText into the read-only version field after each
 * command. versionUnread_ is cleared by qz_Init_all and set when the read fails, which leaves the
 * field empty.
 */
#include "unoval.h"

#include "about_panels.h"
#include "bmnubar.h"

#include "core/messages.h"
#include "core/numbers.h"
#include "data/app_database.h"
#include "data/schema_upgrade.h"
#include "data/version.h"
#include "data/write_step.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/tool_bar.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/named_entries.h"
#include "ui/shell/backup.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace {

// The catalogue panel: option (1 consults only), operation code.
const NamedEntry<qint16, qint16> catalogueEntry{"WCONSULTANOMENCLADOR"};

// The background picture bmp2 spans 9555 by 6855, the same size the constructor gives the panel.
ControlTable mainMenuControls() {
    using namespace ctl;
    const FontSpec calibri = look::calibriBold(9.75);
    // The buttons sit in the frame Rect3 at 3285,1830.
    const auto inFrame = [](int x, int y, int width, int height) {
        // Offsets are from Rect3's corner: qzBtn4 at 300,390 lands at 3585,2220.
        return Place{3285 + x, 1830 + y, width, height};
    };
    // Only qzBtn4 and qzBtn6 get click handlers in afterLoad. qzBtn5 is marked as the cancel
    // button instead.
    return {
        image("bmp2", {0, 0, 9555, 6855}, ".\\Noval3.jpg"),
        image("bmp14", {510, 420, 8550, 840}, ".\\Título3.jpg"),
        image("bmp7", {45, 5775, 840, 930}, ".\\LOGOZAVEL.JPG"),
        box("Rect15", {45, 5775, 840, 930}).border(Qt::black),
        image("bmp11", {8490, 5775, 990, 930}, ".\\logofiscor11.jpg"),
        label("lbl16", {8145, 90, 615, 225}, "Versión").font(calibri).textColour(look::kNavy),
        numberField("edtQZVVs", {8895, 45, 570, 315})
            .font(calibri)
            .tab(3)
            .readOnly()
            .maxLength(4)
            .textColour(look::kNavy)
            .fill(look::kLightGrey)
            .border(look::kGrey),
        frame("Rect3", {3285, 1830, 3000, 3390}).fill(look::kSilver).border(look::kMidGrey),
        button("qzBtn4", inFrame(300, 390, 2400, 600), "&Datos del Agente").tab(0),
        button("qzBtn6", inFrame(300, 1365, 2400, 600), "Declaraciones &Juradas").tab(1),
        button("qzBtn5", inFrame(300, 2340, 2400, 600), "Salir").tab(2).cancel(),
        // Along the bottom: the province's government, its ministry and revenue office, and
        // the tax agency in two lines.
        label("lbl8", {1110, 5925, 2010, 270}, "Gobierno de la Provincia")
            .font(look::tahomaBold(11.25))
            .fitText(),
        label("lbl10", {1080, 6195, 2070, 210}, "Ministerio de Hacienda").font(look::tahomaBold(9)).fitText(),
        label("lbl9", {930, 6435, 2370, 165}, "Secretaría de Ingresos Públicos")
            .font(look::tahomaBold(6.75))
            .fitText(),
        label("lbl12", {6660, 6045, 1755, 210}, "Agencia de").font(look::tahomaBold(9)).fitText(),
        label("lbl13", {7080, 6270, 930, 210}, "Recaudación").font(look::tahomaBold(9)).fitText(),
    };
}

} // namespace

UNOVAL::UNOVAL()
    : QzPanelOf(PanelSetup{.name = QStringLiteral("UNOVAL"),
                           .caption = QStringLiteral("NOVAL - Agentes de Percepción del Impuesto de Sellos"),
                           .mode = CallMode::NonModal,
                           .menu = MenuMode::OwnMenu,
                           .left = 45,
                           .top = 375,
                           .width = 9555,
                           .height = 6855,
                           .controls = mainMenuControls(),
                           // Without its background picture the form shows a plain colour; it
                           // cannot be maximised, minimised or closed from its title bar.
                           .background = QColor(214, 222, 232),
                           .plainTitleBar = true}) {}

// Both members are reset before the base class resets the rest.
void UNOVAL::qz_Init_all() {
    version_ = Money();
    versionUnread_ = false;
    QzPanel::qz_Init_all();
}

void UNOVAL::afterLoad() {
    onClick(QStringLiteral("qzBtn4"), [this] { showAgents(); });
    onClick(QStringLiteral("qzBtn6"), [this] { showDeclarations(); });
}

void UNOVAL::showMenus(bool activating) {
    MainForm* main = MainForm::instance();
    if (!main) return;
    QZMenuBar& bar = QZMenuBar::shared();
    // The state of the form that held the shared bar is saved before the bar is rebuilt for this
    // panel.
    bar.SaveStatus(bar.CurrentForm);
    main->menuBar()->setVisible(true);
    QZMenuBar::anchorOf(main)->setVisible(true);
    // 3 is the room for actions beyond the 15 fixed entries.
    BMNUBAR_MOD::BuildMenu(bar, main, 3);
    bar.ClearOptions();
    bar.CurrentForm = panelName();
    bar.EventsForm(this);
    bar.UserForm(this);
    // This panel's saved state is loaded back only when it is being activated.
    if (activating) bar.LoadStatus(panelName());
    // The toolbar's buttons are built out of sight; the toolbar itself stays as it is.
    main->setUpdatesEnabled(false);
    BMNUBAR_MOD::BuildToolbar(QZToolBar::shared(), QZToolBar::toolBarOf(main), QZImageList::shared());
    main->setUpdatesEnabled(true);
}

void UNOVAL::startEvent() {
    // The upgrade of the database runs at every start, before the version is read.
    if (!db::hasAppDb()) return;
    PINICIO_MOD::Execute();
    // The program does not run on a layout it does not expect: an upgrade that failed (and
    // was undone) is told, and the program ends.
    if (PINICIO_MOD::Failed()) {
        Msg::box(PINICIO_MOD::FailureMessage() + QStringLiteral("\nEl programa termina."),
                 Msg::OkOnly | Msg::Critical);
        // The close is requested and the version is not read after a failed upgrade.
        requestClose();
        return;
    }
    // The main menu takes the focus back before the read, in case the upgrade left another panel
    // active.
    takeFocus();
    db::Error error;
    if (const auto row = db::readVersion(db::appDb(), error)) {
        version_ = row->vs;
        return;
    }
    // No version is shown for one that could not be read.
    versionUnread_ = true;
    // The read error is told and the start goes on with an empty version field.
    db::tellError(error);
}

void UNOVAL::refreshEvent() {
    displayStep();
}

void UNOVAL::displayStep() {
    if (auto* edit = control<QLineEdit>(QStringLiteral("edtQZVVs"))) edit->setText(versionText());
}

QString UNOVAL::versionText() const {
    if (versionUnread_) return {};
    // For example, a version of 1.1 shows as "1.10" with this mask.
    return qz_stdfu_mod::FormatNumber(version_, QStringLiteral("0.00;-.00"));
}

CommandResult UNOVAL::QZDspMnu(QZMenuBar& bar, const QString& id) {
    guarded([&] {
        // Salir only refreshes the version field here, and skips ReadChangedControl.
        if (id == QLatin1String("Salir")) {
            displayStep();
            return;
        }
        // Runs before every id except Salir, whether or not the id is known.
        ReadChangedControl();
        if (id == QLatin1String("Id_contribuyentes")) {
            openByName(taxpayers);
        } else if (id == QLatin1String("Id_nomenclador_de_actividades")) {
            // Consult only: nothing is chosen from the main menu.
            callPanel([] {
                // Option 1 consults only and code 0 chooses nothing. Whatever the call writes back
                // into these locals is dropped.
                qint16 option = 1, code = 0;
                catalogueEntry.call(option, code);
            });
        } else if (id == QLatin1String("Id_tabla_de_vencimientos")) {
            openByName(dueDates);
        } else if (id == QLatin1String("Id_tabla_de_das_no_laborables")) {
            openByName(holidays);
        } else if (id == QLatin1String("Id_localidades")) {
            openByName(localities);
        } else if (id == QLatin1String("Id_salvar_datos_del_sistema")) {
            // 1 for Salvar and 2 for Restaurar, as the menu captions name them.
            backup(1);
        } else if (id == QLatin1String("Id_restaurar_datos_del_sistema")) {
            backup(2);
        } else if (id == QLatin1String("Acerca") || id == QLatin1String("Qz_about")) {
            callPanel([] { WACERCA::QZObjDsp(); });
        } else if (id == QLatin1String("Id_manual_del_usuario")) {
            showUserManual();
        } else if (id == QLatin1String("Agentes")) {
            showAgents();
        } else if (id == QLatin1String("Declara")) {
            showDeclarations();
        } else {
            // Any other id goes to the menu module, which answers Done without acting; the field
            // is still refreshed.
            BMNUBAR_MOD::DoCommand(bar, id);
        }
        displayStep();
    });
    // Done is returned for every id.
    return CommandResult::Done;
}

void UNOVAL::showAgents() {
    openByName(agents);
    displayStep();
}

void UNOVAL::showDeclarations() {
    openByName(declarations);
    displayStep();
}

void UNOVAL::openByName(const QString& name) {
    // Every panel opened this way is called with an empty argument list.
    callPanel([&name] { QZ_DISP_MOD::callEntry<>(name); });
}

void UNOVAL::backup(int16_t mode) {
    PSALVABASE_MOD::Execute(mode);
    // The focus is taken back only while this panel is still loaded after the save or restore.
    if (isLoaded()) takeFocus();
}

void UNOVAL::takeFocus() {
    MainForm* main = MainForm::instance();
    // All four conditions must hold; otherwise the active subwindow is left unchanged.
    if (main && subWindow() && main->activePanel() != this && subWindow()->isEnabled())
        main->mdiArea()->setActiveSubWindow(subWindow());
}
