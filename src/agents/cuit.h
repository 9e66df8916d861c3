#pragma once
// The CUIT (also CUIL) check digit and the agent's due day that its last digit
// gives.

#include "core/cuit.h"

#include <QString>
#include <QtGlobal>

namespace agents {

// The three refusals of the check digit.
inline const QString kCuitDigitCountMessage =
    QStringLiteral("Cantidad de Digitos de Cuit Invalidos - Verifique.!!!!!!");
inline const QString kCuitWrongMessage = QStringLiteral("CUIT Erronea - Verifique Por Favor......!!!!!!!");
inline const QString kCheckDigitWrongMessage =
    QStringLiteral("Digito Verificador Erroneo - Verifique.....!!!!");

struct CuitCheck {
    bool valid = false;
    QString message; // why not, empty when valid
};

// Modulo 11 over the first ten digits with the weights 5 4 3 2 7 6 5 4 3 2; a
// remainder of 0 gives check digit 0, and a check digit of 10 makes the second digit
// 3 (a new check digit follows from that). A number below 20,000,000,000, of more
// than 11 digits or with a fraction is refused for its count of digits; a number whose
// first ten digits differ from the expected ones is a wrong CUIT; otherwise only the
// check digit is wrong. Shows nothing.
CuitCheck checkCuit(Cuit cuit);

// The due day of an agent (MaeDia) from the last digit of its CUIT (0 or one the check
// accepts): 8 for 0 to 3, 9 for 4 to 6, 10 for 7 to 9.
qint16 dueDay(Cuit cuit);

} // namespace agents

namespace PCUIT_MOD {

// `valid` becomes 1 when the CUIT carries the right check digit, else 0; a refused
// number is told in an information box (one of the three messages above).
void Execute(const Cuit& cuit, qint16& valid);

} // namespace PCUIT_MOD
