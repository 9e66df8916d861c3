/*
 * Builds two about panels. WACERCA is a modal panel laid out from a control table: startEvent
 * reads the version row, displayStep puts the version and date into two read-only fields,
 * loadPictures fills the two contact labels from the settings, and a click on either label, caught
 * by eventFilter, opens a mail link. WQZABOUT is a plain dialog kept as a single open instance
 * through a guarded pointer. QZObjDsp shows it, and it is deleted when closed.
 */
#include "about_panels.h"

#include "core/dates.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "data/app_database.h"
#include "data/version.h"
#include "data/write_step.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/controls.h"
#include "ui/runtime/main_form.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>

// ---- WACERCA ------------------------------------------------------------------------------

namespace {

// The two contact label names are shared by the control table, loadPictures and eventFilter, so
// index i always maps to contact number i + 1.
const char* const contactLabels[] = {"Veo", "Veo1"};

ControlTable aboutControls() {
    using namespace ctl;
    // The panel's texts are drawn in the usual dialog face.
    const auto titled = [](const char* name, Place at, const QString& text, double points,
                           const QColor& colour) {
        return label(name, at, text)
            .font(look::sansBold(points))
            .textColour(colour)
            .align(Qt::AlignCenter)
            .fitTextCentred();
    };
    const auto dark = [](const char* name, Place at, const QString& text, double points) {
        return label(name, at, text).font(look::sansBold(points)).textColour(look::kNavy).fitText();
    };
    // The contact labels are created empty; loadPictures puts in the configured name and, as a
    // tooltip, the address.
    const auto contact = [](const char* name, Place at) {
        return label(name, at, "")
            .font(look::sans(9.75))
            .textColour(look::kLinkBlue)
            .border(Qt::black)
            .align(Qt::AlignCenter);
    };
    return {
        image("bmp2", {15, 0, 8505, 6405}, ".\\Noval3.jpg"),
        image("bmp21", {120, 180, 1575, 1065}, ".\\ruzovazuva10.jpg"),
        frame("Rect3", {7200, 195, 1170, 1110}).fill(QColor(0, 64, 128)).border(look::kDarkGrey),
        frame("Rect15", {7185, 180, 1125, 1065}).border(Qt::black),
        image("bmp14", {7185, 180, 1125, 1065}, ".\\Escudo.jpg"),
        label("lbl5", {3990, 165, 960, 375}, "NOVAL")
            .font(look::sansBold(15).underlined())
            .textColour(look::kBlue)
            .fitText(),
        titled("lbl6", {1935, 690, 4995, 270}, "Aplicativo para Escribanos", 11.25, look::kTitleBlue),
        titled("lbl7", {2670, 1050, 2730, 345}, "Agentes de Percepción", 14.25, look::kLightBlue),
        titled("lbl9", {2685, 1335, 2685, 360}, "Impuesto de Sellos", 13.5, look::kLightBlue),
        titled("lbl8", {2280, 1770, 3495, 345}, "ESCRIBANOS PÚBLICOS", 14.25, look::kNavy),
        image("bmp4", {2895, 2205, 2265, 3090}, ".\\Acerca.jpg"),
        label("lbl20", {1020, 3255, 960, 285}, "Año 2013")
            .font(look::sansBold(12))
            .textColour(look::kBlue)
            .fitText(),
        dark("lbl17", {690, 3600, 750, 285}, "Versión", 12),
        numberField("edtQZVVs", {1515, 3555, 630, 390})
            .font(look::sansBold(12))
            .tab(0)
            .readOnly()
            .maxLength(4)
            .textColour(look::kNavy)
            .fill(look::kLightGrey)
            .border(look::kGrey),
        dark("lbl22", {330, 4170, 2325, 195}, "Ultima Fecha Actualización", 8.25),
        field("edtQZVSistemafecact", {900, 4485, 1200, 315})
            .font(look::courier(9))
            .tab(1)
            .readOnly()
            .maxLength(10)
            .textColour(Qt::black)
            .fill(look::kLightGrey)
            .border(look::kGrey),
        label("lbl12", {5460, 3210, 2910, 375}, "Correo electrónico de Consultas")
            .font(look::sansBold(8.25))
            .textColour(look::kTitleBlue)
            .border(Qt::black)
            .align(Qt::AlignCenter),
        contact(contactLabels[0], {5460, 3555, 2910, 375}),
        contact(contactLabels[1], {5460, 3900, 2910, 375}),
        titled("lbl10", {2475, 5520, 3105, 285}, "Agencia de Recaudación", 12, look::kTitleBlue),
        titled("lbl11", {2070, 5805, 3915, 345}, "Gobierno de la Provincia", 14.25, look::kTitleBlue),
        pictureButton("qzBtn18", {7710, 5520, 660, 630}, ".\\cancelar2.jpg", "Cerrar")
            .tab(2)
            .cancel()
            .noTip(),
    };
}

} // namespace

WACERCA::WACERCA()
    : QzPanelOf(PanelSetup{.name = QStringLiteral("WACERCA"),
                           .caption = QStringLiteral("Acerca de ..."),
                           .mode = CallMode::Modal,
                           .menu = MenuMode::Hidden,
                           .left = 45,
                           .top = 375,
                           .width = 8520,
                           .height = 6405,
                           .controls = aboutControls(),
                           .background = QColor(232, 236, 242),
                           .plainTitleBar = true}) {}

// n is 1 or 2. The function reads Nombre<n> and Correo<n> from the Contacto section. The default
// name is "Soporte del Aplicativo" for n 2 and "Consultas Generales" for any other n. The address
// is read without a default and trimmed.
WACERCA::Contact WACERCA::contact(int n) {
    static const char* const names[] = {"Consultas Generales", "Soporte del Aplicativo"};
    const QString section = QStringLiteral("Contacto");
    const QString suffix = QString::number(n);
    return {qz_stdfu_mod::ReadIniText(section, QStringLiteral("Nombre") + suffix,
                                      QString::fromUtf8(names[n == 2 ? 1 : 0])),
            qz_stdfu_mod::ReadIniText(section, QStringLiteral("Correo") + suffix).trimmed()};
}

// An address with a space, a question mark or a second @ fails the pattern and gives an empty
// string, which both callers take to mean no link.
QString WACERCA::mailLink(const QString& address) {
    // One plain address: nothing that would add headers, a body or attachments to the mail.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+$"));
    return plain.match(address).hasMatch() ? QStringLiteral("mailto:") + address : QString();
}

void WACERCA::loadPictures() {
    // The contacts as configured: a label with an address opens a mail to it.
    for (int i = 0; i < 2; ++i) {
        auto* label = control<QLabel>(QString::fromLatin1(contactLabels[i]));
        if (!label) continue;
        const Contact c = contact(i + 1);
        label->setText(c.name);
        label->setToolTip(c.address);
        if (!mailLink(c.address).isEmpty()) label->setCursor(Qt::PointingHandCursor);
    }
}

// Both values are reset first, so they stay empty when there is no database or when the row read
// is not numbered above 0.
void WACERCA::startEvent() {
    // The last version row numbered above 0: its version and the date of the update.
    version_ = Money();
    date_ = QzDate::empty();
    if (!db::hasAppDb()) return;
    db::Error error;
    const std::optional<db::VersionRow> row = db::readVersion(db::appDb(), error);
    if (!row) {
        // Never a version 0 for one that could not be read: told, and the panel closes.
        db::tellError(error);
        return requestClose();
    }
    if (row->nro > 0) {
        version_ = row->vs;
        date_ = row->fecAct;
    }
}

void WACERCA::refreshEvent() {
    displayStep();
}

// Each field is looked up by name and skipped if not found. This runs on refresh and again after
// every contact click.
void WACERCA::displayStep() {
    if (auto* edit = control<QLineEdit>(QStringLiteral("edtQZVVs")))
        edit->setText(qz_stdfu_mod::FormatNumber(version_, QStringLiteral("#0.0;-0.0")));
    if (auto* edit = control<QLineEdit>(QStringLiteral("edtQZVSistemafecact")))
        edit->setText(qzdtfun_mod::FormatDate(date_, QStringLiteral("dd/mm/yyyy")));
}

// Only a mouse release on one of the two contact labels that is a direct child of this panel is
// taken. Returning true stops any further handling of it, and every other event goes to the base
// filter.
bool WACERCA::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        for (int i = 0; i < 2; ++i) {
            if (watched->objectName() == QLatin1String(contactLabels[i]) && watched->parent() == this) {
                contactClicked(i + 1);
                return true;
            }
        }
    }
    return QzPanel::eventFilter(watched, event);
}

// The address is read again at click time. Nothing is opened for an address that mailLink refuses,
// and the fields are shown again in either case.
void WACERCA::contactClicked(int n) {
    guarded([&] {
        ReadChangedControl();
        const QString link = mailLink(contact(n).address);
        if (!link.isEmpty()) shell_.QZShellApp(link, QStringLiteral("0"));
        displayStep();
    });
}

// ---- WQZABOUT -----------------------------------------------------------------------------

namespace {

// The QPointer goes null when the dialog, which is deleted on close, is destroyed, so QZObjDsp
// builds a new one next time instead of using a dangling pointer.
QPointer<WQZABOUT>& openAbout() {
    static QPointer<WQZABOUT> box;
    return box;
}

ControlTable aboutBoxControls() {
    using namespace ctl;
    FontSpec title;
    title.bold = true;
    // The title is 1.5 times the application font's point size; for example, 8 pt gives 12 pt.
    title.points = QApplication::font().pointSizeF() * 1.5;
    return {
        image("Picture1", {150, 270, 480, 480}, ""),
        label("lblTitle", {990, 240, 3945, 480}, Msg::appTitle()).font(title),
        label("lblVersion", {1050, 780, 3885, 225},
              WQZABOUT::versionText(WQZABOUT::major, WQZABOUT::minor, WQZABOUT::revision)),
        label("lblDescription", {1050, 1125, 3885, 675}, ""),
        // The etched rule: a grey line with a white line of two pixels under it.
        box("Line1", {225, 1845, 5225, 15}).fill(look::kMidGrey),
        box("Line2", {240, 1860, 5210, 30}).fill(look::kWhite),
        label("lblDisclaimer", {330, 2085, 2235, 300}, "Generado por"),
        image("Image1", {1635, 2445, 2070, 765}, ""),
        button("cmdOK", {4245, 2625, 1260, 345}, "&Aceptar").byDefault().tab(0),
        button("cmdSysInfo", {4260, 3075, 1245, 345}, "&Info. del Sistema...").tab(1),
    };
}

} // namespace

// WA_DeleteOnClose works with openAbout: closing destroys the dialog and clears the guarded
// pointer. The size is fixed, converted from form units by toPixels.
WQZABOUT::WQZABOUT(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("WQZABOUT"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Acerca de"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(QZ_AXFUN::toPixels(5655), QZ_AXFUN::toPixels(3525));
    buildControls(this, aboutBoxControls());
    // The picture's table entry has no file, so it shows the style's information icon scaled to
    // the label's size.
    if (auto* picture = findChild<QLabel*>(QStringLiteral("Picture1")))
        picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(picture->size()));
    auto* ok = findChild<QPushButton*>(QStringLiteral("cmdOK"));
    auto* sysInfo = findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
    // Aceptar closes the dialog, and therefore deletes it; the system info button only shows a
    // message.
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    connect(sysInfo, &QPushButton::clicked, this, &WQZABOUT::cmdSysInfo_Click);
}

int WQZABOUT::QZObjDsp() {
    // Opened by name, it is called under the hourglass; the box puts the pointer back.
    QZ_DISP_MOD::restoreStartupPointer();
    // A second call brings the dialog already open to the front instead of opening another. The
    // result is always 0.
    if (!openAbout()) openAbout() = new WQZABOUT(MainForm::instance());
    openAbout()->show();
    openAbout()->raise();
    openAbout()->activateWindow();
    return 0;
}

WQZABOUT* WQZABOUT::instance() {
    return openAbout();
}

// For example, 1, 2 and 3 give "Version 1.2.3".
QString WQZABOUT::versionText(int major, int minor, int revision) {
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

void WQZABOUT::cmdSysInfo_Click() {
    Msg::box(QStringLiteral("Información del Sistema no disponible"), Msg::OkOnly);
}
