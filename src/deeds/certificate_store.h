#pragma once
// The collection certificates (CONSTANCIA): one row per certificate number of an agent and
// year, with the deed it was issued for and its annulment mark. Its reads and writes;
// other parts of the program reach it through here and none names a column of it.

#include "data/database.h"
#include "data/layout_columns.h"
#include "deeds/deed_key.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace certificate_store {

// The certificate's own columns (its agent and deed key are the layout's).
namespace field = db::certificate_fields;

// A collection certificate as a deed header carries it.
struct CertificateMark {
    qint32 number = 0; // PCabNroCons
    qint16 year = 0;   // PCabAnoCons
};

// Whether certificate `mark` of the agent is annulled (ConstaAnu 1); a certificate without
// its row is not. Nothing, with `error` set, when the certificates cannot be read.
std::optional<bool> isAnnulled(db::Database& d, const QString& agent, const CertificateMark& mark,
                               db::Error& error);

// The agent's highest certificate number of `year` (the first row of ICONSTUS1 for them),
// 0 when none; nothing, with `error` set, when the certificates cannot be read.
std::optional<qint32> highestNumber(db::Database& d, const QString& agent, qint16 year, db::Error& error);

// Stores certificate `mark` of the deed's agent, issued for the deed. Runs in the caller's
// transaction; the error of a failed write.
db::Error addCertificate(db::Database& d, const DeedKey& deed, const CertificateMark& mark);

// Whether a certificate issued for the deed is not annulled; nothing, with `error` set, when
// the certificates cannot be read.
std::optional<bool> hasLiveCertificate(db::Database& d, const DeedKey& deed, db::Error& error);

// Sets the annulment mark (ConstaAnu) of every certificate issued for the deed. Runs in
// the caller's transaction; the error of a failed write.
db::Error setAnnulmentMark(db::Database& d, const DeedKey& deed, int mark);

// The annulment mark of the certificate that the deed headers named `header` carry, as a
// column of a statement over them: the join to add after them (certificates named c) and
// the column's expression (0 without a certificate row).
struct HeaderCertificateJoin {
    QString join;     // " LEFT JOIN CONSTANCIA c ON ..."
    QString annulled; // "IFNULL(c.ConstaAnu, 0)"
};
HeaderCertificateJoin annulmentOfHeaders(const QString& header);

} // namespace certificate_store
