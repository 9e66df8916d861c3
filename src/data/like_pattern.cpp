/*
 * Turns a list's filter text into a wildcard pattern and matches texts against it. passesFilter
 * cuts the row's trailing blanks and runs matches, which rejects an unclosed "[" first and then
 * walks text and pattern with single-star backtracking.
 */
#include "data/like_pattern.h"

namespace qz_stdfu_mod {

QString LikePattern(const QString& text) {
    // Only "%" and "_" are turned into wildcards; "[", "#" and "?" typed in the filter keep their
    // pattern meaning: " ab%c_ " becomes "*ab*c?*".
    QString p = QLatin1Char('*') + text.trimmed() + QLatin1Char('*');
    p.replace(QLatin1Char('%'), QLatin1Char('*'));
    p.replace(QLatin1Char('_'), QLatin1Char('?'));
    return p;
}

} // namespace qz_stdfu_mod

namespace like {

namespace {

// Matches one character at pattern position `p` (not a "*"); advances `p` past the
// element. Returns 1 for a match, 0 for none, -1 for a malformed element.
int matchOne(const QString& pat, qsizetype& p, QChar c) {
    const QChar e = pat[p];
    if (e == QLatin1Char('?')) {
        ++p;
        return 1;
    }
    if (e == QLatin1Char('#')) {
        ++p;
        return c.isDigit() ? 1 : 0;
    }
    if (e != QLatin1Char('[')) {
        ++p;
        return e == c ? 1 : 0;
    }
    // The list ends at the first "]" after "[", so "]" is never a member; "[]" matches nothing,
    // "[!]" any character.
    const qsizetype close = pat.indexOf(QLatin1Char(']'), p + 1);
    if (close < 0) return -1;
    qsizetype i = p + 1;
    bool negate = false;
    if (i < close && pat[i] == QLatin1Char('!')) {
        negate = true;
        ++i;
    }
    bool hit = false;
    for (; i < close; ++i) {
        // A range needs a character between "-" and "]": "[a-c]" takes "b", while in "[a-]" the
        // "-" is a plain member.
        if (i + 2 < close && pat[i + 1] == QLatin1Char('-')) {
            if (pat[i] <= c && c <= pat[i + 2]) hit = true;
            i += 2;
        } else if (pat[i] == c) {
            hit = true;
        }
    }
    p = close + 1;
    return hit != negate ? 1 : 0;
}

bool wellFormed(const QString& pat) {
    for (qsizetype i = 0; i < pat.size(); ++i) {
        if (pat[i] == QLatin1Char('[')) {
            const qsizetype close = pat.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) return false;
            i = close;
        }
    }
    return true;
}

} // namespace

bool matches(const QString& text, const QString& pattern, Qt::CaseSensitivity cs) {
    if (!wellFormed(pattern)) return false;
    const bool fold = cs == Qt::CaseInsensitive;
    const QString t = fold ? text.toCaseFolded() : text, pat = fold ? pattern.toCaseFolded() : pattern;
    // starP/starT remember the last "*"; on a mismatch that star swallows one more text character
    // and matching restarts after it, so "*b" against "abb" ends with the final "b".
    qsizetype ti = 0, pi = 0, starP = -1, starT = -1;
    while (ti < t.size()) {
        if (pi < pat.size() && pat[pi] == QLatin1Char('*')) {
            starP = ++pi;
            starT = ti;
            continue;
        }
        if (pi < pat.size()) {
            qsizetype next = pi;
            if (matchOne(pat, next, t[ti]) == 1) {
                pi = next;
                ++ti;
                continue;
            }
        }
        if (starP < 0) return false;
        pi = starP;
        ti = ++starT;
    }
    // Stars left at the pattern's end match the empty rest.
    while (pi < pat.size() && pat[pi] == QLatin1Char('*'))
        ++pi;
    return pi == pat.size();
}

bool passesFilter(const QString& rowText, const QString& filter) {
    // Cutting blanks keeps "_" off padding: filter "ab_" does not pass "ab  ".
    qsizetype end = rowText.size();
    while (end > 0 && rowText[end - 1] == QLatin1Char(' '))
        --end;
    return matches(rowText.left(end), qz_stdfu_mod::LikePattern(filter));
}

} // namespace like
