#pragma once
// The rules of the declarations panel (WDECLARACIONMENSUAL), without widgets: what the
// list shows with its three counters, and what each action does before and after the
// panels it opens. The panel passes the current row (nullptr when the list is empty:
// the row actions then do nothing) and the calls of the panels and reports it opens;
// each action answers how the list goes on.
//
//     After a = declaration_list::workWith(current, [](qint16& form, QString& agent, qint16& y,
//                                                      qint16& m, qint16& s) {
//         WOPERACIONES::QZObjDsp(form, agent, y, m, s);
//         return true; // worked with (false: it only told a failure)
//     });
//
// A call left empty (a panel not built yet) answers "Opcion no disponible".

#include "core/money.h"
#include "data/database.h"
#include "declarations/declaration_key.h"

#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <functional>
#include <optional>
#include <vector>

namespace declaration_list {

// One row of the list (the grid's work table), in the grid's column order.
struct DeclarationRow {
    qint32 line = 0;                 // "QZ SF LINE": running number from 0 in load order
    QString agent;                   // 0 "Agente" (hidden)
    qint16 year = 0;                 // 1 "Año DDJJ" (hidden)
    qint16 month = 0;                // 2 "Mes DDJJ" (hidden)
    qint16 sequence = 0;             // 3 "Secuencia DDJJ" (hidden)
    qint16 presented = 0;            // 4 "P": ticked for 1, clear for any other value
    QString period;                  // 5 "Periodo": built from the key
    Money collected;                 // 6 "Total Percibido"
    Money paidInAdvance;             // 7 "Pagos Anticipados"
    Money paid;                      // 8 "Monto Pagado" (hidden)
    Money toDeposit;                 // 9 "Monto a Pagar"
    qint32 deeds = 0;                // 10 "Cant Escrituras"
    qint16 annulledDeeds = 0;        // 11 "Cant Esc Desistidas"
    qint16 certificates = 0;         // 12 "Cons Emitidas"
    qint16 annulledCertificates = 0; // 13 "Cons Anuladas" (hidden)
    qint16 paidVouchers = 0;         // 14 "Cant Pagos Adelantados"
    qint32 firstDeed = 0;            // 15 "Esc Nro Primer"
    qint32 lastDeed = 0;             // 16 "Esc Nro Ultimo"
    qint32 firstCertificate = 0;     // 17 "Nro Cons Primer"
    qint32 lastCertificate = 0;      // 18 "Nro Cons Ultimo"

    declarations::DeclarationKey key() const { return {agent, year, month, sequence}; }
};

// The grid columns with a rule of their own.
inline constexpr int kPresentedColumn = 4; // a click toggles the mark
inline constexpr int kPeriodColumn = 5;
// F1 on the grid in the "P" or "Periodo" column opens this help topic.
inline const QString kHelpTopic = QStringLiteral("HLP_WDeclaracionMensual.htm");
bool helpColumn(int column);

// Presented: a mark of exactly 1.
inline bool isPresented(qint16 mark) {
    return mark == 1;
}

// What the list lists: the declarations of the panel's agent (none while no agent is
// chosen), with the filter switch on only those of `year` (none for year 0).
struct Filter {
    QString agent;
    bool byYear = false; // "Filtro por Año"
    qint16 year = 0;
};

// "Total Generadas", "Presentadas" and "Monto a Pagar" (the amounts to deposit of the
// declarations not presented), counted row by row as the list loads.
struct Counters {
    int generated = 0;
    int presented = 0;
    Money toPay;
    bool toPayOutOfRange = false; // the sum went beyond the amounts the system holds
    void count(const DeclarationRow& row);
};

struct Listing {
    std::vector<DeclarationRow> rows; // in key order: year, month, sequence
    Counters counters;
};

// The list of the filter; nothing, with `error` set when given, when DECLARA cannot be
// read.
std::optional<Listing> load(const Filter& filter, db::Error* error = nullptr);

// The query of the list (its columns carry DECLARA's field names) and its parameters for
// a filter: the panel's grid reads the same rows as load().
const QString& listSql();
QVariantList listParameters(const Filter& filter);
// The members the list computes for a row read from DECLARA: its running number and
// its period text built from the key.
void completeRow(DeclarationRow& row, qint32 line);

// How the list goes on after an action.
enum class After {
    Nothing,   // no reload
    FromTop,   // reload; the first row becomes current
    KeepPlace, // reload; the row of the same line comes back
};

// Calls of the panels and the report the actions open (all arguments by reference).
using OpenNewDeclaration = std::function<void(QString& agent)>; // WNUEVADECLA
// The deed list answers false when it did not open, or what was done in it only failed
// (told), storing nothing.
using OpenDeedList = std::function<bool(qint16&, QString&, qint16&, qint16&, qint16&)>;    // WOPERACIONES
using PrintDetail = std::function<void(declarations::DeclarationKey&)>;                    // RDETALLE_MOD
using OpenPresentation = std::function<void(QString&, qint16&, qint16&, qint16&, Money&)>; // WGENERAR
// Shows the progress text of a recomputation of the totals ("Nro:" and the last deed
// number counted, PACTUALDECLARA_MOD::Outcome::progress), which stays shown.
using ShowProgress = std::function<void(const QString&)>;

// "Nueva DDJJ" (also on an empty list): without an agent "Debe Seleccionar Agente";
// otherwise the new-declaration panel on the agent, then reload from the top.
After newDeclaration(const QString& agent, const OpenNewDeclaration& open);

// "Trabajar con DDJJ": a presented declaration is refused ("Declaración Jurada
// Presentada. No puede Modificar!"); otherwise the deed list (form 0) on the row's
// declaration, then its totals recomputed (a failure told, the progress shown), reload
// keeping the place. A deed list that only failed (told) is followed by nothing: nothing in
// it changed, and the recomputation and the reload would tell the failure again.
After workWith(const DeclarationRow* row, const OpenDeedList& open, const ShowProgress& progress = {});

// "Eliminar DDJJ": a presented declaration is refused ("Declaración Jurada Presentada.
// No puede Borrar!"); otherwise the question "Esta por Eliminar una DDJJ si no tiene
// Operaciones. Confirma?" and on Yes PELIMINADDJJ_MOD (which tells the outcome), then
// reload from the top. No: nothing.
After deleteDeclaration(const DeclarationRow* row);

// "Listado de Escrituras": the operations detail of the row's declaration, then reload
// keeping the place.
After listDeeds(const DeclarationRow* row, const PrintDetail& print);

// "Genera DDJJ" (presented declarations too): the totals recomputed (the progress
// shown); when a deed has a
// voucher issued without payment, the question "Tiene Boletas de Pago Anticipado ...
// Continúa Generando?"; on Yes (or without such a voucher) the presentation panel with
// the amount to deposit just stored. A recomputation or read that fails is told and
// opens nothing. Reload keeping the place in every case, also after No.
After generate(const DeclarationRow* row, const OpenPresentation& open, const ShowProgress& progress = {});

// A click on a cell: in the "P" column the presentation mark is toggled without a
// question (a failure told), reload keeping the place; any other column does nothing.
After cellClicked(const DeclarationRow* row, int column);

// The question of "Genera DDJJ" about vouchers without payment.
extern const QString kUnpaidVouchersQuestion;

} // namespace declaration_list
