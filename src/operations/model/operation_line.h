#pragma once
// The values of one operation line as the save hands them to the line store, which
// numbers the line within its deed.

#include "deeds/line_store.h"

namespace operation_model {

using OperationLine = line_store::OperationLine;

} // namespace operation_model
