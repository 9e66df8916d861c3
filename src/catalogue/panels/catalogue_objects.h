#pragma once
// The catalogue's panels and procedures that the program opens by name:
//   WCONSULTANOMENCLADOR  (qint16 option, qint16 code): the catalogue panel; option 1
//                         consults only, any other value lets "Seleccionar" hand the
//                         chosen code back in `code`. Without arguments: option 1, code 0.
//   WVERTODOS             (qint16 code): the yearly rates of one entry.
//   RNOMENCLA             the printed listing.
//   PIMPORTANOMEN         the import.

namespace catalogue {
void registerObjects();
} // namespace catalogue
