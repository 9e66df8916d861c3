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
    ErrTaxpayerGone = 1005,         // a deed to store names a taxpayer the register no longer holds
};

inline const QString kRecordNotFoundMessage = QStringLiteral("No se encontro el registro");

inline db::WriteState notFound() {
    return db::WriteState::refused(ErrRecordNotFound, kRecordNotFoundMessage);
}

inline db::WriteState taxpayerGone(qint16 number) {
    return db::WriteState::refused(
        ErrTaxpayerGone,
        QStringLiteral("El Contribuyente Nro %1 ya no está en el Padrón de Contribuyentes: elija "
                       "de nuevo el Percibido. No se grabó la Escritura.")
            .arg(number));
}

} // namespace agents
