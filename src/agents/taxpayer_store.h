#pragma once
// The taxpayer register (PADRON): its rows, its reads and writes. Other parts of the
// program reach the register through here and pass the taxpayer number; none names a
// column of it.

#include "core/cuit.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/layout_columns.h"
#include "data/row_columns.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace taxpayer_store {

// The register, its key (the taxpayer number) and its order by name.
inline const QString kTable = QStringLiteral("PADRON");
inline const QString kKeyIndex = QStringLiteral("IPADRON");
inline const QString kNameIndex = QStringLiteral("IPADRONUS1");

// The register's column names, for the lists and combos that show its rows and the
// statements of other parts that read it beside their own tables.
namespace field = db::taxpayer_fields;

// The values of a taxpayer that the record procedure reads and writes.
struct TaxpayerEntry {
    qint16 number = 0; // PadronNro
    QString agent;     // MaeAgente; may be empty
    Cuit cuit;         // PadronCuitCont: the identification number
    QString name;      // PadronNomCont
    qint16 type = 0;   // PadronTipo (agents::IdentificationType)
    bool operator==(const TaxpayerEntry&) const = default;
};

// The address of a taxpayer, which only the data entry of other programs fills.
struct TaxpayerAddress {
    QString street;      // PadronCalleCont
    qint32 door = 0;     // PadronPuertaCont
    QString floor;       // PadronPisoCont
    QString flat;        // PadronDptoCont
    QString office;      // PadronOficCont
    qint16 locality = 0; // PadronLocCod
};

// A stored taxpayer.
struct TaxpayerRow {
    TaxpayerEntry entry;
    TaxpayerAddress address;
};

// The columns of an entry after its number, and of an address, in PADRON.
const RowColumns<TaxpayerEntry>& entryColumns();
const RowColumns<TaxpayerAddress>& addressColumns();

// A cursor on PADRON by IPADRON.
class TaxpayerCursor : public db::Cursor {
public:
    explicit TaxpayerCursor(db::Database& d);
};

// The taxpayer `number`; nothing when it is not stored or, with `error` set, when the
// register cannot be read.
std::optional<TaxpayerRow> readTaxpayer(db::Database& d, qint16 number, db::Error& error);
// Whether the register holds taxpayer `number`; nothing, with `error` set, when it cannot
// be read.
std::optional<bool> isStored(db::Database& d, qint16 number, db::Error& error);
// The highest stored taxpayer number above 0, 0 for none; nothing, with `error` set, when
// the register cannot be read.
std::optional<qint64> highestNumber(db::Database& d, db::Error& error);
// Whether a taxpayer names locality `code`; nothing, with `error` set, when the register
// cannot be read.
std::optional<bool> anyInLocality(db::Database& d, qint16 code, db::Error& error);

// Stores the entry as a new taxpayer under `number`; 3022 when the number is stored
// already. The address keeps its defaults. Runs in the caller's transaction.
db::Error insertTaxpayer(db::Database& d, qint16 number, const TaxpayerEntry& entry);
// Writes agent, identification number, name and type of the entry into the stored number
// (the address kept), or deletes it: false when the number is not stored; else the error
// of a failed read or write in `error`. Runs in the caller's transaction.
bool updateTaxpayer(db::Database& d, const TaxpayerEntry& entry, db::Error& error);
bool deleteTaxpayer(db::Database& d, qint16 number, db::Error& error);

} // namespace taxpayer_store
