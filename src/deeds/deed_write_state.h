#pragma once
// What a deed procedure that writes tells its caller: the data layer's WriteState.
// The procedures show no message of their own for a failed write (the one message
// of the register is "No tiene Operaciones Grabadas!"); the caller decides what to
// show. 3021 comes back when the header to change does not exist. The numbering and
// the key check, which only read, report a table that cannot be read the same way.

#include "data/write_step.h"

using DeedWriteState = db::WriteState;
