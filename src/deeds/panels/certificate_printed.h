#pragma once
// Marks a deed's collection certificate as printed, so that its next print is a reprint.
// Runs after every print request of the deed list, whether or not the user went on to
// print. No widgets, no message.

#include <QString>
#include <QtGlobal>

namespace PACTUALCONSTANCIA_MOD {

// Sets PCabImpreso to 1 on the header with exactly this key (the row locked with retry
// first, the one row written on its own); nothing when there is no such header.
void Execute(const QString& agent, const qint16& year, const qint16& bis, const qint32& number,
             const QString& protocol, const qint16& sequence);

} // namespace PACTUALCONSTANCIA_MOD
