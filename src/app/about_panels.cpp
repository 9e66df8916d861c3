#include "about_panels.h"

#include "panel_look.h"

#include "data/app_database.h"
#include "data/version.h"
#include "framework/base/dates.h"
#include "framework/base/messages.h"
#include "framework/base/numbers.h"
#include "framework/runtime/app_state.h"
#include "framework/runtime/controls.h"
#include "framework/runtime/main_form.h"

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

#include <algorithm>

// ---- WACERCA ------------------------------------------------------------------------------

namespace {

const QColor titleBlue(0, 0, 192);
const QColor lightBlue(5, 111, 239);
const QColor darkBlue(0, 0, 128);
const QColor linkBlue(0, 128, 255);
const QColor lightGrey(224, 224, 224);

// The panel's texts are drawn in the usual dialog face.
FontSpec bold(double points) {
    return FontSpec{QStringLiteral("MS Sans Serif"), points, true};
}

ControlTable aboutControls() {
    return {
        {ControlKind::Image, "bmp2", 15, 0, 8505, 6405, "", {}, ".\\Noval3.jpg"},
        {ControlKind::Image, "bmp21", 120, 180, 1575, 1065, "", {}, ".\\ruzovazuva10.jpg"},
        {ControlKind::Frame, "Rect3", 7200, 195, 1170, 1110, ""},
        {ControlKind::Frame, "Rect15", 7185, 180, 1125, 1065, ""},
        {ControlKind::Image, "bmp14", 7185, 180, 1125, 1065, "", {}, ".\\Escudo.jpg"},
        {ControlKind::Label, "lbl5", 3990, 165, 960, 375, "NOVAL", bold(15)},
        {ControlKind::Label, "lbl6", 1935, 690, 4995, 270, "Aplicativo para Escribanos", bold(11.25)},
        {ControlKind::Label, "lbl7", 2670, 1050, 2730, 345, QStringLiteral("Agentes de Percepción"),
         bold(14.25)},
        {ControlKind::Label, "lbl9", 2685, 1335, 2685, 360, "Impuesto de Sellos", bold(13.5)},
        {ControlKind::Label, "lbl8", 2280, 1770, 3495, 345, QStringLiteral("ESCRIBANOS PÚBLICOS"),
         bold(14.25)},
        {ControlKind::Image, "bmp4", 2895, 2205, 2265, 3090, "", {}, ".\\Acerca.jpg"},
        {ControlKind::Label, "lbl20", 1020, 3255, 960, 285, QStringLiteral("Año 2013"), bold(12)},
        {ControlKind::Label, "lbl17", 690, 3600, 750, 285, QStringLiteral("Versión"), bold(12)},
        {ControlKind::NumericEdit, "edtQZVVs", 1515, 3555, 630, 390, "", bold(12), "", 0, true, false, false,
         4},
        {ControlKind::Label, "lbl22", 330, 4170, 2325, 195, QStringLiteral("Ultima Fecha Actualización"),
         bold(8.25)},
        {ControlKind::Edit,
         "edtQZVSistemafecact",
         900,
         4485,
         1200,
         315,
         "",
         {"Courier New", 9},
         "",
         1,
         true,
         false,
         false,
         10},
        {ControlKind::Label, "lbl12", 5460, 3210, 2910, 375,
         QStringLiteral("Correo electrónico de Consultas"), bold(8.25)},
        {ControlKind::Label, "Veo", 5460, 3555, 2910, 375, "", {QStringLiteral("MS Sans Serif"), 9.75}},
        {ControlKind::Label, "Veo1", 5460, 3900, 2910, 375, "", {QStringLiteral("MS Sans Serif"), 9.75}},
        {ControlKind::Label, "lbl10", 2475, 5520, 3105, 285, QStringLiteral("Agencia de Recaudación"),
         bold(12)},
        {ControlKind::Label, "lbl11", 2070, 5805, 3915, 345, "Gobierno de la Provincia", bold(14.25)},
        {ControlKind::PictureButton,
         "qzBtn18",
         7710,
         5520,
         660,
         630,
         "Cerrar",
         {},
         ".\\cancelar2.jpg",
         2,
         false,
         true},
    };
}

const char* const contactLabels[] = {"Veo", "Veo1"};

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
                           .controls = aboutControls()}) {}

WACERCA::Contact WACERCA::contact(int n) {
    static const char* const names[] = {"Consultas Generales", "Soporte del Aplicativo"};
    const QString section = QStringLiteral("Contacto");
    const QString suffix = QString::number(n);
    return {qz_stdfu_mod::ReadIniText(section, QStringLiteral("Nombre") + suffix,
                                      QString::fromUtf8(names[n == 2 ? 1 : 0])),
            qz_stdfu_mod::ReadIniText(section, QStringLiteral("Correo") + suffix).trimmed()};
}

QString WACERCA::mailLink(const QString& address) {
    // One plain address: nothing that would add headers, a body or attachments to the mail.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9._%+-]+@[A-Za-z0-9.-]+$"));
    return plain.match(address).hasMatch() ? QStringLiteral("mailto:") + address : QString();
}

void WACERCA::loadPictures() {
    PanelLook::plainTitleBar(subWindow());
    PanelLook::background(this, QColor(232, 236, 242));
    if (auto* back = control(QStringLiteral("bmp2"))) back->lower();
    PanelLook::paint(control(QStringLiteral("Rect3")), Qt::black, QColor(0, 64, 128), QColor(64, 64, 64));
    if (auto* frame = control(QStringLiteral("Rect15"))) {
        PanelLook::paint(frame, Qt::black, QColor(), Qt::black);
        frame->raise();
    }
    if (auto* coat = control(QStringLiteral("bmp14"))) coat->raise();
    if (auto* name = control<QLabel>(QStringLiteral("lbl5"))) {
        QFont f = name->font();
        f.setUnderline(true);
        name->setFont(f);
        PanelLook::paint(name, QColor(0, 0, 255));
    }
    PanelLook::paint(control(QStringLiteral("lbl6")), titleBlue);
    PanelLook::paint(control(QStringLiteral("lbl7")), lightBlue);
    PanelLook::paint(control(QStringLiteral("lbl9")), lightBlue);
    PanelLook::paint(control(QStringLiteral("lbl8")), darkBlue);
    PanelLook::paint(control(QStringLiteral("lbl20")), QColor(0, 0, 255));
    PanelLook::paint(control(QStringLiteral("lbl17")), darkBlue);
    PanelLook::paint(control(QStringLiteral("lbl22")), darkBlue);
    PanelLook::paint(control(QStringLiteral("lbl10")), titleBlue);
    PanelLook::paint(control(QStringLiteral("lbl11")), titleBlue);
    if (auto* version = control<QLineEdit>(QStringLiteral("edtQZVVs"))) {
        version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        PanelLook::paint(version, darkBlue, lightGrey, QColor(160, 160, 160));
    }
    PanelLook::paint(control(QStringLiteral("edtQZVSistemafecact")), Qt::black, lightGrey,
                     QColor(160, 160, 160));
    for (const char* name : {"lbl5", "lbl20", "lbl17", "lbl22"})
        PanelLook::fitText(control<QLabel>(QString::fromLatin1(name)));
    for (const char* name : {"lbl6", "lbl7", "lbl9", "lbl8", "lbl10", "lbl11"}) {
        auto* label = control<QLabel>(QString::fromLatin1(name));
        if (!label) continue;
        label->setAlignment(Qt::AlignCenter);
        PanelLook::fitText(label, true);
    }
    if (auto* heading = control<QLabel>(QStringLiteral("lbl12"))) {
        heading->setAlignment(Qt::AlignCenter);
        PanelLook::paint(heading, titleBlue, QColor(), Qt::black);
    }
    for (int i = 0; i < 2; ++i) {
        auto* label = control<QLabel>(QString::fromLatin1(contactLabels[i]));
        if (!label) continue;
        const Contact c = contact(i + 1);
        label->setText(c.name);
        label->setAlignment(Qt::AlignCenter);
        label->setToolTip(c.address);
        if (!mailLink(c.address).isEmpty()) label->setCursor(Qt::PointingHandCursor);
        PanelLook::paint(label, linkBlue, QColor(), Qt::black);
    }
}

void WACERCA::startEvent() {
    // The last version row numbered above 0: its version and the date of the update.
    version_ = Money();
    date_ = QzDate::empty();
    if (!db::hasAppDb()) return;
    const db::VersionRow row = db::readVersion(db::appDb());
    if (row.nro > 0) {
        version_ = row.vs;
        date_ = row.fecAct;
    }
}

void WACERCA::refreshEvent() {
    displayStep();
}

void WACERCA::displayStep() {
    if (auto* edit = control<QLineEdit>(QStringLiteral("edtQZVVs")))
        edit->setText(qz_stdfu_mod::FormatNumber(version_, QStringLiteral("#0.0;-0.0")));
    if (auto* edit = control<QLineEdit>(QStringLiteral("edtQZVSistemafecact")))
        edit->setText(qzdtfun_mod::FormatDate(date_, QStringLiteral("dd/mm/yyyy")));
}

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

QPointer<WQZABOUT>& openAbout() {
    static QPointer<WQZABOUT> box;
    return box;
}

QRect twips(int left, int top, int width, int height) {
    using QZ_AXFUN::toPixels;
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

} // namespace

WQZABOUT::WQZABOUT(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("WQZABOUT"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Acerca de"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(twips(0, 0, 5655, 3525).size());

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(twips(150, 270, 480, 480));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(picture->size()));

    auto* title = new QLabel(Msg::appTitle(), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setGeometry(twips(990, 240, 3945, 480));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.5);
    big.setBold(true);
    title->setFont(big);

    auto* version = new QLabel(versionText(major, minor, revision), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setGeometry(twips(1050, 780, 3885, 225));

    auto* description = new QLabel(this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setGeometry(twips(1050, 1125, 3885, 675));

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(twips(225, 1845, 5225, 30));

    auto* disclaimer = new QLabel(QStringLiteral("Generado por"), this);
    disclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    disclaimer->setGeometry(twips(330, 2085, 2235, 300));

    auto* image = new QLabel(this);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(twips(1635, 2445, 2070, 765));

    auto* ok = new QPushButton(QStringLiteral("&Aceptar"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(twips(4245, 2625, 1260, 345));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::close);

    auto* sysInfo = new QPushButton(QStringLiteral("&Info. del Sistema..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setGeometry(twips(4260, 3075, 1245, 345));
    connect(sysInfo, &QPushButton::clicked, this, &WQZABOUT::cmdSysInfo_Click);
    // Both buttons as wide as the longer caption needs, their right edges kept.
    const int width =
        std::max({ok->width(), sysInfo->width(), ok->sizeHint().width(), sysInfo->sizeHint().width()});
    for (QPushButton* b : {ok, sysInfo})
        b->setGeometry(b->geometry().right() + 1 - width, b->y(), width, b->height());
}

int WQZABOUT::QZObjDsp() {
    // Opened by name, it is called under the hourglass; the box puts the pointer back.
    QZ_DISP_MOD::restoreStartupPointer();
    if (!openAbout()) openAbout() = new WQZABOUT(MainForm::instance());
    openAbout()->show();
    openAbout()->raise();
    openAbout()->activateWindow();
    return 0;
}

WQZABOUT* WQZABOUT::instance() {
    return openAbout();
}

QString WQZABOUT::versionText(int major, int minor, int revision) {
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

void WQZABOUT::cmdSysInfo_Click() {
    Msg::box(QStringLiteral("Información del Sistema no disponible"), Msg::OkOnly);
}
