#pragma once
// One parcel of a real-estate operation: a line of a parcel block (PERPADRON1).
// Blocks belong to a deed and carry the code of the operation whose parcels they
// hold; block numbers run per deed and line numbers per block, from 1.

#include "core/money.h"
#include "core/qzdate.h"

#include <QString>
#include <QtGlobal>

namespace parcels {

// The highest block number of a deed and line number of a block.
inline constexpr int kHighestNumber = 32767;

// The values of a parcel line besides its block, deed key and line number.
struct ParcelLine {
    qint32 certificate = 0;                     // PPadCert: cadastral certificate, 1 when none
    QzDate certificateDate;                     // PPadFecReg
    QString letter = QStringLiteral("A");       // PPadPadLet: cadastral letter "A" to "P"
    qint16 registerDigit = 0;                   // PPadPadReg
    qint32 parcelNumber = 0;                    // PPadPadPad
    qint16 unit = 0;                            // PPadPadPH: horizontal-property unit, may be 0
    QString propertyType = QStringLiteral("R"); // PPadTInmue: "R" rural, "U" urban
    Money valuation;                            // PPadValFis: fiscal valuation at 100 %
    Money vir;                                  // PPadVIR: reference valuation
    Money price;                                // PPadPrecCon: agreed price, 0 when none
    Money share;                                // PPadParteInd: undivided share in percent
    Money amount;                               // PPadImporte: the parcel's taxable base

    friend bool operator==(const ParcelLine&, const ParcelLine&) = default;
};

} // namespace parcels
