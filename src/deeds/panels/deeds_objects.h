#pragma once
// The objects of the deed register's panels that other subsystems open by name. The
// program's start-up calls registerObjects() once, with the other subsystems' own.
//
//   "WOPERACIONES" (no arguments)                        the deed list in free mode
//   "WOPERACIONES" (qint16 form, QString agent, qint16 year, qint16 month, qint16 sequence)
//                                                        the deed list of a declaration

namespace deeds {
void registerObjects();
} // namespace deeds
