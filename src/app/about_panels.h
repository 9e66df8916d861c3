#pragma once
// The two about windows.
//
// WACERCA, the application's about panel (from the main menu's "&Acerca de"): a modal panel
// without menu that shows the application's name and subject, the version and the date of
// the last update of the database's version rows, and two contacts whose labels open a new
// mail to them. The contacts come from section [Contacto] of the program's INI file
// (Nombre1, Correo1, Nombre2, Correo2); a contact without an address opens nothing. Version
// rows that cannot be read are told, and the panel closes.
//
// WQZABOUT, the runtime's about box (the standard command "Qz_about"): a small window of
// its own with the application's title and the program's version; its call returns at once.

#include "core/money.h"
#include "core/qzdate.h"
#include "ui/runtime/panel.h"
#include "ui/shell/qzshell.h"

#include <QDialog>

class WACERCA : public QzPanelOf<WACERCA> {
public:
    WACERCA();

    // A contact of the panel: the name shown and the mail address.
    struct Contact {
        QString name;
        QString address;
    };
    // Contact 1 or 2 as configured (neutral names and no address when not configured).
    static Contact contact(int n);
    // The link a contact's label opens: "mailto:" and the address; empty when the address
    // is missing or is no plain mail address.
    static QString mailLink(const QString& address);

protected:
    void loadPictures() override;
    void startEvent() override;
    void refreshEvent() override;
    void displayStep() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void contactClicked(int n);

    Money version_;
    QzDate date_;
    clsQZShell shell_;
};

class WQZABOUT : public QDialog {
    Q_OBJECT
public:
    // The program's version numbers.
    static constexpr int major = 1, minor = 10, revision = 0;

    // Shows the about box (or brings the open one forward) and returns 0 at once.
    static int QZObjDsp();
    // The open about box, or nullptr.
    static WQZABOUT* instance();

    // "Version " and the three numbers joined by ".".
    static QString versionText(int major, int minor, int revision);

    // The system-information button: this platform has no such program to start.
    void cmdSysInfo_Click();

private:
    explicit WQZABOUT(QWidget* owner);
};
