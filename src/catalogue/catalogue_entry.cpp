/*
 * Builds the names and sizes of the catalogue's 39 columns once, and reads or looks up an entry
 * through them. fields() and the header's visitFields() follow one order, so readEntry pairs each
 * member with its column by position alone. findEntry opens a cursor on the code index and hands
 * the row it finds to readEntry.
 */
#include "catalogue/catalogue_entry.h"

#include <type_traits>

namespace catalogue {

QString aliquotColumn(int year) {
    return QStringLiteral("OperaAlic%1").arg(year);
}

QString minimumColumn(int year) {
    return QStringLiteral("OperaMin%1").arg(year);
}

QString fixedAmountColumn(int year) {
    return QStringLiteral("OperaFijo%1").arg(year);
}

// The list is built on the first call and kept. The filling must end with i at kFieldCount: 11
// fixed fields, plus 3 for each of the 9 years, plus the flag, gives 11 + 27 + 1 = 39.
const std::array<FieldInfo, kFieldCount>& fields() {
    static const std::array<FieldInfo, kFieldCount> list = [] {
        std::array<FieldInfo, kFieldCount> f;
        int i = 0;
        auto number = [](const QString& name, int digits, int decimals = 0) {
            return FieldInfo{name, 0, digits, decimals};
        };
        f[i++] = number(field::kCode, 4);
        f[i++] = {field::kConcept, 40};
        f[i++] = {field::kDescription, 100};
        f[i++] = {field::kNorm1, 50};
        f[i++] = {field::kNorm2, 65};
        f[i++] = {field::kCalculation, 200};
        f[i++] = number(field::kBaseShare, 7, 2);
        f[i++] = number(field::kType, 1);
        f[i++] = number(field::kAliquot, 6, 4);
        f[i++] = number(field::kMinimum, 7, 2);
        f[i++] = number(field::kFixedAmount, 7, 2);
        for (int y = kFirstYear; y <= kLastYear; ++y) {
            // The amounts grew from 2019 on; the aliquot of 2023 has four decimals.
            const int amountDigits = y >= 2019 ? 10 : 7;
            // For example, 2015 gets a 5-digit aliquot with 3 decimals and 7-digit amounts, 2019
            // gets 10-digit amounts, and 2023 gets a 6-digit aliquot with 4 decimals.
            f[i++] = y == kLastYear ? number(aliquotColumn(y), 6, 4) : number(aliquotColumn(y), 5, 3);
            f[i++] = number(minimumColumn(y), amountDigits, 2);
            f[i++] = number(fixedAmountColumn(y), amountDigits, 2);
        }
        f[i++] = number(field::kRealEstate, 1);
        return f;
    }();
    return list;
}

CatalogueEntry readEntry(const db::Cursor& cursor) {
    CatalogueEntry e;
    const auto& f = fields();
    visitFields(e, [&](int i, auto& member) {
        using T = std::decay_t<decltype(member)>;
        // The member's type picks the cursor reader: text for QString, money for Money, and int16
        // for every other member, which are the qint16 ones. Each reader takes the column name at
        // the same position in fields().
        if constexpr (std::is_same_v<T, QString>)
            member = cursor.text(f[size_t(i)].name);
        else if constexpr (std::is_same_v<T, Money>)
            member = cursor.money(f[size_t(i)].name);
        else
            member = cursor.int16(f[size_t(i)].name);
    });
    return e;
}

std::optional<CatalogueEntry> findEntry(db::Database& d, qint16 code, db::Error& error) {
    db::Cursor c(d, kTable, kCodeIndex);
    // A cursor that does not open hands its error back, and nothing is returned.
    if (!c.isOpen()) {
        error = c.error();
        return std::nullopt;
    }
    if (!c.find({code})) {
        // A code that is not there is no failure; a read that failed is.
        if (c.error()) error = c.error();
        return std::nullopt;
    }
    return readEntry(c);
}

} // namespace catalogue
