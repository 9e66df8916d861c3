#pragma once
// The name filter of a list panel: an entry field whose letters become upper case as they
// are typed. Its text is read by the panel's ReadChangedControl; a filter that changed
// (trailing blanks aside) asks the next refresh routine to reload.

#include <QString>

class QLineEdit;

namespace filter_field {

// Turns every typed letter of `edit` to upper case as it is typed.
void upperCaseAsTyped(QLineEdit* edit);

// The filter `edit` shows, upper case; true when it differs from `filter` (trailing
// blanks aside), which then takes it.
bool readFilter(const QLineEdit* edit, QString& filter);

} // namespace filter_field
