#include "reference/panels/tlocalidad.h"

#include "reference/panels/entry_fields.h"
#include "ui/lists/qzdcjet.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/main_form.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

using reference::LocalityEntry;

namespace {

const QString kCode = QStringLiteral("edtQZA35");
const QString kProvince = QStringLiteral("cmbQZA36");
const QString kName = QStringLiteral("edtQZA37");
const QString kPostal = QStringLiteral("edtQZA38");

QList<ComboEntry> provinceEntries() {
    QList<ComboEntry> list;
    for (const reference::Province& p : reference::provinces())
        list << ComboEntry{p.code, p.name};
    return list;
}

ControlTable controls() {
    using namespace ctl;
    return {
        image("bmp2", {0, 0, 6330, 2460}, ".\\fondonoval.JPG"),
        label("lbl1", {240, 285, 1200, 195}, "Código").font(labels),
        numberField(kCode, {1500, 240, 600, 285}).readOnly().font(courier),
        label("lbl2", {240, 660, 1200, 195}, "Provincia").font(labels),
        combo(kProvince, {1500, 600, 3000, 315}).font(courier).tab(0).field(2).entries(provinceEntries()),
        label("lbl3", {240, 1050, 1200, 195}, "Localidad").font(labels),
        field(kName, {1500, 990, 3450, 285}).maxLength(30).font(courier).tab(1),
        label("lbl4", {240, 1410, 1200, 195}, "Cód. Postal").font(labels),
        field(kPostal, {1500, 1350, 1200, 285}).maxLength(10).font(courier).tab(2),
        saveButton("Btn_enter", 5430, 240).tab(3),
        cancelButton(5430, 1000).tab(4),
    };
}

} // namespace

TLOCALIDAD::TLOCALIDAD()
    : QzPanelOf(panelSetup("TLOCALIDAD", "Localidad", {45, 360, 6330, 2460}, controls())),
      fields_(*this, [this]() -> reference::Locality& { return entry_ ? entry_->screen() : blank_; },
              {.fields = {::entry(&reference::Locality::code, kCode).length(5).picture("#0;-0"),
                          ::entry(&reference::Locality::province, kProvince),
                          // Names are upper case, as the field turns typed letters.
                          ::entry(&reference::Locality::name, kName).length(30).shownUpperCase(),
                          ::entry(&reference::Locality::postalCode, kPostal).length(10)},
               .reading = Reading::Focused,
               .exits = ExitOptions{.guarded = true}}) {
    onChoice(kProvince, [this] {
        if (entry_) entry_->setProvince(qint16(combo(kProvince).Value().toInt()));
    });
}

TLOCALIDAD::~TLOCALIDAD() = default;

void TLOCALIDAD::afterLoad() {
    // The code comes from the caller: its field is never entered, not even by a click.
    if (QWidget* code = control(kCode)) code->setFocusPolicy(Qt::NoFocus);
    onClick(QStringLiteral("Btn_enter"), [this] { confirm(); });
}

void TLOCALIDAD::startEvent() {
    entry_ = std::make_unique<LocalityEntry>(arg<0>(), arg<1>());
    // The code comes from the caller and is never typed.
    if (QWidget* code = control(kCode)) code->setEnabled(false);
    showMode();
    if (entry_->start() == LocalityEntry::Next::Close) return requestClose();
    if (entry_->mode() == QLatin1String("DSP")) {
        // Shown for viewing only.
        for (const QString& name : {kName, kPostal})
            if (auto* e = control<QLineEdit>(name)) e->setReadOnly(true);
        if (QWidget* w = control(kProvince)) w->setEnabled(false);
        if (QWidget* w = control(QStringLiteral("Btn_enter"))) w->setEnabled(false);
        return;
    }
    // The code is never typed: its check waits for the focus to enter a later field. The
    // field that took the focus as the form was shown is entered once the start has ended.
    QTimer::singleShot(0, this, [this] {
        if (isEntryField(QApplication::focusWidget())) fieldEntered();
    });
}

bool TLOCALIDAD::isEntryField(const QObject* w) const {
    for (const QString& name : {kProvince, kName, kPostal}) {
        const QWidget* field = control(name);
        if (field && w && (w == field || field->isAncestorOf(qobject_cast<const QWidget*>(w)))) return true;
    }
    return false;
}

bool TLOCALIDAD::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && isEntryField(watched)) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The focus coming back from a message box, another window or a pop-up enters nothing.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            reason != Qt::MenuBarFocusReason)
            fieldEntered();
    }
    return QzPanelOf::eventFilter(watched, event);
}

void TLOCALIDAD::fieldEntered() {
    if (!entry_ || !isOpen() || closeFlag() || !entry_->codeCheckPending() ||
        entry_->mode() == QLatin1String("DSP"))
        return;
    guarded([this] {
        const LocalityEntry::Check c = entry_->checkCode();
        showMode();
        if (c.close) return requestClose();
        showVariables();
    });
}

void TLOCALIDAD::showMode() {
    reference::showModeCaption(entry_ ? entry_->mode() : arg<0>());
}

void TLOCALIDAD::activateEvent() {
    reference::showModeWord(entry_ ? entry_->mode() : arg<0>());
}

void TLOCALIDAD::exitEvent() {
    if (MainForm* main = MainForm::instance()) main->clearStatusTexts();
}

void TLOCALIDAD::confirm() {
    if (!entry_ || entry_->mode() == QLatin1String("DSP")) return;
    ReadChangedControl();
    showMode();
    if (entry_->codeCheckPending()) {
        const LocalityEntry::Check c = entry_->checkCode();
        if (c.close) return requestClose();
        if (!c.valid) return showVariables();
    }
    // The postal code is the last field: no later field takes the focus, so its check runs
    // here, at every confirm (leaving the field checks nothing). A refusal takes the focus
    // back to it.
    if (!entry_->checkPostalCode()) {
        if (QWidget* postal = control(kPostal)) postal->setFocus(Qt::OtherFocusReason);
        return showVariables();
    }
    if (entry_->confirm() == LocalityEntry::Next::Close) return requestClose();
    if (entry_->codeCheckPending()) {
        // Changed by another user meanwhile: the focus goes to the province, and entering it
        // shows the row now stored (read here when the province had the focus already).
        if (QWidget* province = control(kProvince)) province->setFocus(Qt::OtherFocusReason);
        if (entry_->codeCheckPending() && entry_->checkCode().close) return requestClose();
    }
    showVariables();
}

// Only the confirm (7): "Renovar" (4) and the other commands do nothing here.
CommandResult TLOCALIDAD::QZMoveMnu(int command) {
    if (command == 7) guarded([this] { confirm(); });
    return CommandResult::Done;
}
