#pragma once
// Routines that panels call on their windows and controls: placing and centring a panel
// in the main window's client area, moving the focus, locking entry controls, the
// synthetic Tab key of Enter; and the runtime's further routines on forms and controls
// (scaling the controls with the form, making room for a toolbar or status bar, keeping a
// window on top, a pause message, tabs shown and hidden, the system's colours and version).
//
// A control's `Tag` is its dynamic property "Tag" (a text); a tab's `Tag` is its tab data.

#include <QColor>
#include <QStringList>
#include <QVariant>

class QLineEdit;
class QTabBar;
class QWidget;

namespace QZ_AXFUN {

// Moves a panel's window to (left, top) and sizes it so that its inside measures
// width × height (all twips); the frame and title bar come on top.
void PlaceForm(QWidget* panel, int left, int top, int width, int height);

// Centres the panel's window inside the client area of `container` (the main window's
// MDI area); without a container, on the screen. A panel larger than the area gets a
// negative left or top.
void CenterForm(QWidget* panel, QWidget* container = nullptr);

// Gives the focus to `control`; when it is hidden or disabled, to the last entry control
// (text box, combo box or check box) of `form` whose tab place is not after the control's,
// when that one can take the focus.
void SetFocusTo(QWidget* form, QWidget* control);

// Gives the focus to the first control named in `names` that is visible and enabled.
// A name shared by a group of option buttons or check boxes (name_0, name_1, …) counts
// only its chosen member. Returns false when no control took the focus.
bool FocusFirst(QWidget* form, const QStringList& names);

// True when `control` designates a control.
bool HasActiveControl(const QWidget* control);

// Makes every entry field and combo box of `form` read-only.
void LockControls(QWidget* form);
// The same for one entry field or combo box: a locked combo box keeps its look, neither the
// mouse nor a key changes its choice, and it takes no focus, as a locked field.
void LockControl(QWidget* control);

// Presses Tab (Shift+Tab) in the focused control, as the user would.
void SendTab();
void SendShiftTab();

// Mode -1 keeps, in each control's Tag, its place and size as fractions of the form's inner
// width and height (four fields of five characters, ".0000" in the local notation); any other
// mode puts every control back to those fractions of the form's current size. Every control
// of the form counts, those inside its frames too (a control in a frame keeps its place
// within the frame, as a fraction of the form's size). A control whose
// Tag does not hold four such fractions (it lay beyond the form's edge when kept) stays as
// it is.
void ScaleControls(QWidget* form, int mode);

// Makes room at the top of the form for its toolbar, the control named "qztbr" (grow not 0),
// or takes it back (grow 0): the form grows or shrinks by the toolbar's height, and every
// control placed directly on the form moves down or up by as much, except the toolbar itself,
// menu bars and status bars. False, changing nothing, when the form has no "qztbr".
bool FitToolbar(int grow, QWidget* form);
// Adds to the form's height (grow not 0) or takes from it (grow 0) the height of its control
// named "QzStatusBar". False, changing nothing, when the form has none.
bool FitStatusBar(int grow, QWidget* form);

// Flag -1 keeps the window (the top-level window of `window`) above every window that is not
// kept on top; any other flag puts it back among the others. Its place and size stay.
void SetTopmost(QWidget* window, int flag);

// Shows the form's control "PauseMsg" enabled with `text` and waits, with the interface
// running, until some handler hides it; `disabled` is then -1 when it was disabled by then,
// else 0. False, without waiting, when the form has no "PauseMsg".
bool PauseMessage(QWidget* form, const QString& text, int& disabled);

// 1 when a tab of the strip has a Tag equal to `number` (compared as numbers), else 0.
qint16 HasTabWithTag(const QTabBar* strip, int number);
// Shows (show not 0) or hides tab `number`: a hidden tab's caption is kept for the run under
// the strip's name and the number, and a tab shown again gets it back, in its place by
// number among the tabs shown (a tab never hidden comes back with an empty caption).
void ShowTab(QTabBar* strip, int number, int show);

// The colour of the user's palette that system colour `index` (0 to 26) stands for (the
// window, the buttons, the highlight, the grey text...); black for any other index.
QColor SystemColor(int index);

// The system's version: its minor and major number and the high and low byte of its build
// number (the kernel release, as "6.1.0"); `name` receives the system's name and version as
// people read it ("Debian GNU/Linux 12 (bookworm)").
void WindowsVersion(qint16& minor, qint16& major, qint16& buildHigh, qint16& buildLow,
                    QString* name = nullptr);
// Looks at the system's version and, from version 3.12 on, visits the form's text boxes; it
// changes nothing either way. Returns the number of text boxes visited.
int ScanTextBoxes(QWidget* form);

// A hook that does nothing.
void EmptyHook(const QVariant& argument);

// After every change of the field's text its whole text is selected, so that the next key
// replaces it. A field without the focus shows no selection: it is selected whole when it
// next gets the focus, so that only the field being typed in looks selected.
void SelectWholeOnEveryChange(QLineEdit* field);

} // namespace QZ_AXFUN
