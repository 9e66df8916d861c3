#pragma once
// Reads of stored parcel lines for tests (header only: the tests that include it link
// noval_parcels). A table that cannot be read fails the running test with the error's
// text.
//
//   const auto stored = support::readParcelLine(key, block, line); // nothing: no such line
//   parcels::ParcelLineForm form(13);
//   QVERIFY(support::loadParcelLine(form, key, block, line));

#include "data/database.h"
#include "deeds/deed_key.h"
#include "parcels/parcel_line.h"
#include "parcels/parcel_line_rules.h"
#include "parcels/parcel_store.h"

#include <QtTest>

#include <optional>

namespace support {

// The stored values of a parcel line; nothing when the deed's block has no such line.
inline std::optional<parcels::ParcelLine> readParcelLine(const DeedKey& key, qint16 blockNumber,
                                                         qint16 lineNumber) {
    db::Error error;
    auto stored = parcels::readLine(key, blockNumber, lineNumber, error);
    if (error)
        QTest::qFail(qPrintable(QStringLiteral("parcel line unread: ") + error.text), __FILE__, __LINE__);
    return stored;
}

// The line form opened on a stored line ("UPD"): its values are the stored line's; false,
// with the values of a new line, when the deed's block has no such line.
inline bool loadParcelLine(parcels::ParcelLineForm& form, const DeedKey& key, qint16 blockNumber,
                           qint16 lineNumber) {
    const auto stored = readParcelLine(key, blockNumber, lineNumber);
    form.values = stored.value_or(parcels::ParcelLine());
    return stored.has_value();
}

} // namespace support
