#pragma once
// The deed entry panels installed by name: WNUEVAPERCEPCION, WNUEVAPERCEPCIONEXTRA and
// WMODFICAPERCEPCION with the deed list's signatures (deeds/panels/deed_list_calls.h), and
// WBIS.

namespace perceptions {

void registerObjects();

} // namespace perceptions
