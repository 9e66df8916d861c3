#pragma once
// The key of a monthly declaration (DECLARA: agent, year, month, sequence), its
// period text and number, and the refusals of the declaration rules.

#include "data/write_step.h"

#include <QString>
#include <QVariantList>
#include <QtGlobal>
#include <optional>

namespace declarations {

// The period of a declaration before its sequence is known (DecAno, DecMes).
struct DeclarationPeriod {
    qint16 year = 0;
    qint16 month = 0;
};

struct DeclarationKey {
    QString agent;       // MaeAgente
    qint16 year = 0;     // DecAno
    qint16 month = 0;    // DecMes
    qint16 sequence = 0; // DecSec: 0 the first declaration of the period, 1, 2, ... the rectifying ones

    // The four fields in IDECLARA order, as a cursor key and as the bound parameters
    // ?1..?4 of the declaration procedures' statements.
    QVariantList values() const { return {agent, year, month, sequence}; }

    // The declaration `sequence` of the agent's `period`.
    static DeclarationKey of(const QString& agent, const DeclarationPeriod& period, qint16 sequence) {
        return {agent, period.year, period.month, sequence};
    }
};

// The highest sequence a period can hold: the period text, the period number and the
// declaration file give the sequence one digit.
inline constexpr qint16 kHighestSequence = 9;

// Refusals of the declaration rules (not of the engine). Their numbers lie in the
// range whose text the error mapper shows alone.
inline constexpr int kPeriodRefused = 1101; // a sequence outside 0..9
inline constexpr int kSequenceTaken = 1102; // another user changed the period's declarations meanwhile

// The period text DecPeriodo: the year in 4 characters, "/", the month in 2 digits,
// "-", the sequence in 1 character, each through qz_stdfu_mod::Str ("2023/05-0"; year
// 999 gives " 999/05-0"; sequence 12 gives "2023/05-1").
QString periodText(qint16 year, qint16 month, qint16 sequence);
// The period number DecPeriNro: the digits of the period text read as one number
// (year x 1000 + month x 10 + sequence for sequences 0 to 9).
qint32 periodNumber(qint16 year, qint16 month, qint16 sequence);
// "2023/05": the year and month of the period text (for messages).
QString periodOfMonth(qint16 year, qint16 month);

// The sequence a declaration may be created with: nothing when it is sound, else the
// refusal (kPeriodRefused) with its message. Year and month are taken as given.
std::optional<db::WriteState> refusalOfSequence(qint16 sequence);

} // namespace declarations
