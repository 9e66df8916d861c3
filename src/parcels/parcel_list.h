#pragma once
// The rules of the parcel list of one real-estate operation (WPARTIDAINMOBILIARIA)
// and of its read-only twin (WPARTIDAINMOBI2), without widgets: what is listed
// with its count and total, and what each action does to the tables.
//
// One ParcelEntry lives for one opening of the list. Lines added during the
// opening go into one block, made by the first line stored; the blocks made during
// the opening are the ones "Cancelar" removes, so the parcels of operations stored
// earlier (whatever their confirmation mark) are never touched. A block whose lines
// the opening changed or removed gets the total of its own lines stored however the
// list is left, so no block keeps a total its lines no longer sum.

#include "core/money.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"
#include "parcels/parcel_store.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace parcels {

// What the list and the view show: the operation's lines, their count and the sum
// of their amounts, over all of them.
struct ParcelList {
    std::vector<ParcelRow> rows;
    int count = 0;
    Money total;
    bool totalOutOfRange = false; // the sum went beyond the amounts the system holds
};

// The list of the deed's parcels of `operationCode`; nothing, with `error` set
// when given, when they cannot be read.
std::optional<ParcelList> loadList(const DeedKey& key, qint16 operationCode, db::Error* error = nullptr);

// The query that lists the deed's lines of one operation (the list and the view):
// every column of each line whose block carries the operation's code, with that
// code as PPadOperaNro, in block and line order. Bound with
// operationLinesParameters.
QString operationLinesSql();
QVariantList operationLinesParameters(const DeedKey& key, qint16 operationCode);

// The arguments of the line form (WCARGAPADRONMODIF) for one of the list's actions.
struct LineFormCall {
    DeedKey key;
    qint16 block = 0;     // in/out: the form hands back the block it stored the line in
    qint16 line = 0;      // in/out: 0 for a new line
    QString mode;         // "INS" or "UPD"
    Money basePercentage; // shown by the form only
    qint16 operationCode = 0;
};

class ParcelEntry {
public:
    // The list opened for the deed's operation `operationCode`, with the parcel
    // total the operation holds and the catalogue's base percentage.
    ParcelEntry(const DeedKey& key, qint16 operationCode, Money totalPassed, Money basePercentage);

    // "Agregar": a new line ("INS") in this opening's block (0 until the first
    // line of the opening is stored, which makes the block).
    LineFormCall addCall() const;
    // After the form called by addCall() returned: keeps the block it handed back
    // for the next addition (a form closed without storing leaves it as it was).
    void added(const LineFormCall& call);

    // "Modificar": the current row's line ("UPD"); nothing without a current row
    // (the action then does nothing). Its block counts as changed by this opening.
    std::optional<LineFormCall> modifyCall(const ParcelRow* current);

    // "Eliminar": removes the current row's line (no question); nothing without a
    // current row. Its block stays, changed by this opening.
    DeedWriteState removeLine(const ParcelRow* current);

    // "Grabar": stores on each block of the operation the total of its own lines
    // and its operation code, in one transaction, and `parcelTotal` receives the
    // total of all the operation's lines (0 without lines). On failure nothing is
    // stored and `parcelTotal` keeps what it held.
    DeedWriteState save(Money& parcelTotal) const;

    // "Cancelar" answered Yes: removes the blocks made during this opening with
    // their lines, and stores on the other blocks it changed the total of their own
    // lines, in one transaction; `parcelTotal` goes back as it was passed in.
    DeedWriteState cancel(Money& parcelTotal) const;

    // Escape, the close box or the main window closing: the blocks made or changed
    // during this opening get the total of their own lines stored (no block is left
    // without its total), in one transaction; nothing else is stored and
    // `parcelTotal` goes back as it was passed in.
    DeedWriteState close(Money& parcelTotal) const;

    qint16 block() const { return block_; }
    const QList<qint16>& blocksMade() const { return made_; }
    const DeedKey& key() const { return key_; }
    qint16 operationCode() const { return code_; }

private:
    void changed(qint16 block); // a block made before this opening, whose lines it changes

    DeedKey key_;
    qint16 code_ = 0;
    Money totalPassed_;
    Money base_;
    qint16 block_ = 0;
    QList<qint16> made_;
    QList<qint16> changed_;
};

} // namespace parcels
