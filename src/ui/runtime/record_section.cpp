#include "ui/runtime/record_section.h"

#include "core/dates.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "data/cursor.h"
#include "data/error_mapper.h"
#include "ui/lists/qzdcjet.h"
#include "ui/runtime/form_routines.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

QString numberPicture(const QString& picture, int length, int decimals) {
    return picture.isEmpty() ? qz_stdfu_mod::NumberPicture(std::max(length, 1), decimals) : picture;
}

} // namespace

RecordSectionBase::RecordSectionBase(QzPanel& panel, QString saveButton, QString saveMenu,
                                     QString leaveQuestion, QString refusal, bool closeAfterSave,
                                     Leaving leaving)
    : PanelSection(panel), saveButton_(std::move(saveButton)), leaveQuestion_(std::move(leaveQuestion)),
      refusal_(std::move(refusal)), closeAfterSave_(closeAfterSave), leaving_(leaving) {
    // The menu command runs under the handler guard already.
    if (!saveMenu.isEmpty()) addMenuAction(saveMenu, [this] { saveStep(); });
}

void RecordSectionBase::afterLoad() {
    widgets_.clear();
    for (const Field& f : fields_) {
        QWidget* w = panel().findChild<QWidget*>(f.control);
        // A name the control table does not have is a programming error.
        if (!w) qCritical("%s: no field named %s", qPrintable(panel().panelName()), qPrintable(f.control));
        Q_ASSERT(w);
        widgets_.push_back(w);
        if (!w) continue;
        w->installEventFilter(this);
        if (auto* edit = qobject_cast<QLineEdit*>(w); edit && f.type == WorkType::Text && f.length > 0)
            edit->setMaxLength(f.length);
        // The calendar of a date field writes the day as the field reads it.
        if (f.type == WorkType::Date && controlKind(w) == ControlKind::DateEdit)
            setDatePicture(w, f.datePicture);
    }
    shown_.assign(fields_.size(), QString());
    if (auto* b = panel().findChild<QAbstractButton*>(saveButton_))
        QObject::connect(b, &QAbstractButton::clicked, this, [this] { save(); });
}

// ---- Showing and reading fields ---------------------------------------------------------

void RecordSectionBase::display() {
    for (int i = 0; i < int(fields_.size()); ++i)
        showField(i);
}

void RecordSectionBase::showField(int i) {
    const Field& f = fields_[size_t(i)];
    QWidget* w = widgets_[size_t(i)];
    const WorkValue v = f.get();
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        QString text;
        switch (f.type) {
        case WorkType::Int16:
        case WorkType::Int32:
            text = qz_stdfu_mod::FormatNumber(QzValue(work::toInt(v)), numberPicture(f.picture, f.length, 0));
            break;
        case WorkType::Money:
            text =
                qz_stdfu_mod::FormatNumber(work::toMoney(v), numberPicture(f.picture, f.length, f.decimals));
            break;
        case WorkType::Date:
            text = qzdtfun_mod::FormatDateBlank(work::toDate(v), f.datePicture);
            break;
        default:
            text = withoutTrailingBlanks(work::toText(v));
        }
        edit->setText(text);
        shown_[size_t(i)] = text;
    } else if (qobject_cast<QComboBox*>(w)) {
        if (QZDCJET* binding = comboOf(f.control))
            binding->SetIdx(f.type == WorkType::Text ? QVariant(work::toText(v)) : QVariant(work::toInt(v)));
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        check->setChecked(work::toInt(v) == 1);
    }
}

int RecordSectionBase::focusedField() const {
    const QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < int(widgets_.size()); ++i) {
        const QWidget* w = widgets_[size_t(i)];
        if (w && (focus == w || w->isAncestorOf(focus))) return i;
    }
    return -1;
}

QWidget* RecordSectionBase::fieldControl(const QString& name) const {
    for (size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].control == name) return widgets_[i];
    return nullptr;
}

bool RecordSectionBase::exitField(int i) {
    if (!readField(i)) return false;
    const Field& f = fields_[size_t(i)];
    QString refusal = rangeRefusal(i);
    if (refusal.isEmpty() && f.exitRule) refusal = f.exitRule();
    // The exit rule may have changed other members.
    showVariables();
    if (!refusal.isEmpty()) {
        Msg::box(refusal, Msg::OkOnly | Msg::Information);
        focusBack(i);
        return false;
    }
    return true;
}

bool RecordSectionBase::readBack(QWidget* field) {
    for (int i = 0; i < int(widgets_.size()); ++i) {
        if (widgets_[size_t(i)] != field) continue;
        busy_ = true;
        readField(i);
        busy_ = false;
        return true;
    }
    return false;
}

bool RecordSectionBase::readField(int i) {
    const Field& f = fields_[size_t(i)];
    QWidget* w = widgets_[size_t(i)];
    const WorkValue old = f.get();
    WorkValue value = old;
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        const QString text =
            f.entryPicture.isEmpty() || f.type == WorkType::Text || f.type == WorkType::Date
                ? edit->text()
                : QString::number(QZ_AXFUN::ValueFromPicture(edit->text(), f.entryPicture), 'f', 0);
        switch (f.type) {
        case WorkType::Int16:
            value = qint64(QZ_AXFUN::EditToInteger(text, std::max(f.length, 1)));
            break;
        case WorkType::Int32:
            value = qint64(QZ_AXFUN::EditToLong(text, std::max(f.length, 1)));
            break;
        case WorkType::Money:
            value = QZ_AXFUN::EditToDecimal(text, std::max(f.length, 1), f.decimals);
            break;
        case WorkType::Date: {
            qint16 error = 0;
            const QzDate d = qz_stdfu_mod::ParseDateTime(text, f.datePicture, work::toDate(old), error);
            if (error != 0) {
                // The text stays for the user to mend; the member keeps its value.
                Msg::box(f.invalidMessage, Msg::OkOnly, f.invalidTitle);
                focusBack(i);
                return false;
            }
            value = d;
            break;
        }
        default: {
            QString t = f.length > 0 ? text.left(f.length) : text;
            value = f.upper ? t.toUpper() : t;
        }
        }
    } else if (qobject_cast<QComboBox*>(w)) {
        if (QZDCJET* binding = comboOf(f.control)) {
            const QVariant key = binding->Value();
            value =
                f.type == WorkType::Text ? WorkValue(key.toString()) : WorkValue(qint64(key.toLongLong()));
        }
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        value = qint64(check->isChecked() ? 1 : 0);
    }
    f.set(value);
    showField(i);
    return true;
}

void RecordSectionBase::focusBack(int i) {
    refusedField_ = i;
    QWidget* w = widgets_[size_t(i)];
    // After the focus change under way has ended.
    QTimer::singleShot(0, w, [this, w] {
        if (isClosing()) return;
        returning_ = true;
        QZ_AXFUN::SetFocusTo(&panel(), w);
        returning_ = false;
    });
}

bool RecordSectionBase::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && !busy_ && !isClosing() && !isInitialising()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another window (a message box, another panel) or a pop-up takes the focus: the
        // field is not being left.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            reason != Qt::MenuBarFocusReason) {
            for (int i = 0; i < int(widgets_.size()); ++i) {
                if (widgets_[size_t(i)] != watched) continue;
                // The focus going back to a refused field leaves the field it passed
                // through on its way out: that field was not worked on, and not left.
                if (returning_ && refusedField_ != i) continue;
                busy_ = true;
                if (exitField(i) && refusedField_ == i) refusedField_ = -1;
                busy_ = false;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

// ---- Checks, save, leave ----------------------------------------------------------------

QString RecordSectionBase::rangeRefusal(int i) const {
    const Field& f = fields_[size_t(i)];
    if (!f.min && !f.max) return {};
    const WorkValue v = f.get();
    const Money m = f.type == WorkType::Money ? work::toMoney(v) : Money::fromInt(work::toInt(v));
    return (f.min && m < *f.min) || (f.max && m > *f.max) ? f.rangeMessage : QString();
}

QString RecordSectionBase::refusalAtSave(int i) const {
    const Field& f = fields_[size_t(i)];
    if (!f.requiredMessage.isEmpty()) {
        const WorkValue v = f.get();
        bool empty = false;
        switch (f.type) {
        case WorkType::Int16:
        case WorkType::Int32:
            empty = work::toInt(v) == 0;
            break;
        case WorkType::Money:
            empty = work::toMoney(v) == Money();
            break;
        case WorkType::Date:
            empty = work::toDate(v).isEmpty();
            break;
        default:
            empty = work::toText(v).trimmed().isEmpty();
        }
        if (empty) return f.requiredMessage;
    }
    if (QString r = rangeRefusal(i); !r.isEmpty()) return r;
    return f.saveCheck ? f.saveCheck() : QString();
}

void RecordSectionBase::save() {
    guarded([this] { saveStep(); });
}

void RecordSectionBase::saveStep() {
    // The field being left is read first, with its own messages.
    const int focused = focusedField();
    busy_ = true;
    const bool left = focused < 0 || exitField(focused);
    busy_ = false;
    if (!left) return;
    if (focused >= 0) refusedField_ = -1;
    // A field refused at its exit is mended first (its message was just told).
    if (refusedField_ >= 0) return focusBack(refusedField_);
    int first = -1;
    for (int i = 0; i < int(fields_.size()); ++i) {
        const QString refusal = refusalAtSave(i);
        if (refusal.isEmpty()) continue;
        Msg::box(refusal, Msg::OkOnly | Msg::Information);
        if (first < 0) first = i;
    }
    if (first >= 0) {
        Msg::box(refusal_, Msg::OkOnly | Msg::Information);
        showVariables();
        return focusBack(first);
    }
    setWaiting(true);
    const bool stored = runSave();
    setWaiting(false);
    if (!panel().isLoaded()) return;
    if (stored) {
        markSaved();
        if (closeAfterSave_) requestClose();
    }
    showVariables();
}

bool RecordSectionBase::isDirty() const {
    if (recordChanged()) return true;
    for (size_t i = 0; i < widgets_.size(); ++i) {
        auto* edit = qobject_cast<QLineEdit*>(widgets_[i]);
        if (edit && edit->text() != shown_[i]) return true;
    }
    return false;
}

void RecordSectionBase::markSaved() {
    keepAsSaved();
    for (size_t i = 0; i < widgets_.size(); ++i)
        if (auto* edit = qobject_cast<QLineEdit*>(widgets_[i])) shown_[i] = edit->text();
}

bool RecordSectionBase::mayClose(CloseReason reason) {
    switch (leaving_) {
    case Leaving::AskWhileUnsaved:
        if (!isDirty()) return true;
        break;
    case Leaving::CloseAtOnce:
        return true;
    case Leaving::CancelAsks:
        if (reason != CloseReason::Cancel) return true;
        break;
    }
    if (Msg::box(leaveQuestion_, Msg::YesNo | Msg::Question | Msg::DefaultButton2) != Msg::Yes) return false;
    runDiscard();
    return true;
}

bool RecordSectionBase::storeRow(db::Cursor& cursor) {
    int out = 0;
    if (cursor.editMode() != db::Cursor::EditMode::Add) {
        qz_stdfu_mod::EditWithRetry(cursor);
        if (cursor.editMode() != db::Cursor::EditMode::Edit) {
            // A wait that reached its bound told the user itself.
            if (cursor.errorNumber() != db::ErrRecordLocked) QZ_LOCFU_MOD::HandleError(out, cursor.error());
            return false;
        }
    }
    writeColumns(cursor);
    if (cursor.update()) return true;
    QZ_LOCFU_MOD::HandleError(out, cursor.error());
    return false;
}
