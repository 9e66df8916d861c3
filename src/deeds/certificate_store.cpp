/*
 * Reads and writes CONSTANCIA rows, either through cursors on the ICONSTANCIA and ICONSTUS1
 * indexes or through SQL built on deed_store's key condition. Reads return an optional and fill
 * the error out-parameter on failure. Writes return the error and run in the caller's transaction.
 * annulmentOfHeaders yields join text and a column expression that other statements use to read
 * the certificate mark beside deed headers.
 */
#include "deeds/certificate_store.h"

#include "data/cursor.h"
#include "deeds/deed_store.h"

namespace certificate_store {

namespace {

const QString kTable = QStringLiteral("CONSTANCIA");

} // namespace

std::optional<bool> isAnnulled(db::Database& d, const QString& agent, const CertificateMark& mark,
                               db::Error& error) {
    db::Cursor certificate(d, kTable, QStringLiteral("ICONSTANCIA"));
    // A found row counts as annulled only when its mark is exactly 1.
    if (certificate.find({agent, mark.year, mark.number})) return certificate.int16(field::kAnnulled) == 1;
    // The assignment sits inside the test: a failed find with an error yields nothing, while a
    // plain miss falls through to false.
    if ((error = certificate.error())) return std::nullopt;
    return false;
}

std::optional<qint32> highestNumber(db::Database& d, const QString& agent, qint16 year, db::Error& error) {
    db::Cursor issued(d, kTable, QStringLiteral("ICONSTUS1"));
    // The first row found for agent and year is taken as the highest, which depends on the order
    // of the ICONSTUS1 index.
    if (issued.find({agent, year})) return issued.int32(field::kNumber);
    if ((error = issued.error())) return std::nullopt;
    return 0;
}

db::Error addCertificate(db::Database& d, const DeedKey& deed, const CertificateMark& mark) {
    db::Cursor certificate(d, kTable, QStringLiteral("ICONSTANCIA"));
    // The new row gets the deed's key through deed_store::setKey, then the certificate year and
    // number.
    certificate.addNew();
    deed_store::setKey(certificate, deed);
    certificate.set(field::kYear, int(mark.year));
    certificate.set(field::kNumber, int(mark.number));
    if (!certificate.update()) return certificate.error();
    return {};
}

std::optional<bool> hasLiveCertificate(db::Database& d, const DeedKey& deed, db::Error& error) {
    // Built once, on first use. COALESCE counts a row with a null mark as live, and the deed key
    // binds ?1..?6.
    static const QString sql = QStringLiteral("SELECT EXISTS (SELECT 1 FROM CONSTANCIA WHERE ") +
                               deed_store::kKeyCondition +
                               QStringLiteral(" AND COALESCE(%1, 0) <> 1)").arg(field::kAnnulled);
    const auto live = db::singleNumber(d, sql, deed.values(), error);
    if (!live) return std::nullopt;
    return *live != 0;
}

db::Error setAnnulmentMark(db::Database& d, const DeedKey& deed, int mark) {
    // The mark is bound as ?7, after the six key parameters that execForKey supplies.
    static const QString sql = QStringLiteral("UPDATE CONSTANCIA SET %1 = ?7 WHERE ").arg(field::kAnnulled) +
                               deed_store::kKeyCondition;
    db::Error error;
    deed_store::execForKey(d, sql, deed, error, {mark});
    return error;
}

HeaderCertificateJoin annulmentOfHeaders(const QString& header) {
    namespace deed = deed_store::field;
    return {
        QStringLiteral(" LEFT JOIN CONSTANCIA c ON c.%1 = %2.%1 AND c.%3 = IFNULL(%2.%4, 0) AND c.%5 = %2.%6")
            .arg(deed::kAgent, header, field::kYear, deed::kCertificateYear, field::kNumber,
                 deed::kCertificateNumber),
        QStringLiteral("IFNULL(c.%1, 0)").arg(field::kAnnulled)};
}

} // namespace certificate_store
