#pragma once
// The catalogue's procedures that the program opens by name: the listing (RNOMENCLA) and
// the import (PIMPORTANOMEN).

namespace catalogue {
void registerObjects();
} // namespace catalogue
