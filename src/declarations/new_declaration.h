#pragma once
// The rules of the new-declaration panel (WNUEVADECLA), without widgets. The panel
// shows the agent, takes the year and the month of the period and saves either the
// period's first declaration (sequence 0) or, when the period has one and the user
// accepts, its next rectifying declaration with a copy of the deeds of the sequence
// before it.
//
// How a panel drives it:
//   - start() once shown: the agent's number and name from MAESTRO (agentNumber(),
//     agentName());
//   - the year field, when left or read at the save: setYearText(text); the month field
//     likewise setMonthText(text), and when it is left monthLeft() after it;
//   - the save (button "Grabo" and the menu action "Grabo"; Enter never saves): save();
//   - after every event it shows year(), month(), sequence() and dueDate() again, and
//     closes when closeRequested() (Cancel and Esc close without asking anything).
// Questions and messages go through the message service (Msg); every question is
// Yes/No with No as the default.
//
// The save decides from the year and the month as they stand when it runs: the
// decision of the last month exit (first declaration with its due date, or the
// accepted rectifying declaration with its sequence and due date, or the refusal
// answered No) holds only for the year and month it was made for. Otherwise the save
// looks again, and when the period has its first declaration and the user has not
// accepted a rectifying one for it, asks "Ya existe Periodo!. Genera Rectificativa?"
// first. The creation itself checks inside its write transaction that the sequence is
// still free; when another user took it, the user is told, nothing is stored and the
// panel stays open (the next save decides again).

#include "core/qzdate.h"
#include "declarations/declaration_key.h"

#include <QString>
#include <QtGlobal>

namespace new_declaration {

// The texts of the panel.
inline const QString kPeriodExistsQuestion = QStringLiteral("Ya existe Periodo!. Genera Rectificativa?");
inline const QString kPeriodExists = QStringLiteral("Ya existe Periodo!");
inline const QString kPeriodMissing = QStringLiteral("No existe Periodo!");
inline const QString kUpdateDueDates = QStringLiteral("Actualize Tabla de Fechas Vencimiento!");

enum class SaveResult {
    Saved,   // the declaration was created; the panel closes (no message)
    Closed,  // nothing stored; the panel closes ("Ya existe Periodo!", or no due date for a new period)
    Refused, // nothing stored; the user was told why; the panel stays open
};

// The year and month of the period, as the panel's fields hold them.
using Period = declarations::DeclarationPeriod;

class NewDeclaration {
public:
    // The panel opened for `agent` (frAV8Maeagen, handed back unchanged).
    explicit NewDeclaration(QString agent);

    // The start's refresh: the agent's number and name from MAESTRO; an agent that is
    // not there leaves both as they were (empty). A register that cannot be read is told
    // and the panel closes (closeRequested()).
    void start();
    const QString& agent() const { return agent_; }
    // As shown: in upper case.
    QString agentNumber() const { return agentNumber_.toUpper(); }
    QString agentName() const { return agentName_.toUpper(); }

    // The fields' texts read as whole numbers of 4 and 2 digits (QZ_AXFUN::EditToInteger:
    // no number gives 0, beyond the field its largest value with a beep).
    void setYearText(const QString& text);
    void setMonthText(const QString& text);
    // The year and month as values, for a panel that reads its fields itself.
    Period& period() { return period_; }

    // The month exit: decides first or rectifying for the year and month as typed,
    // asking and telling as it goes. Neither the year nor the month is checked against a
    // range: a period the due-date table does not hold (a month 13) fails the due-date
    // lookup, which tells it, and the panel closes. A table that cannot be read is told and
    // decides nothing: the panel stays open, undecided.
    void monthLeft();

    // The save. Runs the decision again when the year or month changed since the last
    // month exit (or it never ran), then creates the declaration.
    SaveResult save();

    qint16 year() const { return period_.year; }
    qint16 month() const { return period_.month; }
    qint16 sequence() const { return sequence_; }
    QzDate dueDate() const { return dueDate_; }
    bool closeRequested() const { return close_; }

private:
    enum class Choice {
        None,       // nothing decided (a read that failed, "No existe Periodo!", a full period)
        First,      // the period's first declaration, with its due date
        Rectifying, // the next rectifying declaration, accepted by the user
        Declined,   // the period exists and the user answered No
    };
    struct Decision {
        Choice choice = Choice::None;
        qint16 year = 0, month = 0;
    };

    // Decides for the current year and month; false when a read failed (told).
    bool decide();
    // The rectifying question and what follows a Yes.
    void rectifying();

    QString agent_;
    QString agentNumber_, agentName_;
    Period period_;
    qint16 sequence_ = 0;
    QzDate dueDate_;
    Decision decision_;
    bool close_ = false;
};

} // namespace new_declaration
