/*
 * Sets and clears the annulment marks of a deed on its lines, header and certificates, and stores
 * the header of a deed annulled during entry. markAll does the three writes inside an existing
 * step, and setMarks wraps it in a write step of its own. storeAnnulledHeader builds a header step
 * that runHeaderStep or headerStep calls with the cursor, whether the header was found, and the
 * line count. ExecuteAndAnnul chains that header step and markAll inside one write step.
 */
#include "deeds/deed_annulment.h"

#include "data/write_step.h"
#include "deeds/certificate_store.h"
#include "deeds/deed_store.h"
#include "deeds/line_store.h"

namespace {

// Inside a write step: sets the three annulment marks of a deed (its operation lines,
// its header, its certificates) to the given values.
DeedWriteState markAll(db::Database& d, const DeedKey& key, int lineMark, const QString& headerMark,
                       int certificateMark) {
    db::Error error;
    // The chain stops at the first failure, so error ends up holding that failure or nothing.
    // line_store reports through both its bool and error, while the other two report through their
    // returned error.
    if (line_store::setAnnulmentMark(d, key, lineMark, error) &&
        !(error = deed_store::setAnnulmentMark(d, key, headerMark)))
        error = certificate_store::setAnnulmentMark(d, key, certificateMark);
    return DeedWriteState::from(error);
}

// Sets the three annulment marks of a deed in one transaction.
DeedWriteState setMarks(const DeedKey& key, int lineMark, const QString& headerMark, int certificateMark) {
    return db::runWriteStep(
        [&](db::Database& d) { return markAll(d, key, lineMark, headerMark, certificateMark); });
}

// The header step of PGRABAESCANULADA_MOD.
deed_store::HeaderStep storeAnnulledHeader(const DeedKey& key, const QzDate& date, qint16 declarationYear,
                                           qint16 declarationMonth, qint16 declarationSequence) {
    // Captures by value because the step is returned and runs after this function has come back.
    return [=](deed_store::HeaderCursor& header, bool found, int lineCount) {
        if (found) {
            if (!header.edit()) return DeedWriteState::from(header.error());
            // An existing header has its taxpayer and total cleared, and its other columns stay as
            // they were.
            deed_store::setTaxpayerAndTotal(header, {}, Money());
        } else {
            // A missing header is inserted with the key and the declaration passed in.
            deed_store::addHeader(header, key, declarationYear, declarationMonth, declarationSequence);
        }
        deed_store::setDeedDate(header, date, lineCount);
        deed_store::setAnnulled(header);
        // The result of update is not checked: the cursor's error decides the state.
        header.update();
        return DeedWriteState::from(header.error());
    };
}

} // namespace

namespace PGRABAESCANULADA_MOD {

DeedWriteState Execute(const DeedKey& key, const QzDate& date, const qint16& declarationYear,
                       const qint16& declarationMonth, const qint16& declarationSequence) {
    return deed_store::runHeaderStep(
        key, storeAnnulledHeader(key, date, declarationYear, declarationMonth, declarationSequence));
}

DeedWriteState ExecuteAndAnnul(const DeedKey& key, const QzDate& date, const qint16& declarationYear,
                               const qint16& declarationMonth, const qint16& declarationSequence) {
    return db::runWriteStep([&](db::Database& d) {
        const DeedWriteState stored = deed_store::headerStep(
            d, key, storeAnnulledHeader(key, date, declarationYear, declarationMonth, declarationSequence));
        // A failed header step returns before any mark is set.
        if (!stored.ok()) return stored;
        return markAll(d, key, 1, QStringLiteral("S"), 1);
    });
}

} // namespace PGRABAESCANULADA_MOD

namespace PANULAESCRITURA_MOD {

DeedWriteState Execute(const DeedKey& key) {
    return setMarks(key, 1, QStringLiteral("S"), 1);
}

} // namespace PANULAESCRITURA_MOD

namespace PACTIVAESCRITURA_MOD {

DeedWriteState Execute(const DeedKey& key) {
    // Reactivation passes 0, empty text and 0 in place of the annul values 1, "S" and 1.
    return setMarks(key, 0, QString(""), 0);
}

} // namespace PACTIVAESCRITURA_MOD
