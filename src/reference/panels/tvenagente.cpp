#include "reference/panels/tvenagente.h"

#include "reference/panels/entry_fields.h"
#include "reference/panels/reference_rows.h"
#include "reference/panels/wqz00j0.h"
#include "ui/runtime/common_controls.h"
#include "ui/runtime/field_exit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

using reference::DueDateEntry;
using reference::DueDateRow;

namespace {

const QString kYear = QStringLiteral("edtQZA163");
const QString kMonth = QStringLiteral("edtQZA164");
const QString kDueDate = QStringLiteral("edtQZA165");
const QString kDay = QStringLiteral("edtQZA166");
const QString kText = QStringLiteral("edtQZA167");

ControlTable controls() {
    using namespace ctl;
    return {
        image("bmp1", {0, 0, 5145, 2880}, ".\\Noval3.jpg"),
        label("lbl2", {240, 300, 1200, 195}, "Periodo").font(labels),
        numberField(kMonth, {1560, 240, 420, 315}).maxLength(2).font(courier),
        label("lbl3", {2010, 300, 120, 195}, "/").font(labels),
        numberField(kYear, {2160, 240, 600, 315}).maxLength(4).font(courier),
        label("lbl4", {240, 720, 1200, 195}, "Descripción").font(labels),
        label("lbl5", {240, 1140, 1200, 195}, "Dia Present.").font(labels),
        numberField(kDay, {1560, 1080, 420, 315}).maxLength(2).font(courier),
        label("lbl6", {240, 1560, 1200, 195}, "Fecha Venc.").font(labels),
        dateField(kDueDate, {1560, 1500, 1290, 315}).maxLength(10).font(courier).tab(0),
        saveButton("Grabo", 3720, 2040).tab(1),
        cancelButton(4395, 2040).tab(2),
        // Locked, it takes the focus; it follows the buttons so that the form opens on the date.
        field(kText, {1560, 660, 2400, 315}).readOnly().maxLength(20).font(courier),
    };
}

} // namespace

// The period text and the key, never typed and locked as the form starts, shown; the due
// date, read back by the entry, is shown by the display step.
TVENAGENTE::TVENAGENTE()
    : QzPanelOf(panelSetup("TVENAGENTE", "Vencimiento de Presentaciones", {45, 360, 5145, 2880}, controls())),
      fields_(
          *this, [this]() -> DueDateRow& { return entry_ ? entry_->screen() : blank_; },
          {.fields = {::entry(&DueDateRow::text, kText)},
           // The key is given by the caller and never typed.
           .shown = {
               shown(kYear, [this] { return fields_.record().year; }).picture(reference::kYearPicture),
               shown(kMonth, [this] { return fields_.record().month; }).picture(reference::kMonthPicture),
               shown(kDay, [this] { return fields_.record().day; }).picture(reference::kMonthPicture)}}) {}

TVENAGENTE::~TVENAGENTE() = default;

void TVENAGENTE::afterLoad() {
    dueDate_ = control<QLineEdit>(kDueDate);
    onClick(QStringLiteral("Grabo"), [this] { confirm(); });
    // Leaving the due date reads it back and shows it again in its picture; it checks
    // nothing (no later field takes the focus: a button is no field).
    field_exit::onFieldExit(dueDate_, [this] {
        ReadChangedControl();
        showVariables();
    });
}

void TVENAGENTE::startEvent() {
    entry_ = std::make_unique<DueDateEntry>(arg<0>(), arg<1>(), arg<2>());
    if (entry_->unread()) return requestClose();
    // The key is given by the caller and never typed.
    for (const QString& name : {kYear, kMonth, kDay})
        if (QWidget* w = control(name)) w->setEnabled(false);
    showMode();
    // The due date took the focus as the form was shown: that entry runs the due-day check
    // once the start has ended.
    QTimer::singleShot(0, this, [this] {
        if (dueDate_ && dueDate_->hasFocus()) dueDateEntered();
    });
}

void TVENAGENTE::displayStep() {
    if (!dueDate_) return;
    shownDueDate_ = entry_ ? entry_->dueDateText() : QString();
    dueDate_->setText(shownDueDate_);
}

void TVENAGENTE::ReadChangedControl() {
    QzPanelOf::ReadChangedControl();
    // The due date as typed since it was shown (the calendar's day too).
    if (entry_ && dueDate_ && dueDate_->text() != shownDueDate_) entry_->readDueDate(dueDate_->text());
}

void TVENAGENTE::showMode() {
    reference::showModeCaption(entry_->mode());
}

void TVENAGENTE::activateEvent() {
    if (entry_) reference::showModeWord(entry_->mode());
}

void TVENAGENTE::Form_KeyDown(int& key, Qt::KeyboardModifiers shift) {
    // Enter only moves on, as Tab: the confirm is Grabar's or the menu's.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) return;
    QzPanelOf::Form_KeyDown(key, shift);
}

bool TVENAGENTE::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dueDate_ && entry_ && isOpen() && event->type() == QEvent::FocusIn) {
        const bool backFromAWindow =
            static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason;
        if (!(checkUnread_ && backFromAWindow)) dueDateEntered();
    }
    return QzPanelOf::eventFilter(watched, event);
}

void TVENAGENTE::dueDateEntered() {
    if (!entry_->keyCheckPending()) return;
    checkUnread_ = !entry_->checkKey();
    showMode();
    showVariables();
}

void TVENAGENTE::confirm() {
    if (!entry_) return;
    ReadChangedControl(); // from the menu the focus stays in the due date
    // The checks still pending, from the due day to the due date. The due date is the last
    // field, so its check runs here, at every confirm (refused: the focus goes back to it).
    if (entry_->keyCheckPending()) {
        dueDateEntered();
        if (entry_->keyCheckPending()) return; // the table could not be read (told)
    }
    if (!entry_->checkDueDate()) {
        if (dueDate_) dueDate_->setFocus(Qt::OtherFocusReason);
        return;
    }
    afterWrite(entry_->confirm());
}

void TVENAGENTE::deleteRow() {
    afterWrite(entry_->deleteRow());
}

void TVENAGENTE::afterWrite(DueDateEntry::Next next) {
    showMode();
    if (next == DueDateEntry::Next::Close) {
        requestClose();
        return;
    }
    // Nothing was written: the form stays open on the due date (after a change by another
    // user, entering it reads the row again).
    showVariables();
    if (dueDate_) dueDate_->setFocus(Qt::OtherFocusReason);
}

void TVENAGENTE::move(int command) {
    ReadChangedControl();
    if (entry_->move(DueDateEntry::Move(command))) {
        showMode();
        showVariables();
    }
}

void TVENAGENTE::pickKey() {
    qint16 year = entry_->screen().year, month = entry_->screen().month, day = entry_->screen().day;
    callPanel([&] { WQZ00J0::QZObjDsp(year, month, day); });
    if (!isLoaded()) return;
    if (entry_->standOnOrAfter(year, month, day)) {
        showMode();
        showVariables();
    }
}

CommandResult TVENAGENTE::QZMoveMnu(int command) {
    guarded([&] {
        if (!entry_) return;
        switch (command) {
        case 0:
        case 1:
        case 2:
        case 3:
            move(command);
            break;
        case 5:
            pickKey();
            break;
        case 6:
            deleteRow();
            break;
        case 7:
            confirm();
            break;
        default: // 4, "Renovar": nothing
            break;
        }
    });
    return CommandResult::Done;
}
