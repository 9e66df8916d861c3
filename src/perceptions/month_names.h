#pragma once
// The month of a declaration as the deed panels show it in their period line.

#include <QString>
#include <QtGlobal>

namespace PTRAEMES_MOD {

// `name` becomes the Spanish month name in upper case ("ENERO" … "DICIEMBRE")
// for months 1 to 12 and is left as passed for any other month; `twoDigits`
// becomes the last two digits of month + 100 ("01" … "12"; "00" for 0, "13" for
// 13).
void Execute(const qint16& month, QString& name, QString& twoDigits);

} // namespace PTRAEMES_MOD
