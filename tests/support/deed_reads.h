#pragma once
// Reads of a stored deed for tests (header only: the tests that include it link
// noval_deeds). A table that cannot be read fails the running test with the error's text.
//
//   QVERIFY(support::readDeedTaxpayer(data.db(), key, date, cuit, taxpayer));

#include "core/cuit.h"
#include "core/qzdate.h"
#include "data/database.h"
#include "deeds/deed_key.h"
#include "deeds/deed_store.h"

#include <QtTest>

namespace support {

// The deed date, the taxpayer's CUIT and the taxpayer number of the header `key`. When
// the header does not exist the outputs keep what the caller passed and the result is
// false.
inline bool readDeedTaxpayer(db::Database& d, const DeedKey& key, QzDate& date, Cuit& cuit,
                             qint16& taxpayer) {
    db::Error error;
    const auto header = deed_store::readHeader(d, key, error);
    if (error)
        QTest::qFail(qPrintable(QStringLiteral("deed header unread: ") + error.text), __FILE__, __LINE__);
    if (!header) return false;
    date = header->date;
    cuit = header->cuit;
    taxpayer = header->taxpayer;
    return true;
}

} // namespace support
