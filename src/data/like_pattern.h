#pragma once
// Text filters of the lists: a filter text becomes a match pattern ("%" any run, "_" one
// character, the filter found anywhere in the text), matched here in C++, never handed
// to SQL.

#include <QString>

namespace qz_stdfu_mod {
// The filter trimmed of blanks between two "*", with "%" turned into "*" and "_" into
// "?". An empty filter gives "**", which matches every text.
QString LikePattern(const QString& text);
} // namespace qz_stdfu_mod

namespace like {
// Matches `text` against a pattern: "*" any run, "?" one character, "#" one digit,
// "[abc]", "[a-z]" and "[!abc]" one character of (or not of) a list; case-insensitive
// unless told otherwise (then characters compare by their codes, accents counting too).
// A malformed pattern (an unclosed "[") matches nothing.
bool matches(const QString& text, const QString& pattern, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// A list's text filter: the row's text, trailing blanks cut, against LikePattern(filter).
bool passesFilter(const QString& rowText, const QString& filter);
} // namespace like
