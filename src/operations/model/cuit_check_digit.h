#pragma once
// The CUIT check digit of the agents' register (agents::checkCuit), as the model
// asks for it.

#include "core/money.h"

#include <QString>

namespace operation_model {

// Empty when the CUIT (a whole number of 11 digits) carries its right check digit;
// otherwise the message that tells the user why it is refused.
QString cuitRefusal(Money cuit);

} // namespace operation_model
