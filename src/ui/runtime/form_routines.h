#pragma once
// Routines that panels call on their windows and controls: placing and centring a panel
// in the main window's client area, moving the focus, locking entry controls, and the
// synthetic Tab key of Enter.

#include <QStringList>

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

// Presses Tab (Shift+Tab) in the focused control, as the user would.
void SendTab();
void SendShiftTab();

} // namespace QZ_AXFUN
