/*
 * Reads and writes localities and answers postal-code lookups. Reads go either through
 * LocalityCursor with the column map, or through SQL built on kSelect, which turns null province,
 * name and postal code into 0 and empty text. The PPOSTALTRAE_MOD lookup reads every locality in
 * code order and picks an exact postal code, else the last one matching the filter.
 * localityForPostalCode uses that lookup and then rereads the chosen locality by code.
 * PLOCALTRAE_MOD gives the next code after the highest stored.
 */
#include "reference/localities.h"

#include "core/texts.h"
#include "data/app_database.h"
#include "data/database.h"
#include "data/like_pattern.h"

#include <QRegularExpression>

#include <limits>
#include <optional>

namespace reference {

namespace {

Locality readLocality(const db::Statement& st) {
    // The column order follows kSelect: code, province, name, postal code.
    return Locality{qint16(st.int64(0)), qint16(st.int64(1)), st.text(2), st.text(3)};
}

const QString kSelect =
    QStringLiteral("SELECT %1, IFNULL(%2, 0), IFNULL(%3, ''), IFNULL(%4, '') FROM %5")
        .arg(localities::field::kCode, localities::field::kProvince, localities::field::kName,
             localities::field::kPostalCode, localities::kTable);

// Every locality in code order; false, with `error` set, when the table cannot be read.
bool readAll(QList<Locality>& out, db::Error& error) {
    out.clear();
    db::Statement st(db::appDb(), kSelect + QStringLiteral(" ORDER BY ") + localities::field::kCode);
    while (st.next())
        out << readLocality(st);
    // The error is kept only on failure; out then holds the rows read before it.
    if (!st.ok()) error = st.error();
    return st.ok();
}

} // namespace

const RowColumns<Locality>& localityColumns() {
    using R = Locality;
    // Each column ties a Locality member to its field name, and localityAt reads cursor rows
    // through this same map.
    static const RowColumns<R> columns{
        column(&R::code, localities::field::kCode, "", 0),
        column(&R::province, localities::field::kProvince, "", 0),
        column(&R::name, localities::field::kName, "", 0),
        column(&R::postalCode, localities::field::kPostalCode, "", 0),
    };
    return columns;
}

LocalityCursor::LocalityCursor(db::Database& d) : db::Cursor(d, localities::kTable, localities::kCodeIndex) {}

Locality localityAt(const db::Cursor& row) {
    Locality l;
    localityColumns().readFrom(row, l);
    return l;
}

void setLocality(db::Cursor& row, const Locality& locality, bool withCode) {
    // With withCode false the code field is left unset.
    if (withCode) row.set(localities::field::kCode, int(locality.code));
    row.set(localities::field::kProvince, int(locality.province));
    row.set(localities::field::kName, locality.name);
    row.set(localities::field::kPostalCode, locality.postalCode);
}

std::optional<Locality> localityByCode(db::Database& d, qint16 code, db::Error& error) {
    db::Statement st(d, kSelect + QStringLiteral(" WHERE %1 = ?1").arg(localities::field::kCode));
    st.bind(1, code);
    // Both a missing row and a read failure return nothing; error is taken from the statement in
    // either case.
    if (!st.next()) {
        error = st.error();
        return std::nullopt;
    }
    return readLocality(st);
}

bool postalCodeInUse(const QString& postalCode, db::Error& error) {
    QList<Locality> all;
    if (!readAll(all, error)) return false;
    // Both sides are trimmed, so blanks around a postal code do not matter. A read failure also
    // answers false, with error set, so callers must check error to tell it from "not in use".
    const QString wanted = postalCode.trimmed();
    for (const Locality& l : all)
        if (l.postalCode.trimmed() == wanted) return true;
    return false;
}

const QList<Province>& provinces() {
    static const QList<Province> list = [] {
        // Code 1 is the home province of the tax agency (its forms print "PROVINCIA DE
        // ZAVEL"); the others follow in alphabetical order.
        const char* const names[] = {"ZAVEL",           "BUENOS AIRES",
                                     "CATAMARCA",       "CHACO",
                                     "CHUBUT",          "CÓRDOBA",
                                     "CORRIENTES",      "ENTRE RÍOS",
                                     "FORMOSA",         "JUJUY",
                                     "LA PAMPA",        "LA RIOJA",
                                     "MENDOZA",         "MISIONES",
                                     "NEUQUÉN",         "RÍO NEGRO",
                                     "SALTA",           "SAN JUAN",
                                     "SAN LUIS",        "SANTA CRUZ",
                                     "SANTA FE",        "SANTIAGO DEL ESTERO",
                                     "TIERRA DEL FUEGO"};
        QList<Province> l;
        // The pre-increment makes the first name code 1 and the last code 23.
        qint16 code = 0;
        for (const char* n : names)
            l << Province{++code, QString::fromUtf8(n)};
        return l;
    }();
    return list;
}

QString provinceName(qint16 code) {
    for (const Province& p : provinces())
        if (p.code == code) return p.name;
    // An unknown code gives an empty name.
    return {};
}

bool containsFilter(const QString& text, const QString& filter) {
    // The list pattern ("*" any run, "?" one character) matched with the letters' case.
    // A list tests every row against one filter: its expression is made once, and a
    // pattern of runs only (the empty filter) matches every text without one.
    struct Made {
        QString filter;
        bool everything = false;
        QRegularExpression re;
    };
    // The cache holds one compiled filter per thread; a different filter replaces it.
    thread_local std::optional<Made> made;
    if (!made || made->filter != filter) {
        const QString pattern = qz_stdfu_mod::LikePattern(filter);
        QString rx;
        bool everything = true;
        for (const QChar c : pattern) {
            // Each "*" becomes ".*" without clearing everything, so a pattern made only of "*"
            // matches any text without running an expression.
            if (c == u'*') {
                rx += QStringLiteral(".*");
                continue;
            }
            everything = false;
            if (c == u'?')
                rx += u'.';
            else
                rx += QRegularExpression::escape(QString(c));
        }
        made = Made{filter, everything,
                    everything ? QRegularExpression()
                               : QRegularExpression(QRegularExpression::anchoredPattern(rx),
                                                    QRegularExpression::DotMatchesEverythingOption)};
    }
    // Trailing blanks are cut from the text first, so a padded field still matches a pattern that
    // ends in a letter.
    return made->everything || made->re.match(withoutTrailingBlanks(text)).hasMatch();
}

bool localityForPostalCode(const QString& typed, const QString& postalBefore, Locality& locality,
                           db::Error& error) {
    // For an empty or unchanged postal code nothing is looked up, and the locality is kept with
    // true.
    if (typed.trimmed().isEmpty() || typed.trimmed() == postalBefore.trimmed()) return true;
    qint16 found = 0;
    Locality l = locality;
    PPOSTALTRAE_MOD::Execute(typed, l.code, l.name, l.province, found, error);
    // When nothing is found or the table cannot be read, the locality stays untouched and the
    // answer is false.
    if (found != 1) return false;
    const auto stored = localityByCode(db::appDb(), l.code, error);
    // After a hit, the stored row read by code replaces the looked-up fields; when no row comes
    // back and no error is set, the looked-up fields stand.
    if (error) return false;
    if (stored) l = *stored;
    locality = l;
    return true;
}

} // namespace reference

namespace PPOSTALTRAE_MOD {

namespace {

// The locality of `postalCode` among `all`.
void match(const QList<reference::Locality>& all, const QString& postalCode, qint16& code, QString& name,
           qint16& province, qint16& found) {
    const QString wanted = postalCode.trimmed();
    const QString filter = QStringLiteral("%") + postalCode;
    const reference::Locality* exact = nullptr;
    const reference::Locality* contains = nullptr; // the last match in code order
    for (const reference::Locality& l : all) {
        if (l.postalCode.trimmed() == wanted)
            exact = &l;
        else if (reference::containsFilter(l.postalCode, filter))
            contains = &l;
    }
    // A locality whose postal code is the one asked for wins over every contains-match.
    const reference::Locality* hit = exact ? exact : contains;
    if (!hit) return;
    code = hit->code;
    name = hit->name;
    province = hit->province;
    found = 1;
}

} // namespace

void Execute(const QString& postalCode, qint16& code, QString& name, qint16& province, qint16& found,
             db::Error& error) {
    // found is reset first, so both a read failure and no match leave it at 0 with the other
    // outputs as they were.
    found = 0;
    QList<reference::Locality> all;
    if (reference::readAll(all, error)) match(all, postalCode, code, name, province, found);
}

} // namespace PPOSTALTRAE_MOD

namespace PTRAEPOSTAL_MOD {

void Execute(const qint16& code, QString& postalCode, db::Error& error) {
    // postalCode changes only when the code's row is found.
    if (const auto l = reference::localityByCode(db::appDb(), code, error)) postalCode = l->postalCode;
}

} // namespace PTRAEPOSTAL_MOD

namespace PLOCALTRAE_MOD {

QString noCodeLeftMessage() {
    return QStringLiteral(
        "No quedan códigos de localidad libres: el último código posible (32767) ya está en "
        "uso.");
}

bool Execute(qint16& code, db::Error& error) {
    db::Statement st(db::appDb(),
                     QStringLiteral("SELECT MAX(%1) FROM %2")
                         .arg(reference::localities::field::kCode, reference::localities::kTable));
    if (!st.next()) {
        error = st.error();
        return false;
    }
    // For an empty table the maximum is null, and the code passed in is used as the base. For
    // example, a highest stored code of 120 gives 121.
    const qint64 highest = st.isNull(0) ? qint64(code) : st.int64(0);
    // At 32767 no higher code fits in qint16, so the answer is false with code unchanged and error
    // not set; noCodeLeftMessage describes this case.
    if (highest >= std::numeric_limits<qint16>::max()) return false;
    code = qint16(highest + 1);
    return true;
}

} // namespace PLOCALTRAE_MOD
