/*
 * Passes the CUIT to the agents' register check and returns only that check's message.
 */
#include "operations/model/cuit_check_digit.h"

#include "agents/cuit.h"

namespace operation_model {

QString cuitRefusal(Money cuit) {
    return agents::checkCuit(cuit).message;
}

} // namespace operation_model
