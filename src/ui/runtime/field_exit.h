#pragma once
// The one rule for leaving an entry field.
//
// A field is left when it loses the focus to another control of its window: a message
// box, another window, a menu or a pop-up taking the focus is no exit (leavesField).
//
// A panel section whose fields have exit rules (the record form, the operation entry)
// derives from FieldExitSection and watches its fields. When one is left, the section reads
// it (accepting the text, or normalising it and showing it again) and runs its rules, then
// answers with an ExitVerdict:
//   - accepted: the focus goes where the user sent it;
//   - refused: the message (when there is one) is told in an OK box and the focus goes back
//     to the field once the focus change under way has ended; the field stays refused until
//     it is left again and accepted;
//   - moved on: the focus goes to another control once the change under way has ended.
// While the section itself puts the focus on a control, the fields the focus passes on its
// way are not left (the user did not work on them), unless the section's options say so.
//
// Where sections differ, the difference is an option of the rule (ExitOptions).
//
// Panels without a section watch a field with onFieldExit: the same exit test, with no
// verdict (the panel's handler does the rest).

#include "ui/runtime/panel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QFocusEvent;

namespace field_exit {

// A focus-out event that leaves the field for another control of its window.
bool leavesField(const QFocusEvent* event);

// Runs `onExit` when `field` is left. The watcher lives as long as the field.
void onFieldExit(QWidget* field, std::function<void()> onExit);

} // namespace field_exit

// What the exit of a field decided.
struct ExitVerdict {
    enum class Kind { Accepted, Refused, MovedOn };
    Kind kind = Kind::Accepted;
    QString message;         // refused: told in an OK box before the focus goes back; empty: none
    QPointer<QWidget> focus; // moved on: the control that gets the focus

    static ExitVerdict accepted() { return {}; }
    static ExitVerdict refused(QString message = QString()) {
        return {Kind::Refused, std::move(message), {}};
    }
    static ExitVerdict movedOn(QWidget* to) { return {Kind::MovedOn, QString(), to}; }
    bool isRefused() const { return kind == Kind::Refused; }
};

// When a field's exit counts and how it runs, beyond the exit test.
struct ExitOptions {
    // Exits count while the panel waits for a panel it called. The operation entry ignores
    // them: its called panels (the catalogue and parcel lists, the collection question) are
    // opened from inside an exit rule or a button.
    bool whileWaiting = true;
    // The exit runs under the panel's handler guard (nothing else runs meanwhile, and the
    // close-flag test follows), as the operation entry's model events do. The record form
    // runs its exits directly, so that a save reading the field being left stays one step.
    bool guarded = false;
    // The field the focus passes on its way to where the section sends it is left too. The
    // operation entry's field flow relies on it: Tab from the free operation's description
    // lands on the code field, and that field's exit, run as the focus passes on, sends the
    // focus on to the calculation text. The record form does not: a field the focus passes
    // on its way back to a refused field was not worked on.
    bool leftOnTheWay = false;
};

class FieldExitSection : public QObject, public PanelSection {
    Q_OBJECT
public:
    // The field refused last, until it is left again and accepted; nullptr when none.
    QWidget* refusedField() const { return refused_; }

protected:
    FieldExitSection(QzPanel& panel, ExitOptions options);

    // Watches `field`: leaving it runs fieldLeft.
    void watchField(QWidget* field);
    // The section's reading and rules for the field being left.
    virtual ExitVerdict fieldLeft(QWidget* field) = 0;
    // Runs the exit of `field` now (a save reads the field being left first), with the
    // verdict applied; true when accepted or moved on.
    bool leaveField(QWidget* field);
    // Applies the verdict of `field`'s exit: the message, then the focus.
    void apply(const ExitVerdict& verdict, QWidget* field);
    // Puts the focus on `target` once the focus change under way has ended (not when the
    // panel has closed meanwhile); the fields the focus passes on its way are not left.
    void sendFocus(QWidget* target);
    // The field refused last was mended some other way.
    void clearRefusal() { refused_ = nullptr; }

    // While one lives, no focus change is an exit (the section shows or hides controls,
    // reads a pop-up's result, runs a save).
    class Quiet {
    public:
        explicit Quiet(FieldExitSection& s) : s_(s), was_(s.quiet_) { s_.quiet_ = true; }
        ~Quiet() { s_.quiet_ = was_; }
        Quiet(const Quiet&) = delete;
        Quiet& operator=(const Quiet&) = delete;

    private:
        FieldExitSection& s_;
        bool was_;
    };
    bool isQuiet() const { return quiet_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ExitOptions options_;
    bool quiet_ = false;
    bool sending_ = false; // the section is putting the focus on a control
    QPointer<QWidget> refused_;
};
