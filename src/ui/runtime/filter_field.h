#pragma once
// The name filter of a list panel: an entry field whose letters become upper case as they
// are typed. Its text is read when it is left and by the panel's ReadChangedControl while it
// has the focus; a filter that changed (trailing blanks aside) asks the next refresh routine
// to reload.

#include <QString>

#include <functional>

class QLineEdit;

namespace filter_field {

// Turns every typed letter of `edit` to upper case as it is typed.
void upperCaseAsTyped(QLineEdit* edit);

// Runs `entered` when `edit` gets the focus and `left` when it loses it. A focus change kept
// quiet (entry_popups::QuietFocus) runs neither.
void watchFocus(QLineEdit* edit, std::function<void()> entered, std::function<void()> left);

// The filter `edit` shows, upper case; true when it differs from `filter` (trailing
// blanks aside), which then takes it.
bool readFilter(const QLineEdit* edit, QString& filter);

} // namespace filter_field
