#pragma once
// The register's own refusals of a write, as error numbers of the program (1001 to
// 1200: the error mapper shows their text alone) with their messages.

#include "data/write_step.h"

#include <QString>

namespace agents {

enum Refusal : int {
    ErrRecordNotFound = 1001,       // the row to change, delete or read is not stored
    ErrNoTaxpayerNumberLeft = 1002, // the taxpayer numbers are used up
    ErrTaxpayerInDeeds = 1003,      // deeds name the taxpayer to delete
    ErrInvalidCuit = 1004,          // a CUIT to store fails its check digit
};

inline const QString kRecordNotFoundMessage = QStringLiteral("No se encontro el registro");

inline db::WriteState notFound() {
    return db::WriteState::refused(ErrRecordNotFound, kRecordNotFoundMessage);
}

} // namespace agents
