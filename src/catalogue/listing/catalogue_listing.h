#pragma once
// The printed catalogue listing ("Nomenclador de Operaciones"): every entry with a code
// above 0 in concept order, one framed block of its rates per entry, three blocks a page,
// the legend under the header of page 1 and the version description as footer of every
// page. Numbers carry the decimal and thousands symbols of the machine's regional settings
// (the default QLocale), unlike the agency's forms.

#include "core/procedure_host.h"

namespace RNOMENCLA_MOD {

// Asks for the output device ("Nomenclador": screen, printer or file) and prints the
// listing there through the report bridge, `host` busy and told of the progress; a cancel
// prints nothing. Changes no table.
void Execute(ProcedureHost& host = ProcedureHost::silent());

// The lines of a page (the bottom of the last block) for the page height the bridge
// reports: three line heights less than the height, at most 1005.
int pageLines(int pageHeight);

} // namespace RNOMENCLA_MOD
