#pragma once
// What the operation model needs of the rest of the program, as small functions the
// panels (and the tests) plug in. databaseServices() gives the ones that exist.

#include "deeds/deed_key.h"
#include "framework/base/money.h"
#include "framework/base/qzdate.h"
#include "operations/model/catalogue_entry.h"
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

// What the store of a line tells: nothing when the line was stored, else the
// message for the user.
struct StoreOutcome {
    bool stored = false;
    QString message;
};

// A CUIT's check: empty when it carries a right check digit, else the reason for the user.
using CuitCheck = std::function<QString(Money cuit)>;

struct OperationServices {
    // The catalogue entry of a code (the catalogue fetch); nothing when the catalogue
    // has no entry of that code. Never asked for code 9999 by the own panel.
    std::function<std::optional<CatalogueEntry>(qint16 code)> catalogueEntry;
    // The real-estate flag (OperaInmue) of the catalogue row of a code, 0 when there is
    // none: the foreign panel's own check, also for code 9999.
    std::function<qint16(qint16 code)> realEstateFlag;
    // The date `days` business days after `from` (Saturdays, Sundays and the
    // non-working days passed over).
    std::function<QzDate(QzDate from, int days)> businessDaysAfter;
    // Whether the deed already holds an operation line of the code.
    std::function<bool(const DeedKey& deed, qint16 code)> deedHoldsCode;
    // Opens the parcel entry; the total of the parcels listed, 0 when cancelled.
    std::function<Money(const ParcelRequest& request)> enterParcels;
    // Removes the deed's parcel blocks of a code entered by this operation, which
    // will not be stored with it.
    std::function<void(const DeedKey& deed, qint16 code)> removeParcels;
    // Marks the deed's parcel blocks confirmed after a line of a real-estate entry
    // was stored with a tax above 0.
    std::function<void(const DeedKey& deed, qint16 code)> confirmParcels;
    // WPERCIBE: asks whether the tax was collected.
    std::function<CollectionAnswer(Money stampTax)> askCollection;
    // Stores the line.
    std::function<StoreOutcome(OperationLine& line)> storeLine;
    // The foreign notary's CUIT.
    CuitCheck checkCuit;
};

} // namespace operation_model
