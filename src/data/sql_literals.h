#pragma once
// SQL literal builders of the runtime. They write safe literals (a quote inside a text
// is doubled), but the program never builds its own SQL with them: every statement
// of the program binds its values as parameters.

#include "core/value.h"

#include <QString>
#include <vector>

namespace qz_stdfu_mod {

// `sql` with its first "?" replaced by `value` as a literal: a number as its plain
// text; a date as #mm/dd/yyyy#; anything else between single quotes, quotes inside
// doubled. A text without "?" comes back unchanged.
QString BindParameter(const QString& sql, const QzValue& value);

// prefix + the values as literals separated by ", " + suffix. The first value's type
// decides the form of all: numbers rounded to 32-bit whole numbers; dates as
// #mm/dd/yy#; texts between single quotes, quotes inside doubled. Any other first
// type, or no values, gives prefix + suffix.
QString SqlValueList(const std::vector<QzValue>& values, const QString& prefix, const QString& suffix);

} // namespace qz_stdfu_mod
