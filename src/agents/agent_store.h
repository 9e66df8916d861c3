#pragma once
// The agents register (MAESTRO): its record, its reads and writes. Other parts of the
// program reach the register through here and pass the agent number; none names a column
// of it.

#include "core/cuit.h"
#include "core/qzdate.h"
#include "data/cursor.h"
#include "data/database.h"
#include "data/layout_columns.h"
#include "data/row_columns.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace agent_store {

// The register and its key (the agent number).
inline const QString kTable = QStringLiteral("MAESTRO");
inline const QString kKeyIndex = QStringLiteral("IMAESTRO");

// The register's column names, for the lists and combos that show its rows and the
// statements of other parts that read it beside their own tables.
namespace field = db::agent_fields;

// An agent as the record procedure reads and writes it: every column but MaeGrupo and
// MaeDia (the due day), which the register's writes set themselves.
struct AgentRecord {
    QString maeAgente; // 1, the key: upper case, beginning "S-" or "S6"
    qint16 maeBolPago = 0;
    QString maeCalle;
    qint16 maeConsAno = 0;
    qint32 maeConsNro = 0; // 5
    Cuit maeCuit;
    QString maeDpto;
    qint16 maeEscAno = 0;
    qint32 maeEscNro = 0;
    QzDate maeFecIni; // 10
    QString maeLet;
    QString maeMail;
    QString maeNombre;
    qint16 maeNroReg = 0;
    QString maeOfic; // 15
    QString maePiso;
    qint32 maePuerta = 0;
    qint16 maeRec = 0;
    qint32 maeReg = 0;
    QString maeTel;    // 20
    QString maeTitAds; // MaeTit_ads: "T" titular, "A" adscripto
    qint16 locCod = 0;
    QString maeTAgente;
    Cuit maeTCuit;
    QString maeTipo; // 25: the other person's role, "A" or "T"
    QString maeTNom;
    qint16 maeEscBAno = 0; // MAEESCBANO
    qint32 maeEscBNro = 0; // MAEESCBNRO
    bool operator==(const AgentRecord&) const = default;
};

// The columns of a record after its key, read from and written to MAESTRO.
const RowColumns<AgentRecord>& recordColumns();

// A cursor on MAESTRO by IMAESTRO.
class AgentCursor : public db::Cursor {
public:
    explicit AgentCursor(db::Database& d);
};

// The agent `agent` (found exactly, case kept, trailing blanks ignored); nothing when it
// is not stored or, with `error` set, when the register cannot be read.
std::optional<AgentRecord> readAgent(db::Database& d, const QString& agent, db::Error& error);
// The agent's due day (MaeDia); nothing as for readAgent.
std::optional<qint16> dueDayOf(db::Database& d, const QString& agent, db::Error& error);

// Whether an agent names locality `code`; nothing, with `error` set, when the register
// cannot be read.
std::optional<bool> anyInLocality(db::Database& d, qint16 code, db::Error& error);

// Stores `record` as a new agent of group "RS" with due day `dueDay`; 3022 when the
// agent number is stored already. Runs in the caller's transaction.
db::Error insertAgent(db::Database& d, const AgentRecord& record, qint16 dueDay);
// Writes every value of `record` but its number into the stored agent (group "RS", the due
// day kept). Nothing written and false when the agent is not stored; else the error of a
// failed read or write in `error`. Runs in the caller's transaction.
bool updateAgent(db::Database& d, const AgentRecord& record, db::Error& error);
// Deletes the agent's row (none is fine); the error of a failed write. Runs in the
// caller's transaction.
db::Error deleteAgent(db::Database& d, const QString& agent);

} // namespace agent_store
