/*
 * Turns a declaration month into its Spanish name and its two digits.
 */
#include "perceptions/month_names.h"

#include "core/numbers.h"

#include <array>

namespace {

const std::array<const char*, 12> kMonthNames = {"ENERO",      "FEBRERO", "MARZO",     "ABRIL",
                                                 "MAYO",       "JUNIO",   "JULIO",     "AGOSTO",
                                                 "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};

} // namespace

namespace PTRAEMES_MOD {

void Execute(const qint16& month, QString& name, QString& twoDigits) {
    // The name is looked up at month - 1, so the range check keeps the index inside the twelve
    // names.
    if (month >= 1 && month <= 12) name = QString::fromLatin1(kMonthNames[month - 1]);
    // Month 7 gives 107, whose last two digits read "07".
    twoDigits = qz_stdfu_mod::Str(int(month) + 100, 3, 0).mid(1, 2);
}

} // namespace PTRAEMES_MOD
