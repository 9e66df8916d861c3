#pragma once
// The CUIT check digit: modulo 11 over the first ten digits with the weights
// 5 4 3 2 7 6 5 4 3 2; a check digit of 10 makes the second digit 3.

#include "framework/base/money.h"

#include <QString>

namespace operation_model {

// Empty when the CUIT (a whole number of 11 digits) carries its right check digit;
// otherwise the message that tells the user why it is refused.
QString cuitRefusal(Money cuit);

} // namespace operation_model
