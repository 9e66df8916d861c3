/*
 * Equality and debug text for DeedKey. Both remove trailing blanks from agent and protocol, so
 * text padded with blanks matches its trimmed form.
 */
#include "deeds/deed_key.h"

bool operator==(const DeedKey& a, const DeedKey& b) {
    return a.number == b.number && a.year == b.year && a.bis == b.bis && a.sequence == b.sequence &&
           withoutTrailingBlanks(a.agent) == withoutTrailingBlanks(b.agent) &&
           withoutTrailingBlanks(a.protocol) == withoutTrailingBlanks(b.protocol);
}

QString DeedKey::toString() const {
    return QStringLiteral("%1/%2/%3/%4/%5/%6")
        .arg(withoutTrailingBlanks(agent), withoutTrailingBlanks(protocol))
        .arg(number)
        .arg(year)
        .arg(bis)
        .arg(sequence);
}
