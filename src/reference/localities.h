#pragma once
// The localities (LOCALIDAD) and their lookups: by postal code, by code, the test of a
// postal code already in use, and the next free code. Locality codes are 16-bit and are
// read and written whole (codes above 99 included). None of these shows a message.

#include "data/cursor.h"
#include "data/database.h"
#include "data/row_columns.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace reference {

namespace localities {
inline const QString kTable = QStringLiteral("LOCALIDAD");
inline const QString kCodeIndex = QStringLiteral("ILOCALIDAD"); // LocCod, unique
inline const QString kNameIndex = QStringLiteral("ILOC1");      // LocDes
namespace field {
inline const QString kCode = QStringLiteral("LocCod");
inline const QString kProvince = QStringLiteral("LocProv");
inline const QString kName = QStringLiteral("LocDes");
inline const QString kPostalCode = QStringLiteral("LocPos");
} // namespace field
} // namespace localities

// One row of LOCALIDAD.
struct Locality {
    qint16 code = 0;     // LocCod
    qint16 province = 0; // LocProv: 1..23 (provinces()), 0 none chosen
    QString name;        // LocDes, as stored
    QString postalCode;  // LocPos, as stored
};

// The columns of a locality, each bound to its member.
const RowColumns<Locality>& localityColumns();

// A cursor on LOCALIDAD by ILOCALIDAD (the code).
class LocalityCursor : public db::Cursor {
public:
    explicit LocalityCursor(db::Database& d);
};
// The locality the cursor stands on.
Locality localityAt(const db::Cursor& row);
// Sets the locality's columns on the cursor's pending row, its code among them unless
// `withCode` is false (a row being changed keeps its code).
void setLocality(db::Cursor& row, const Locality& locality, bool withCode = true);

// The locality of `code`; nothing when there is none or, with `error` set, when the table
// cannot be read.
std::optional<Locality> localityByCode(db::Database& d, qint16 code, db::Error& error);

// Whether some locality has the postal code `postalCode`, both trimmed, letters with
// their case (the locality under change takes part too). False with `error` set when
// the table cannot be read.
bool postalCodeInUse(const QString& postalCode, db::Error& error);

// The province list of the locality form and list: 23 entries, codes 1 to 23 in order.
struct Province {
    qint16 code = 0;
    QString name;
};
const QList<Province>& provinces();
// The name of a province code; empty for a code not in the list (0 included).
QString provinceName(qint16 code);

// Whether `text` matches the list filter `filter` as the locality lookups and lists
// match: `filter` trimmed is searched anywhere in `text` without its trailing blanks,
// "%" standing for any run of characters and "_" for any one character, letters with
// their case. An empty filter matches every text.
bool containsFilter(const QString& text, const QString& filter);

// The locality the agent's (or a taxpayer's) postal code names, when the postal-code
// field is left with `typed`. An empty text, or one that equals `postalBefore` (both
// trimmed; the postal code of the locality the record holds now), keeps the record's
// locality: nothing is looked up and true comes back with `locality` untouched.
// Otherwise PPOSTALTRAE_MOD: true with the locality found (its own postal code
// included), false with `locality` untouched when none matches, and the caller then
// lets the user pick one from the locality list. False with `error` set and `locality`
// untouched when the table cannot be read (no locality was looked at: the caller tells it
// and lets the user pick none).
bool localityForPostalCode(const QString& typed, const QString& postalBefore, Locality& locality,
                           db::Error& error);

} // namespace reference

namespace PPOSTALTRAE_MOD {

// The locality of a postal code. A locality whose postal code equals `postalCode`
// (both trimmed, letters with their case) wins; otherwise the one with the highest code
// among those whose postal code contains it (containsFilter). Found: `code`, `name` and
// `province` are overwritten and `found` is 1; otherwise `found` is 0 and they keep the
// caller's values. An empty text contains-matches every locality. A table that cannot be
// read sets `error`, `found` being 0 (nothing is told here).
void Execute(const QString& postalCode, qint16& code, QString& name, qint16& province, qint16& found,
             db::Error& error);

} // namespace PPOSTALTRAE_MOD

namespace PTRAEPOSTAL_MOD {

// The postal code of a locality code, as stored; `postalCode` is untouched when there
// is no such locality, and when the table cannot be read (`error` set, nothing told here).
void Execute(const qint16& code, QString& postalCode, db::Error& error);

} // namespace PTRAEPOSTAL_MOD

namespace PLOCALTRAE_MOD {

// The next free locality code: the highest code + 1 (gaps are not reused); on an empty
// table `code` + 1. False, with `code` untouched, when there is none (the highest code,
// or `code` on an empty table, is 32767) or, with `error` set, when the table cannot be
// read.
bool Execute(qint16& code, db::Error& error);

// The message shown when no code is left.
QString noCodeLeftMessage();

} // namespace PLOCALTRAE_MOD
