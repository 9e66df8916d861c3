#include "declarations/declaration_creation.h"

#include "data/app_database.h"
#include "data/database.h"
#include "data/layout.h"
#include "declarations/declaration_store.h"

#include <QStringList>

using declarations::DeclarationKey;
using declarations::store::DeclarationCursor;

namespace declarations {

db::WriteState sequenceTaken(qint16 year, qint16 month) {
    return db::WriteState::refused(
        kSequenceTaken,
        QStringLiteral("Las Declaraciones del Periodo %1 fueron modificadas por otro usuario. No Graba!")
            .arg(periodOfMonth(year, month)));
}

} // namespace declarations

namespace {

// Starts the new DECLARA row of the key with its period text, number and due date.
void addDeclaration(db::Cursor& row, const DeclarationKey& key, const QzDate& dueDate) {
    row.addNew();
    row.set(QStringLiteral("MaeAgente"), key.agent);
    row.set(QStringLiteral("DecAno"), int(key.year));
    row.set(QStringLiteral("DecMes"), int(key.month));
    row.set(QStringLiteral("DecSec"), int(key.sequence));
    row.set(QStringLiteral("DecPeriodo"), declarations::periodText(key.year, key.month, key.sequence));
    row.set(QStringLiteral("DecPeriNro"), int(declarations::periodNumber(key.year, key.month, key.sequence)));
    row.set(QStringLiteral("DecFecVenc"), dueDate);
}

// The copy of the rows of `table` that a statement selects (rows aliased `alias`): the
// column list of the table and, for each column, the value of the copy: `?5` (the new
// sequence) for the columns in `renumbered`, the source's value otherwise, an unset
// one as the empty value of its kind.
struct CopyColumns {
    QString targets, values;
};

CopyColumns copyColumns(const QString& table, const QString& alias, const QStringList& renumbered) {
    QStringList targets, values;
    for (const db::FieldDef& f : db::findTable(table)->fields) {
        const QString name = db::quoteName(f.name);
        targets << name;
        if (renumbered.contains(f.name, Qt::CaseInsensitive))
            values << QStringLiteral("?5");
        else
            values << QStringLiteral("IFNULL(%1.%2, %3)").arg(alias, name, db::emptyLiteral(f.kind));
    }
    return {targets.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))};
}

// ?1..?4: agent, year, month, previous sequence; ?5: the new sequence.
QString headerCopySql() {
    const CopyColumns c = copyColumns(QStringLiteral("PERCABE"), QStringLiteral("h"),
                                      {QStringLiteral("PCabEsSec"), QStringLiteral("DecSec")});
    return QStringLiteral("INSERT OR IGNORE INTO PERCABE (%1) SELECT %2 FROM PERCABE h "
                          "WHERE h.MaeAgente = ?1 AND h.DecAno = ?2 AND h.DecMes = ?3 AND h.DecSec = ?4 "
                          "ORDER BY h.PCabEsPro, h.PCabEsNro, h.PCabEsAno, h.PCabEsBis, h.PCABESSEC")
        .arg(c.targets, c.values);
}

QString lineCopySql() {
    const CopyColumns c =
        copyColumns(QStringLiteral("PERDETA"), QStringLiteral("l"), {QStringLiteral("PCabEsSec")});
    return QStringLiteral("INSERT OR IGNORE INTO PERDETA (%1) SELECT %2 FROM PERDETA l JOIN PERCABE h "
                          "ON l.MaeAgente = h.MaeAgente AND l.PCabEsPro = h.PCabEsPro "
                          "AND l.PCabEsNro = h.PCabEsNro AND l.PCabEsAno = h.PCabEsAno "
                          "AND l.PCabEsBis = h.PCabEsBis AND l.PCABESSEC = h.PCABESSEC "
                          "WHERE h.MaeAgente = ?1 AND h.DecAno = ?2 AND h.DecMes = ?3 AND h.DecSec = ?4 "
                          "AND h.PCABESSEC = ?4 "
                          "ORDER BY h.PCabEsPro, h.PCabEsNro, h.PCabEsAno, h.PCabEsBis, l.rowid")
        .arg(c.targets, c.values);
}

} // namespace

namespace PVALIDAPERIODO_MOD {

bool Execute(const QString& agent, const qint16& year, const qint16& month, const qint16& sequence,
             qint16& exists, db::Error* error) {
    exists = 0;
    DeclarationCursor row(db::appDb());
    const bool found = row.isOpen() && row.find(DeclarationKey{agent, year, month, sequence}.values());
    if (row.error()) {
        if (error) *error = row.error();
        return false;
    }
    exists = found ? 1 : 0;
    return true;
}

} // namespace PVALIDAPERIODO_MOD

namespace PBUSCAPERIODO_MOD {

bool Execute(const QString& agent, const qint16& year, const qint16& month, qint16& sequence, qint16& found,
             db::Error* error) {
    found = 0;
    db::Error e;
    const auto highest = declarations::store::highestSequence(db::appDb(), agent, year, month, e);
    if (!highest) {
        if (error) *error = e;
        return false;
    }
    if (*highest >= 0) {
        sequence = *highest;
        found = 1;
    }
    sequence = qint16(sequence + 1);
    return true;
}

} // namespace PBUSCAPERIODO_MOD

namespace PGRABANUEVADDJJ_MOD {

db::WriteState Execute(const QString& agent, const qint16& year, const qint16& month, const qint16& sequence,
                       const QzDate& dueDate) {
    if (const auto refusal = declarations::refusalOfPeriod(month, sequence)) return *refusal;
    const DeclarationKey key{agent, year, month, sequence};
    return db::runWriteStep([&](db::Database& d) {
        DeclarationCursor row(d);
        if (!row.isOpen()) return db::WriteState::from(row.error());
        if (row.find(key.values())) return declarations::sequenceTaken(year, month);
        if (row.error()) return db::WriteState::from(row.error());
        addDeclaration(row, key, dueDate);
        row.update();
        return db::WriteState::from(row.error());
    });
}

} // namespace PGRABANUEVADDJJ_MOD

namespace PGENERARECTIF_MOD {

db::WriteState Execute(const QString& agent, const qint16& year, const qint16& month, const qint16& sequence,
                       const QzDate& dueDate) {
    if (const auto refusal = declarations::refusalOfPeriod(month, sequence)) return *refusal;
    if (sequence < 1)
        return db::WriteState::refused(
            declarations::kPeriodRefused,
            QStringLiteral("Una Rectificativa lleva secuencia de 1 a %1. No Graba!")
                .arg(declarations::kHighestSequence));
    const DeclarationKey key{agent, year, month, sequence};
    const qint16 previous = qint16(sequence - 1);
    return db::runWriteStep([&](db::Database& d) {
        db::Error error;
        const auto highest = declarations::store::highestSequence(d, agent, year, month, error);
        if (!highest) return db::WriteState::from(error);
        if (*highest != previous) return declarations::sequenceTaken(year, month);

        DeclarationCursor row(d);
        if (!row.isOpen()) return db::WriteState::from(row.error());
        addDeclaration(row, key, dueDate);
        row.set(QStringLiteral("DecPresentada"), 0);
        for (const char* count :
             {"DecCantEsc", "DecCantEscAnu", "DecConsEmitidas", "DecConsAnuladas", "DecCantPagosAdelan",
              "DecEscNroP", "DecEscNroU", "DecNroConsP", "DecNroConsU"})
            row.set(QString::fromLatin1(count), 0);
        for (const char* amount :
             {"DecTotalPercibido", "DecPagosAdelan", "DecMontoPagado", "DecMontoDepositar"})
            row.set(QString::fromLatin1(amount), Money());
        if (!row.update()) return db::WriteState::from(row.error());

        const QVariantList copyParameters{agent, year, month, previous, sequence};
        if (!d.exec(headerCopySql(), copyParameters) || !d.exec(lineCopySql(), copyParameters))
            return db::WriteState::from(d.lastError());
        return db::WriteState::done();
    });
}

} // namespace PGENERARECTIF_MOD
