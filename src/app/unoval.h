#pragma once
// The main menu: the first panel, opened by start-up and living as long as the user works.
// Three buttons (the agent list, the monthly declarations, Salir), its own menu and toolbar
// ("BMNUBAR"), the application's pictures and the version of the database's last version
// row. Its start runs the upgrade of the database. Its call returns at once.
//
// The panels of other subsystems are opened by name through the object registry
// (QZ_DISP_MOD::registerObject); a name nobody registered yet answers "Opcion no
// disponible". Each entry is registered with the arguments the main menu passes:
//   WAGENTES, WVENCIMIENTOS, WFERIADOS  no arguments, return at once
//   WDECLARACIONMENSUAL                 form 1, an empty agent number
//   WPADRON                             taxpayer 0, option 0 (maintenance)
//   WCONSULTANOMENCLADOR                called as a typed entry (qint16 option, qint16 code)
//                                       with option 1 (consult only), code 0
//   WLOCALIDAD                          empty postal code, 0, 0, empty name, 0

#include "core/money.h"
#include "ui/runtime/panel.h"

class UNOVAL : public QzPanelOf<UNOVAL> {
public:
    UNOVAL();

    // The panel's command entry for the ids of its menu and toolbar.
    CommandResult QZDspMnu(QZMenuBar& bar, const QString& id) override;

    // The version shown ("1.10"); empty when it could not be read.
    QString versionText() const;

    // The names under which the main menu opens other panels.
    static inline const QString agents = QStringLiteral("WAGENTES");
    static inline const QString declarations = QStringLiteral("WDECLARACIONMENSUAL");
    static inline const QString taxpayers = QStringLiteral("WPADRON");
    static inline const QString catalogue = QStringLiteral("WCONSULTANOMENCLADOR");
    static inline const QString dueDates = QStringLiteral("WVENCIMIENTOS");
    static inline const QString holidays = QStringLiteral("WFERIADOS");
    static inline const QString localities = QStringLiteral("WLOCALIDAD");

protected:
    void qz_Init_all() override;
    void afterLoad() override;
    void showMenus(bool activating) override;
    void startEvent() override;
    void refreshEvent() override;
    void displayStep() override;

private:
    void showAgents();       // U11V012: the button "&Datos del Agente"
    void showDeclarations(); // U12V012: the button "Declaraciones &Juradas"
    // Opens the panel registered as `name` with the waiting flag set around the call.
    void openByName(const QString& name);
    void backup(int16_t mode);
    // The main menu becomes the active panel again when it is enabled and is not already
    // (after the upgrade at start and after a backup or restore).
    void takeFocus();

    Money version_;
    bool versionUnread_ = false;
};
