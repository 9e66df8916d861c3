/*
 * Implements the exit test for entry fields and two ways to act on it: a plain watcher that calls
 * a function, and FieldExitSection, which asks its derived class for a verdict and applies it.
 * Both see FocusOut through event filters and never consume the event. The section's quiet_ and
 * sending_ flags stop exits while it is working or moving the focus itself. Its focus moves go
 * through a zero-delay timer, so they happen after Qt finishes the change under way.
 */
#include "ui/runtime/field_exit.h"

#include "core/messages.h"
#include "ui/runtime/form_routines.h"

#include <QEvent>
#include <QFocusEvent>
#include <QTimer>

namespace field_exit {

bool leavesField(const QFocusEvent* event) {
    // Another window (a message box, another panel), a menu or a pop-up takes the focus:
    // the field is not being left.
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

namespace {

class ExitWatcher : public QObject {
public:
    // Parented to the field, the watcher is deleted with it.
    ExitWatcher(QWidget* field, std::function<void()> onExit) : QObject(field), onExit_(std::move(onExit)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // running_ keeps a focus change made inside onExit from calling it again.
        if (event->type() == QEvent::FocusOut && !running_ && leavesField(static_cast<QFocusEvent*>(event))) {
            running_ = true;
            onExit_();
            running_ = false;
        }
        // The event always goes on to the field.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onExit_;
    bool running_ = false;
};

} // namespace

void onFieldExit(QWidget* field, std::function<void()> onExit) {
    if (field) new ExitWatcher(field, std::move(onExit));
}

} // namespace field_exit

FieldExitSection::FieldExitSection(QzPanel& panel, ExitOptions options)
    : PanelSection(panel), options_(options) {}

void FieldExitSection::watchField(QWidget* field) {
    if (field) field->installEventFilter(this);
}

bool FieldExitSection::eventFilter(QObject* watched, QEvent* event) {
    // Any of these vetoes the exit: a quiet section, the section's own focus move (unless
    // leftOnTheWay), a closing or initialising panel, a waiting panel (unless whileWaiting).
    if (event->type() == QEvent::FocusOut && !quiet_ && (!sending_ || options_.leftOnTheWay) &&
        !isClosing() && !isInitialising() && (options_.whileWaiting || !panel().isWaiting()) &&
        field_exit::leavesField(static_cast<QFocusEvent*>(event))) {
        auto* field = static_cast<QWidget*>(watched);
        if (options_.guarded)
            guarded([this, field] { leaveField(field); });
        else
            leaveField(field);
    }
    return QObject::eventFilter(watched, event);
}

bool FieldExitSection::leaveField(QWidget* field) {
    // Quiet through reading and applying, so a refusal's message box or a rule's focus change
    // starts no nested exit.
    Quiet quiet(*this);
    const ExitVerdict verdict = fieldLeft(field);
    apply(verdict, field);
    return !verdict.isRefused();
}

void FieldExitSection::apply(const ExitVerdict& verdict, QWidget* field) {
    switch (verdict.kind) {
    case ExitVerdict::Kind::Accepted:
        // Acceptance clears the refusal only when this very field was the refused one.
        if (refused_ == field) refused_ = nullptr;
        break;
    case ExitVerdict::Kind::Refused:
        if (!verdict.message.isEmpty()) Msg::box(verdict.message, Msg::OkOnly | Msg::Information);
        refused_ = field;
        // The focus goes back to the field that was left.
        sendFocus(field);
        break;
    case ExitVerdict::Kind::MovedOn:
        if (refused_ == field) refused_ = nullptr;
        // A moved-on verdict with no control sends nothing.
        sendFocus(verdict.focus);
        break;
    }
}

void FieldExitSection::sendFocus(QWidget* target) {
    if (!target) return;
    // After the focus change under way has ended; the section bounds the call's life.
    QTimer::singleShot(0, this, [this, to = QPointer<QWidget>(target)] {
        if (!to || !panel().isLoaded() || isClosing()) return;
        // sending_ marks the focus-outs that SetFocusTo causes, which eventFilter skips unless
        // leftOnTheWay.
        sending_ = true;
        QZ_AXFUN::SetFocusTo(&panel(), to);
        sending_ = false;
    });
}
