#pragma once
// Builders for the tests of the agents and the taxpayer register (header only: the
// tests that include it link noval_agents).
//
//   PGRABAMAE_MOD::AgentRecord r = agents_fixtures::completeAgent("S-0001");
//   agents_fixtures::breakWritesOf(data.db(), "MAESTRO", "UPDATE");
//   agents_fixtures::refusedWhileHeld(data, [] { return PBORRAAGENTE_MOD::Execute("S-1"); });

#include "agents/agent_record.h"
#include "agents/taxpayer_record.h"
#include "core/messages.h"
#include "data/database.h"
#include "data/error_mapper.h"
#include "support/test_database.h"

#include <QtTest>
#include <functional>

namespace agents_fixtures {

// Valid CUITs by their last digit (index 0 to 9).
inline Cuit cuitEndingIn(int digit) {
    static const qint64 kCuits[] = {27123456780LL, 20000000001LL, 20111111112LL, 20222222223LL,
                                    20333333334LL, 20444444445LL, 20123456786LL, 20666666667LL,
                                    20777777778LL, 20888888889LL};
    return Cuit(kCuits[digit]);
}

// An agent record that passes every check of the agent form: a titular with a
// sound CUIT ending in 6 (due day 9).
inline PGRABAMAE_MOD::AgentRecord completeAgent(const QString& agent = QStringLiteral("S-0001")) {
    PGRABAMAE_MOD::AgentRecord r;
    r.maeAgente = agent;
    r.maeBolPago = 12;
    r.maeCalle = QStringLiteral("SAN MARTIN");
    r.maeConsAno = 2023;
    r.maeConsNro = 340;
    r.maeCuit = cuitEndingIn(6);
    r.maeDpto = QStringLiteral("B");
    r.maeEscAno = 2023;
    r.maeEscNro = 120;
    r.maeFecIni = QzDate::fromYmd(2015, 3, 2);
    r.maeLet = QStringLiteral("AB");
    r.maeMail = QStringLiteral("escribania@example.com");
    r.maeNombre = QStringLiteral("PEREZ JUAN");
    r.maeNroReg = 45;
    r.maeOfic = QStringLiteral("3");
    r.maePiso = QStringLiteral("1");
    r.maePuerta = 1234;
    r.maeRec = 2;
    r.maeReg = 123456;
    r.maeTel = QStringLiteral("3834 421000");
    r.maeTitAds = QStringLiteral("T");
    r.locCod = 7;
    r.maeTAgente = QStringLiteral("S-0002");
    r.maeTCuit = cuitEndingIn(1);
    r.maeTipo = QStringLiteral("A");
    r.maeTNom = QStringLiteral("GOMEZ ANA");
    r.maeEscBAno = 2024;
    r.maeEscBNro = 15;
    return r;
}

// A taxpayer with a sound CUIT.
inline PGRABAPADRON_MOD::TaxpayerRecord taxpayer(qint16 number,
                                                 const QString& name = QStringLiteral("LOPEZ MARIA")) {
    PGRABAPADRON_MOD::TaxpayerRecord r;
    r.number = number;
    r.agent = QStringLiteral("S-0001");
    r.cuit = cuitEndingIn(6);
    r.name = name;
    r.type = agents::ByCuit;
    return r;
}

// Makes every `what` (INSERT, UPDATE, DELETE) of `table` fail, as a full disk or a
// broken file would.
inline void breakWritesOf(db::Database& d, const QString& table, const QString& what) {
    QVERIFY(d.exec(QStringLiteral("CREATE TRIGGER broken_%1_%2 BEFORE %2 ON %1 BEGIN SELECT RAISE(ABORT, "
                                  "'broken'); END")
                       .arg(table, what)));
}

// Runs `write` while a second user holds the data for writing, with the wait cut to
// 300 ms: the write gives up with 3260 after the wait told the user, once (the
// caller's report of the refusal adds no second box). The other user then lets go
// without changes.
inline void refusedWhileHeld(support::TempDataFolder& data, const std::function<db::WriteState()>& write) {
    Msg::Scripted msgs;
    auto other = data.openSecondConnection();
    QVERIFY(other);
    db::Transaction holding(*other);
    QVERIFY(holding.ok());
    qz_stdfu_mod::setEditRetryLimitMs(300);
    const db::WriteState s = write();
    qz_stdfu_mod::setEditRetryLimitMs(30000);
    QCOMPARE(s.number, int(db::ErrRecordLocked));
    db::reportWriteFailure(s);
    QCOMPARE(msgs.texts(), QStringList{qz_stdfu_mod::recordHeldMessage()});
}

} // namespace agents_fixtures
