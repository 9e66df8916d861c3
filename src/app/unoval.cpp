#include "unoval.h"

#include "about_panels.h"
#include "bmnubar.h"
#include "panel_look.h"

#include "data/app_database.h"
#include "data/schema_upgrade.h"
#include "data/version.h"
#include "framework/base/messages.h"
#include "framework/base/numbers.h"
#include "framework/menus/menu_bar.h"
#include "framework/menus/tool_bar.h"
#include "framework/runtime/app_state.h"
#include "framework/runtime/main_form.h"
#include "framework/shell/backup.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

namespace {

const QColor darkBlue(0, 0, 128);

// The labels along the bottom: the province's government, its ministry and revenue
// office, and the tax agency in two lines.
const char* const bottomLabels[] = {"lbl8", "lbl10", "lbl9", "lbl12", "lbl13"};

ControlTable mainMenuControls() {
    const FontSpec calibri{QStringLiteral("Calibri"), 9.75, true};
    const auto tahoma = [](double points) { return FontSpec{QStringLiteral("Tahoma"), points, true}; };
    // The buttons sit in the frame Rect3 at 3285,1830.
    const auto inFrame = [](int x, int y) { return std::pair{3285 + x, 1830 + y}; };
    const auto [b4x, b4y] = inFrame(300, 390);
    const auto [b6x, b6y] = inFrame(300, 1365);
    const auto [b5x, b5y] = inFrame(300, 2340);
    return {
        {ControlKind::Image, "bmp2", 0, 0, 9555, 6855, "", {}, ".\\Noval3.jpg"},
        {ControlKind::Image, "bmp14", 510, 420, 8550, 840, "", {}, QStringLiteral(".\\Título3.jpg")},
        {ControlKind::Image, "bmp7", 45, 5775, 840, 930, "", {}, ".\\LOGOZAVEL.JPG"},
        {ControlKind::Frame, "Rect15", 45, 5775, 840, 930, ""},
        {ControlKind::Image, "bmp11", 8490, 5775, 990, 930, "", {}, ".\\logofiscor11.jpg"},
        {ControlKind::Label, "lbl16", 8145, 90, 615, 225, QStringLiteral("Versión"), calibri},
        {ControlKind::NumericEdit, "edtQZVVs", 8895, 45, 570, 315, "", calibri, "", 3, true, false, false, 4},
        {ControlKind::Frame, "Rect3", 3285, 1830, 3000, 3390, ""},
        {ControlKind::Button, "qzBtn4", b4x, b4y, 2400, 600, "&Datos del Agente", {}, "", 0},
        {ControlKind::Button, "qzBtn6", b6x, b6y, 2400, 600, "Declaraciones &Juradas", {}, "", 1},
        {ControlKind::Button, "qzBtn5", b5x, b5y, 2400, 600, "Salir", {}, "", 2, false, true},
        {ControlKind::Label, "lbl8", 1110, 5925, 2010, 270, QStringLiteral("Gobierno de la Provincia"),
         tahoma(11.25)},
        {ControlKind::Label, "lbl10", 1080, 6195, 2070, 210, QStringLiteral("Ministerio de Hacienda"),
         tahoma(9)},
        {ControlKind::Label, "lbl9", 930, 6435, 2370, 165, QStringLiteral("Secretaría de Ingresos Públicos"),
         tahoma(6.75)},
        {ControlKind::Label, "lbl12", 6660, 6045, 1755, 210, QStringLiteral("Agencia de"), tahoma(9)},
        {ControlKind::Label, "lbl13", 7080, 6270, 930, 210, QStringLiteral("Recaudación"), tahoma(9)},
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
                           .controls = mainMenuControls()}) {}

void UNOVAL::qz_Init_all() {
    version_ = Money();
    QzPanel::qz_Init_all();
}

void UNOVAL::loadPictures() {
    // The controls exist from the load on.
    onClick(QStringLiteral("qzBtn4"), [this] { U11V012(); });
    onClick(QStringLiteral("qzBtn6"), [this] { U12V012(); });
    // Without its background picture the form shows a plain colour.
    PanelLook::background(this, QColor(214, 222, 232));
    if (auto* back = control(QStringLiteral("bmp2"))) back->lower();
    if (auto* frame = control(QStringLiteral("Rect15"))) {
        PanelLook::paint(frame, Qt::black, QColor(), Qt::black);
        frame->raise();
    }
    PanelLook::paint(control(QStringLiteral("Rect3")), Qt::black, QColor(192, 192, 192),
                     QColor(128, 128, 128));
    PanelLook::paint(control(QStringLiteral("lbl16")), darkBlue);
    if (auto* version = control<QLineEdit>(QStringLiteral("edtQZVVs"))) {
        version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PanelLook::paint(version, darkBlue, QColor(224, 224, 224), QColor(160, 160, 160));
    }
    for (const char* name : bottomLabels)
        PanelLook::fitText(control<QLabel>(QString::fromLatin1(name)));
    // The main menu cannot be maximised, minimised or closed from its title bar.
    PanelLook::plainTitleBar(subWindow());
}

void UNOVAL::showMenus(bool activating) {
    MainForm* main = MainForm::instance();
    if (!main) return;
    QZMenuBar& bar = QZMenuBar::shared();
    bar.SaveStatus(bar.CurrentForm);
    main->menuBar()->setVisible(true);
    QZMenuBar::anchorOf(main)->setVisible(true);
    BMNUBAR_MOD::BuildMenu(bar, main, 3);
    bar.ClearOptions();
    bar.CurrentForm = panelName();
    bar.EventsForm(this);
    bar.UserForm(this);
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
    takeFocus();
    version_ = db::readVersion(db::appDb()).vs;
}

void UNOVAL::refreshEvent() {
    displayStep();
}

void UNOVAL::displayStep() {
    if (auto* edit = control<QLineEdit>(QStringLiteral("edtQZVVs"))) edit->setText(versionText());
}

QString UNOVAL::versionText() const {
    return qz_stdfu_mod::FormatNumber(version_, QStringLiteral("0.00;-.00"));
}

CommandResult UNOVAL::QZDspMnu(QZMenuBar& bar, const QString& id) {
    guarded([&] {
        if (id == QLatin1String("Salir")) {
            displayStep();
            return;
        }
        ReadChangedControl();
        if (id == QLatin1String("Id_contribuyentes")) {
            openByName(taxpayers);
        } else if (id == QLatin1String("Id_nomenclador_de_actividades")) {
            openByName(catalogue);
        } else if (id == QLatin1String("Id_tabla_de_vencimientos")) {
            openByName(dueDates);
        } else if (id == QLatin1String("Id_tabla_de_das_no_laborables")) {
            openByName(holidays);
        } else if (id == QLatin1String("Id_localidades")) {
            openByName(localities);
        } else if (id == QLatin1String("Id_salvar_datos_del_sistema")) {
            backup(1);
        } else if (id == QLatin1String("Id_restaurar_datos_del_sistema")) {
            backup(2);
        } else if (id == QLatin1String("Acerca") || id == QLatin1String("Qz_about")) {
            callPanel([] { WACERCA::QZObjDsp(); });
        } else if (id == QLatin1String("Id_manual_del_usuario")) {
            shell_.QZShellApp(manual, QStringLiteral("0"));
        } else if (id == QLatin1String("Agentes")) {
            U11V012();
        } else if (id == QLatin1String("Declara")) {
            U12V012();
        } else {
            BMNUBAR_MOD::DoCommand(bar, id);
        }
        displayStep();
    });
    return CommandResult::Done;
}

void UNOVAL::U11V012() {
    openByName(agents);
    displayStep();
}

void UNOVAL::U12V012() {
    openByName(declarations);
    displayStep();
}

void UNOVAL::openByName(const QString& name) {
    callPanel([&name] {
        if (QZ_DISP_MOD::isRegistered(name)) {
            QZ_DISP_MOD::CallObject(name);
        } else {
            Msg::box(QStringLiteral("Opcion no disponible"));
        }
    });
}

void UNOVAL::backup(int16_t mode) {
    PSALVABASE_MOD::Execute(mode);
    if (isLoaded()) takeFocus();
}

void UNOVAL::takeFocus() {
    MainForm* main = MainForm::instance();
    if (main && subWindow() && main->activePanel() != this && subWindow()->isEnabled())
        main->mdiArea()->setActiveSubWindow(subWindow());
}
