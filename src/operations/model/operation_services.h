#pragma once
// What the operation model needs of the rest of the program, as small functions the
// panels (and the tests) plug in. databaseServices() gives the ones that exist.

#include "core/money.h"
#include "core/qzdate.h"
#include "deeds/deed_key.h"
#include "operations/model/code_rules.h"
#include "operations/model/collection_model.h"
#include "operations/model/operation_line.h"

#include <QString>

#include <functional>
#include <optional>

namespace operation_model {

// The parcel entry of one real-estate operation of the deed.
struct ParcelRequest {
    DeedKey deed;
    QString description; // OperaDescrip
    qint16 code = 0;     // OperaNro
    Money basePercent;   // OperaBaseImp
};

// The due date of an instrument and the days by which the deed date passes it.
struct InstrumentDue {
    QzDate dueDate;         // PDetFecVen
    qint32 daysOverdue = 0; // 0 when the deed date does not pass the due date
};

// What the catalogue fetch answers for a code.
struct CatalogueFetch {
    std::optional<CatalogueEntry> entry; // nothing when the catalogue has no entry of the code
    bool failed = false;                 // the catalogue could not be read (the user was told)
};

struct OperationServices {
    // The catalogue entry of a code (the catalogue fetch). Never asked for code 9999
    // by the own panel.
    std::function<CatalogueFetch(qint16 code)> catalogueEntry;
    // The real-estate flag (OperaInmue) of the catalogue row of a code, 0 when there is
    // none: the foreign panel's own check, also for code 9999. Nothing when the catalogue
    // could not be read (the user was told).
    std::function<std::optional<qint16>(qint16 code)> realEstateFlag;
    // The due date of an instrument: 15 business days after its date when the
    // provincial answer is "S", 45 otherwise, and the days overdue at the deed date;
    // nothing when it cannot be computed (the user was told).
    std::function<std::optional<InstrumentDue>(QzDate instrumentDate, QzDate deedDate,
                                               const QString& provincialAnswer)>
        instrumentDue;
    // Opens the parcel entry (a panel's hook); the total of the parcels listed, 0 when
    // cancelled.
    std::function<Money(const ParcelRequest& request)> enterParcels;
    // The deed's highest parcel block number (0 without blocks), read before the parcel
    // entry of an operation first opens: the blocks the entry makes are numbered above
    // it. Nothing when it cannot be read (the user was told).
    std::function<std::optional<qint16>(const DeedKey& deed)> highestParcelBlock;
    // Removes the deed's parcel blocks of a code entered by this operation (numbered above
    // `highestBefore`, the highest block before its parcel entry opened), which will not
    // be stored with it.
    std::function<void(const DeedKey& deed, qint16 code, qint16 highestBefore)> removeParcels;
    // Marks the deed's parcel blocks confirmed after a line of the code was stored with
    // the collection accepted and the stamp tax `storedTax` (above 0).
    std::function<void(const DeedKey& deed, qint16 code, Money storedTax)> confirmParcels;
    // WPERCIBE (a panel's hook): asks whether the tax was collected.
    std::function<CollectionAnswer(Money stampTax)> askCollection;
    // Stores the line; false when it was not stored (the failure was told).
    std::function<bool(OperationLine& line)> storeLine;
};

} // namespace operation_model
