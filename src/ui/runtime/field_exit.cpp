#include "ui/runtime/field_exit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>

namespace field_exit {

namespace {

class ExitWatcher : public QObject {
public:
    ExitWatcher(QWidget* field, std::function<void()> onExit) : QObject(field), onExit_(std::move(onExit)) {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut && !running_) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason) {
                running_ = true;
                onExit_();
                running_ = false;
            }
        }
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
