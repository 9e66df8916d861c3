#include "declarations/declaration_store.h"

#include "deeds/deed_store.h"

namespace declarations::store {

DeclarationCursor::DeclarationCursor(db::Database& d)
    : db::Cursor(d, QStringLiteral("DECLARA"), QStringLiteral("IDECLARA")) {}

std::optional<int> countDeeds(db::Database& d, const DeclarationKey& key, db::Error& error) {
    return deed_store::countDeeds(d, {key.agent, key.year, key.month, key.sequence}, error);
}

std::optional<qint16> highestSequence(db::Database& d, const QString& agent, qint16 year, qint16 month,
                                      db::Error& error) {
    db::Statement st(d, QStringLiteral("SELECT MAX(DecSec) FROM DECLARA "
                                       "WHERE MaeAgente = ?1 AND DecAno = ?2 AND DecMes = ?3"));
    st.bindAll({agent, year, month});
    if (!st.next()) {
        error = st.error();
        return std::nullopt;
    }
    return st.isNull(0) ? qint16(-1) : qint16(st.int64(0));
}

} // namespace declarations::store
