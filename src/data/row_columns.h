#pragma once
// Typed rows: a panel keeps its row variables in a struct of its own, and one column table
// binds each grid column (and work-table field, and base-table field of the same name) to
// a member. The list then reads base rows into that struct, adds it to the work table and
// hands the current grid row back as the struct: no panel converts values by hand.
//
//     struct TaxpayerRow {
//         qint16 number = 0;    // PadronNro
//         QString name;         // PadronNomCont
//         Cuit cuit;            // PadronCuitCont
//         qint16 kind = 0;      // PadronTipo
//         qint16 marked = 0;    // not in the base table
//     };
//     const RowColumns<TaxpayerRow>& taxpayerColumns() {
//         static const RowColumns<TaxpayerRow> columns{
//             column(&TaxpayerRow::number, "PadronNro", "Nro", 600).length(4).picture("###0"),
//             column(&TaxpayerRow::name, "PadronNomCont", "Nombre", 4000).length(40).trimmed(),
//             column(&TaxpayerRow::cuit, "PadronCuitCont", "Cuit", 1500).length(11).picture("##########0"),
//             column(&TaxpayerRow::kind, "PadronTipo", "Tipo", 700).shownAs({{1, "CUIT"}, {2, "CUIL"}}),
//             column(&TaxpayerRow::marked, "Marca", "", 300).checkBox().editable().computed(),
//         };
//         return columns;
//     }
//
// Member types and their kinds: qint16 (Int16), qint32 (Int32), Money, Cuit (Money, as its
// column stores it: 11 digits, no decimals, shown through Cuit::kPicture unless another
// picture is given), QzDate (Date), QString (Text). Options: .length(n) (texts are cut to it; the input
// length of numbers), .decimals(d), .picture(p), .hidden() (in the work table, not shown), .editable() (the
// user may change the cell), .checkBox() (a qint16 shown as a check box, 1 ticked),
// .trimmed() (trailing blanks cut on display), .upperCase(), .leftAligned(),
// .shownAs(entries) (a key shown by its text), .display(fn), .computed() (not read from
// the base table: the panel's Load event sets it).

#include "core/cuit.h"
#include "core/texts.h"
#include "data/work_table.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace db {
class Cursor;
class Statement;
} // namespace db

namespace work {

template <class T> constexpr WorkType typeOf() {
    if constexpr (std::is_same_v<T, qint16>)
        return WorkType::Int16;
    else if constexpr (std::is_same_v<T, qint32>)
        return WorkType::Int32;
    else if constexpr (std::is_same_v<T, Money> || std::is_same_v<T, Cuit>)
        return WorkType::Money;
    else if constexpr (std::is_same_v<T, QzDate>)
        return WorkType::Date;
    else {
        static_assert(std::is_same_v<T, QString>,
                      "row members are qint16, qint32, Money, Cuit, QzDate or QString");
        return WorkType::Text;
    }
}

// A member's value as a work value.
template <class T> WorkValue valueOf(const T& v) {
    if constexpr (std::is_integral_v<T>)
        return WorkValue(qint64(v));
    else if constexpr (std::is_same_v<T, Cuit>)
        return WorkValue(v.stored());
    else
        return WorkValue(v);
}

// A value as the member type holds it (see toInt & co. for nulls and other kinds).
template <class T> T as(const WorkValue& v) {
    if constexpr (std::is_integral_v<T>)
        return T(toInt(v));
    else if constexpr (std::is_same_v<T, Money>)
        return toMoney(v);
    else if constexpr (std::is_same_v<T, Cuit>)
        return Cuit::fromStored(toMoney(v));
    else if constexpr (std::is_same_v<T, QzDate>)
        return toDate(v);
    else
        return toText(v);
}

// The value of a base-table field (by its place, db::Cursor::fieldIndex) by its kind; a
// null reads as 0, the empty text or the empty date.
WorkValue readField(const db::Cursor& cursor, int column, WorkType type);
// A query's column by its kind: money as ten-thousandths, dates as text.
WorkValue readField(const db::Statement& query, int column, WorkType type);
// A stored value by its kind, as above.
WorkValue fromStored(const QVariant& stored, WorkType type);
// Sets a base-table field from a value of its kind.
void writeField(db::Cursor& cursor, const QString& field, const WorkValue& value, WorkType type);

} // namespace work

// One column of a typed row: the grid column and the member it shows.
template <class Row> struct RowColumn {
    WorkColumn column;
    bool fromBase = true; // read from the base table's field of the column's name
    std::function<WorkValue(const Row&)> get;
    std::function<void(Row&, const WorkValue&)> set;

    RowColumn& length(int n) { return column.length = n, *this; }
    RowColumn& decimals(int d) { return column.decimals = d, *this; }
    RowColumn& picture(const QString& p) { return column.picture = p, *this; }
    RowColumn& hidden() { return column.width = 0, *this; }
    RowColumn& editable() { return column.locked = false, *this; }
    RowColumn& checkBox() { return column.check = true, *this; }
    RowColumn& leftAligned() { return column.alignment = Qt::AlignLeft, *this; }
    RowColumn& computed() { return fromBase = false, *this; }
    RowColumn& display(std::function<QString(const WorkValue&)> show) {
        return column.display = std::move(show), *this;
    }
    RowColumn& trimmed() {
        return display([](const WorkValue& v) { return withoutTrailingBlanks(work::toText(v)); });
    }
    RowColumn& upperCase() {
        return display([](const WorkValue& v) { return withoutTrailingBlanks(work::toText(v)).toUpper(); });
    }
    // A key shown by the text of its entry (an empty cell for a key of no entry).
    RowColumn& shownAs(const QList<std::pair<qint64, QString>>& entries) {
        return display([entries](const WorkValue& v) {
            for (const auto& [key, text] : entries)
                if (key == work::toInt(v)) return text;
            return QString();
        });
    }
};

// The column of member `member`, with the field name `field` (work table and base table),
// its header caption and width in twips.
template <class Row, class T>
RowColumn<Row> column(T Row::*member, const QString& field, const QString& caption, int width) {
    constexpr WorkType type = work::typeOf<T>();
    RowColumn<Row> c;
    c.column = WorkColumn(field, type, type == WorkType::Text ? 0 : 10, caption, width,
                          std::is_same_v<T, Money> ? 2 : 0);
    if constexpr (std::is_same_v<T, Cuit>) {
        c.column.length = Cuit::kDigits;
        c.column.picture = Cuit::kPicture;
    }
    c.get = [member](const Row& r) { return work::valueOf(r.*member); };
    c.set = [member](Row& r, const WorkValue& v) { r.*member = work::as<T>(v); };
    return c;
}

// The column of member `member` of the row's part `part`: a key or a store's row that the
// row carries whole (column(&BisRow::deed, &DeedKey::protocol, ...)).
template <class Row, class Part, class T>
RowColumn<Row> column(Part Row::*part, T Part::*member, const QString& field, const QString& caption,
                      int width) {
    RowColumn<Row> c;
    c.column = column(member, field, caption, width).column;
    c.get = [part, member](const Row& r) { return work::valueOf(r.*part.*member); };
    c.set = [part, member](Row& r, const WorkValue& v) { (r.*part).*member = work::as<T>(v); };
    return c;
}

// The column of member `member` of a part `inner` of the row's part `part`: the key of a
// store's row that the row carries whole (column(&DeedRow::header, &DeedHeaderRow::key,
// &DeedKey::agent, ...)).
template <class Row, class Part, class Inner, class T>
RowColumn<Row> column(Part Row::*part, Inner Part::*inner, T Inner::*member, const QString& field,
                      const QString& caption, int width) {
    RowColumn<Row> c;
    c.column = column(member, field, caption, width).column;
    c.get = [part, inner, member](const Row& r) { return work::valueOf(r.*part.*inner.*member); };
    c.set = [part, inner, member](Row& r, const WorkValue& v) {
        ((r.*part).*inner).*member = work::as<T>(v);
    };
    return c;
}

template <class Row> class RowColumns {
public:
    RowColumns() = default;
    RowColumns(std::initializer_list<RowColumn<Row>> columns) : columns_(columns) {}

    int size() const { return int(columns_.size()); }
    const RowColumn<Row>& operator[](int i) const { return columns_[size_t(i)]; }

    // The base-table fields the columns read.
    QStringList baseFields() const {
        QStringList fields;
        for (const auto& c : columns_)
            if (c.fromBase) fields << c.column.field;
        return fields;
    }
    QList<WorkColumn> workColumns() const {
        QList<WorkColumn> list;
        for (const auto& c : columns_)
            list.append(c.column);
        return list;
    }
    WorkRow toWorkRow(const Row& row) const {
        WorkRow values;
        values.reserve(columns_.size());
        for (const auto& c : columns_)
            values.push_back(c.get(row));
        return values;
    }
    // The values of a work-table row; members of missing values keep their defaults.
    Row toRow(const WorkRow& values) const {
        Row row{};
        for (size_t i = 0; i < columns_.size() && i < values.size(); ++i)
            columns_[i].set(row, values[i]);
        return row;
    }
    // The place of each column's field in the cursor's table or among the query's columns
    // (by name, without case); -1 for a computed column and a field not there. Found once
    // for the rows of a load.
    std::vector<int> placesIn(const db::Cursor& cursor) const;
    std::vector<int> placesIn(const db::Statement& query) const;
    // The current base row's fields (or query row's columns) at those places into the
    // members of the columns read from the base table.
    template <class Source> void readFrom(const Source& source, const std::vector<int>& at, Row& row) const {
        for (size_t i = 0; i < columns_.size(); ++i)
            if (columns_[i].fromBase && at[i] >= 0)
                columns_[i].set(row, work::readField(source, at[i], columns_[i].column.type));
    }
    template <class Source> void readFrom(const Source& source, Row& row) const {
        readFrom(source, placesIn(source), row);
    }
    // The members of the columns of the base table into the cursor's pending row.
    void writeTo(db::Cursor& cursor, const Row& row) const {
        for (const auto& c : columns_)
            if (c.fromBase) work::writeField(cursor, c.column.field, c.get(row), c.column.type);
    }
    void append(RowColumn<Row> column) { columns_.push_back(std::move(column)); }

private:
    std::vector<RowColumn<Row>> columns_;
};

namespace work {
// The place of a field in the cursor's table, or among the query's columns (names compared
// without case); -1 when not there.
int placeOf(const db::Cursor& cursor, const QString& field);
int placeOf(const db::Statement& query, const QString& field);
} // namespace work

template <class Row> std::vector<int> RowColumns<Row>::placesIn(const db::Cursor& cursor) const {
    std::vector<int> at;
    for (const auto& c : columns_)
        at.push_back(c.fromBase ? work::placeOf(cursor, c.column.field) : -1);
    return at;
}

template <class Row> std::vector<int> RowColumns<Row>::placesIn(const db::Statement& query) const {
    std::vector<int> at;
    for (const auto& c : columns_)
        at.push_back(c.fromBase ? work::placeOf(query, c.column.field) : -1);
    return at;
}
