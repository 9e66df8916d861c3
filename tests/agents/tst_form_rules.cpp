// The rules of the agent form and the taxpayer form: field exits and save checks.

#include "agents/agent_form_rules.h"
#include "agents/cuit.h"
#include "agents/taxpayer_form_rules.h"
#include "support/agents_fixtures.h"

#include <QtTest>

using namespace agent_form_rules;
using PGRABAMAE_MOD::AgentRecord;
using PGRABAPADRON_MOD::TaxpayerRecord;

// Registering both record types as metatypes lets them be QTest data columns, filled with
// addColumn and read back with QFETCH; without these lines the data-driven save-check tests do not
// compile.
Q_DECLARE_METATYPE(AgentRecord)
Q_DECLARE_METATYPE(TaxpayerRecord)

namespace {

// Each deed-year message is expected both from its field exit and as an entry of the save checks,
// so one constant keeps the two comparisons in step; 2012 is refused and 2013 accepted.
const QString kYearA = QStringLiteral("Ingrese Año Escritura A. Debe ser mayor o igual a 2013");
const QString kYearB = QStringLiteral("Ingrese Año Escritura B. Debe ser mayor o igual a 2013");

} // namespace

class TstFormRules : public QObject {
    Q_OBJECT
private slots:
    // A typed agent that starts with "S-" or "S6" is kept exactly as typed, leading blanks
    // included; any other start is cleared to the empty string.
    void agentNumberExit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("S-") << "S-1234"
                            << "S-1234";
        QTest::newRow("S6") << "S60001"
                            << "S60001";
        QTest::newRow("leading blanks") << "  S-12"
                                        << "  S-12";
        QTest::newRow("other start") << "X-1234"
                                     << "";
        QTest::newRow("lower case") << "s-1234"
                                    << ""; // the field upper-cases while typing
        QTest::newRow("empty") << ""
                               << "";
    }
    // The exit always returns the reminder first and appends kAgentNumberWrong only when it
    // cleared the field; for example "X-1234" leaves agent "" and the messages {reminder, wrong}.
    void agentNumberExit() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QString agent = typed;
        const QStringList messages = agent_form_rules::agentNumberExit(agent);
        QCOMPARE(agent, kept);
        QStringList expected{kAgentNumberReminder};
        if (kept.isEmpty()) expected << kAgentNumberWrong;
        QCOMPARE(messages, expected);
    }

    // A CUIT that fails the check is set to 0 and its check's message returned; 0 and negative
    // values skip the check entirely, stay as typed and give no message.
    void cuitExit_data() {
        QTest::addColumn<qint64>("typed");
        QTest::addColumn<qint64>("kept");
        QTest::addColumn<QString>("message");
        QTest::newRow("sound") << 20123456786LL << 20123456786LL << QString();
        QTest::newRow("wrong check digit") << 20123456787LL << 0LL << agents::kCheckDigitWrongMessage;
        QTest::newRow("too short") << 2012345LL << 0LL << agents::kCuitDigitCountMessage;
        QTest::newRow("zero is not tested") << 0LL << 0LL << QString();
        QTest::newRow("negative is not tested") << -5LL << -5LL << QString();
    }
    // The result is compared as Cuit values, so the rows' qint64 columns go through the same
    // constructor as the typed number.
    void cuitExit() {
        QFETCH(qint64, typed);
        QFETCH(qint64, kept);
        QFETCH(QString, message);
        Cuit cuit(typed);
        const QStringList messages = agent_form_rules::cuitExit(cuit);
        QCOMPARE(cuit, Cuit(kept));
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // T and A set the lower section; any other value is cleared and leaves it as it was.
    void titularOrAdscriptoExit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("maeTipo");
        QTest::addColumn<bool>("refused");
        // The value typed and the lower section it sets are crossed: "T" shows kAdscriptoTitle
        // with maeTipo "A", and "A" shows kTitularTitle with maeTipo "T"; a trailing blank after T
        // is still accepted and kept.
        QTest::newRow("T") << "T"
                           << "T" << kAdscriptoTitle << "A" << false;
        QTest::newRow("A") << "A"
                           << "A" << kTitularTitle << "T" << false;
        QTest::newRow("T with a blank") << "T "
                                        << "T " << kAdscriptoTitle << "A" << false;
        // Refused values, including "TA" and the empty string, are cleared, give "Ingreso
        // Erróneo!" and leave title and maeTipo at the sentinels the test method seeds.
        QTest::newRow("X") << "X"
                           << ""
                           << "ANTES"
                           << "Z" << true;
        QTest::newRow("TA") << "TA"
                            << ""
                            << "ANTES"
                            << "Z" << true;
        QTest::newRow("empty") << ""
                               << ""
                               << "ANTES"
                               << "Z" << true;
    }
    void titularOrAdscriptoExit() {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(QString, title);
        QFETCH(QString, maeTipo);
        QFETCH(bool, refused);
        QString value = typed;
        // "ANTES" and "Z" are sentinels: if a refused value leaves them unchanged, the exit did
        // not write the lower section.
        QString shownTitle = "ANTES";
        QString tipo = "Z";
        const QStringList messages = agent_form_rules::titularOrAdscriptoExit(value, shownTitle, tipo);
        QCOMPARE(value, kept);
        QCOMPARE(shownTitle, title);
        QCOMPARE(tipo, maeTipo);
        QCOMPARE(messages, refused ? QStringList{"Ingreso Erróneo!"} : QStringList());
    }

    // These exits never change what they are given, they only return a message: a street of blanks
    // counts as empty, and a deed year below 2013, 0 included, is refused.
    void exitsThatOnlyTell() {
        QCOMPARE(streetExit("  "), QStringList{"Ingrese Domicilio!"});
        QCOMPARE(streetExit("MITRE"), QStringList());
        QCOMPARE(deedYearAExit(2012), QStringList{kYearA});
        QCOMPARE(deedYearAExit(2013), QStringList());
        QCOMPARE(deedYearBExit(0), QStringList{kYearB});
        QCOMPARE(deedYearBExit(2024), QStringList());
    }

    // The text is read day first, so "02/03/2015" is 2 March; empty text is valid and yields the
    // null QzDate, while day 32, month 13 or words return false.
    void readStartDate_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QzDate>("date");
        QTest::newRow("date") << "02/03/2015" << true << QzDate::fromYmd(2015, 3, 2);
        QTest::newRow("empty") << "" << true << QzDate();
        QTest::newRow("day 32") << "32/01/2015" << false << QzDate::fromYmd(1999, 1, 1);
        QTest::newRow("month 13") << "01/13/2015" << false << QzDate::fromYmd(1999, 1, 1);
        QTest::newRow("no date") << "ayer" << false << QzDate::fromYmd(1999, 1, 1);
    }
    void readStartDate() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QzDate, date);
        QzDate read = QzDate::fromYmd(1999, 1, 1); // kept when the text is no date
        QCOMPARE(agent_form_rules::readStartDate(text, read), valid);
        QCOMPARE(read, date);
    }

    // saveChecks does not stop at the first failure: it returns every failed check's message in a
    // fixed order, so an order change breaks the untouched-form row.
    void agentSaveChecks_data() {
        QTest::addColumn<AgentRecord>("record");
        QTest::addColumn<QString>("postalCode");
        QTest::addColumn<QStringList>("messages");
        const AgentRecord full = agents_fixtures::completeAgent();
        QTest::newRow("complete") << full << "4700" << QStringList();
        // The untouched new form: checks 1 to 13 and 17 to 20, in order.
        QTest::newRow("untouched") << AgentRecord() << ""
                                   << QStringList{kAgentNumberWrong,
                                                  "CUIT Incorrecto",
                                                  "Ingrese Titular ó Adscripto",
                                                  "Ingrese Nombre",
                                                  "Ingrese Nro Registro",
                                                  "Ingrese Letra",
                                                  "Nro de Registro Incorrecto",
                                                  "Nro de Registro Incorrecto",
                                                  "Ingrese Fecha de Inicio",
                                                  "Ingrese Calle",
                                                  "Ingrese Localidad",
                                                  "Ingrese Localidad",
                                                  "Ingrese Nro Teléfono",
                                                  "Ingrese Nro Escritura A",
                                                  kYearA,
                                                  "Ingrese Nro Escritura B",
                                                  kYearB};
        // An adscripto (maeTitAds "A") must name its titular: a blank name, an empty Cuit and an
        // empty agent each add one message, in that order.
        AgentRecord adscripto = full;
        adscripto.maeTitAds = "A";
        adscripto.maeTNom = "  ";
        adscripto.maeTCuit = Cuit();
        adscripto.maeTAgente = "";
        QTest::newRow("adscripto without titular")
            << adscripto << "4700"
            << QStringList{"Ingrese Nombre del Titular", "Ingrese CUIT del Titular",
                           "Ingrese Nro Agente del Titular"};
        // The same incomplete titular fields with maeTitAds "T" give no messages, so they are
        // checked only for an adscripto.
        AgentRecord titular = adscripto;
        titular.maeTitAds = "T";
        QTest::newRow("titular needs no titular") << titular << "4700" << QStringList();
        // Changing only maeRec to 6 on a complete record yields exactly one "Nro de Registro
        // Incorrecto".
        AgentRecord rec = full;
        rec.maeRec = 6;
        QTest::newRow("middle part 6") << rec << "4700" << QStringList{"Nro de Registro Incorrecto"};
        // Deed A number 0 passes with year 2013 but, with year 2012, gives both the number and the
        // year message, so the number check depends on the year.
        AgentRecord floorA = full;
        floorA.maeEscNro = 0;
        floorA.maeEscAno = 2013;
        QTest::newRow("deed A 0 of 2013") << floorA << "4700" << QStringList();
        floorA.maeEscAno = 2012;
        QTest::newRow("deed A 0 of 2012")
            << floorA << "4700" << QStringList{"Ingrese Nro Escritura A", kYearA};
        // Deed B keeps the fixture's number and only its year falls below 2013, so the year
        // message comes alone.
        AgentRecord floorB = full;
        floorB.maeEscBAno = 2012;
        QTest::newRow("deed B 15 of 2012") << floorB << "4700" << QStringList{kYearB};
        // A postal code is given but locality code 0 still yields "Ingrese Localidad", so the code
        // alone does not satisfy the check.
        AgentRecord noLocality = full;
        noLocality.locCod = 0;
        QTest::newRow("postal code without locality")
            << noLocality << "4700" << QStringList{"Ingrese Localidad"};
    }
    void agentSaveChecks() {
        QFETCH(AgentRecord, record);
        QFETCH(QString, postalCode);
        QFETCH(QStringList, messages);
        QCOMPARE(saveChecks(record, postalCode), messages);
    }

    // Modes 1 to 3 each have a title; any other mode gives the empty string.
    void taxpayerTitle() {
        QCOMPARE(taxpayer_form_rules::title(1), QStringLiteral("NUEVOS DATOS"));
        QCOMPARE(taxpayer_form_rules::title(2), QStringLiteral("MODIFICA DATOS"));
        QCOMPARE(taxpayer_form_rules::title(3), QStringLiteral("ELIMINA DATOS"));
        QCOMPARE(taxpayer_form_rules::title(4), QString());
    }

    // With type CUIT, CUIL or none, a number failing the check is cleared to 0; a CDI number is
    // kept unchecked, and 0 stays 0.
    void identificationExit_data() {
        QTest::addColumn<qint16>("type");
        QTest::addColumn<qint64>("typed");
        QTest::addColumn<qint64>("kept");
        QTest::newRow("CUIT, wrong") << qint16(agents::ByCuit) << 20123456787LL << 0LL;
        QTest::newRow("CUIL, wrong") << qint16(agents::ByCuil) << 20123456787LL << 0LL;
        QTest::newRow("no type, wrong") << qint16(agents::NoIdentification) << 20123456787LL << 0LL;
        QTest::newRow("CUIT, sound") << qint16(agents::ByCuit) << 20123456786LL << 20123456786LL;
        QTest::newRow("CDI, any") << qint16(agents::ByCdi) << 123LL << 123LL;
        QTest::newRow("zero") << qint16(agents::ByCuit) << 0LL << 0LL;
    }
    // Only the count of messages is checked: one when the number was cleared, none when it was
    // kept.
    void identificationExit() {
        QFETCH(qint16, type);
        QFETCH(qint64, typed);
        QFETCH(qint64, kept);
        Cuit number(typed);
        const QStringList messages = taxpayer_form_rules::identificationExit(type, number);
        QCOMPARE(number, Cuit(kept));
        QCOMPARE(messages.size(), typed == kept ? 0 : 1);
    }

    // A name of spaces counts as missing; with no type and no number the three messages come in
    // this order.
    void taxpayerSaveChecks_data() {
        QTest::addColumn<TaxpayerRecord>("record");
        QTest::addColumn<QStringList>("messages");
        TaxpayerRecord blank;
        blank.name = "   ";
        QTest::newRow("nothing typed")
            << blank
            << QStringList{"Ingrese Nombre de Contribuyente!", "Ingrese Tipo de Identificación!",
                           "Ingrese Nro de Identificación!"};
        const TaxpayerRecord sound = agents_fixtures::taxpayer(1);
        QTest::newRow("sound") << sound << QStringList();
        // The agent is optional: clearing it still passes the save checks.
        TaxpayerRecord noAgent = sound;
        noAgent.agent.clear();
        QTest::newRow("no agent") << noAgent << QStringList();
        // The type changed to CUIT after a CDI number was left: not tested again.
        TaxpayerRecord changedType = sound;
        changedType.cuit = Cuit(12345);
        QTest::newRow("CUIT of a CDI") << changedType << QStringList();
    }
    void taxpayerSaveChecks() {
        QFETCH(TaxpayerRecord, record);
        QFETCH(QStringList, messages);
        QCOMPARE(taxpayer_form_rules::saveChecks(record), messages);
    }
};

// QTEST_GUILESS_MAIN makes a main that runs every private slot without a GUI application; the moc
// include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TstFormRules)
#include "tst_form_rules.moc"
