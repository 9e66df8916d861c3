/*
 * Applies the agent form's rules as plain functions over values, apart from any widget. Each exit
 * function takes its field's value, by reference when it may clear or reset it, and returns the
 * messages to show, so the form only copies values in and out and shows the list. The CUIT exit
 * defers to agents::checkCuit and the start date to the shared date parser. saveChecks runs every
 * check of a whole record and gathers the messages of all that fail.
 */
#include "agents/agent_form_rules.h"

#include "agents/cuit.h"
#include "core/dates.h"

namespace agent_form_rules {

namespace {

// The lowest deed year accepted, both on the year exits and in the save checks; deedYearMessage
// spells the same number out in its text, so a change needs both.
constexpr qint16 kFirstDeedYear = 2013;

// Only blanks count as empty: "   " is blank just as "" is.
bool blank(const QString& text) {
    return text.trimmed().isEmpty();
}

QString deedYearMessage(const QString& protocol) {
    return QStringLiteral("Ingrese Año Escritura %1. Debe ser mayor o igual a 2013").arg(protocol);
}

} // namespace

QStringList agentNumberExit(QString& agent) {
    // The reminder goes first, so it is always shown, and shown before any error.
    QStringList messages{kAgentNumberReminder};
    // Only the first two characters after trimming are compared: " S-12" passes, while "s-12" and
    // "S12" are cleared.
    const QString start = agent.trimmed().left(2);
    if (start != QLatin1String("S-") && start != QLatin1String("S6")) {
        agent.clear();
        messages << kAgentNumberWrong;
    }
    return messages;
}

QStringList cuitExit(Cuit& cuit) {
    // A CUIT of zero or below compares at or under Cuit() and is not tested, giving no message.
    if (cuit <= Cuit()) return {};
    const agents::CuitCheck check = agents::checkCuit(cuit);
    if (check.valid) return {};
    // A refused CUIT is reset to zero before its message is returned, so the form shows it
    // emptied.
    cuit = Cuit();
    return {check.message};
}

void setOtherPersonRole(const QString& titularOrAdscripto, QString& title, QString& maeTipo) {
    const QString value = titularOrAdscripto.trimmed();
    // The role set is the opposite one: a titular ("T") fills in the adscripto's section, and the
    // other way round.
    if (value == QLatin1String("T")) {
        title = kAdscriptoTitle;
        maeTipo = QStringLiteral("A");
    } else if (value == QLatin1String("A")) {
        title = kTitularTitle;
        maeTipo = QStringLiteral("T");
    }
}

QStringList titularOrAdscriptoExit(QString& titularOrAdscripto, QString& title, QString& maeTipo) {
    const QString value = titularOrAdscripto.trimmed();
    // Trimmed before the test, so " T" is accepted; the field itself keeps its blanks.
    if (value != QLatin1String("T") && value != QLatin1String("A")) {
        titularOrAdscripto.clear();
        return {QStringLiteral("Ingreso Erróneo!")};
    }
    setOtherPersonRole(value, title, maeTipo);
    return {};
}

QStringList streetExit(const QString& street) {
    if (blank(street)) return {QStringLiteral("Ingrese Domicilio!")};
    return {};
}

QStringList deedYearAExit(qint16 year) {
    if (year < kFirstDeedYear) return {deedYearMessage(QStringLiteral("A"))};
    return {};
}

QStringList deedYearBExit(qint16 year) {
    if (year < kFirstDeedYear) return {deedYearMessage(QStringLiteral("B"))};
    return {};
}

bool readStartDate(const QString& text, QzDate& date) {
    qint16 error = 0;
    const QzDate read = qz_stdfu_mod::ParseDateTime(text, kStartDatePicture, QzDate(), error);
    // On a parse error `date` keeps its previous value; only a read without error overwrites it.
    if (error != 0) return false;
    date = read;
    return true;
}

QStringList saveChecks(const PGRABAMAE_MOD::AgentRecord& r, const QString& postalCode) {
    const bool adscripto = r.maeTitAds.trimmed() == QLatin1String("A");
    const QString registrationWrong = QStringLiteral("Nro de Registro Incorrecto");
    // The whole table is evaluated before the loop, so no check stops the others and messages can
    // repeat. A registration of maeRec 7 with maeReg 0 gives "Nro de Registro Incorrecto" twice,
    // and an empty postal code with locality 0 gives "Ingrese Localidad" twice. Deed year 2012
    // with number 0 fails both its checks, while year 2013 with number 0 fails neither.
    const struct {
        bool fails;
        QString message;
    } checks[] = {
        {blank(r.maeAgente), kAgentNumberWrong},
        {r.maeCuit.isZero(), QStringLiteral("CUIT Incorrecto")},
        {blank(r.maeTitAds), QStringLiteral("Ingrese Titular ó Adscripto")},
        {blank(r.maeNombre), QStringLiteral("Ingrese Nombre")},
        {r.maeNroReg == 0, QStringLiteral("Ingrese Nro Registro")},
        {blank(r.maeLet), QStringLiteral("Ingrese Letra")},
        {r.maeRec == 0 || r.maeRec > 5, registrationWrong},
        {r.maeReg <= 0, registrationWrong},
        {r.maeFecIni.isEmpty(), QStringLiteral("Ingrese Fecha de Inicio")},
        {blank(r.maeCalle), QStringLiteral("Ingrese Calle")},
        {blank(postalCode), QStringLiteral("Ingrese Localidad")},
        {r.locCod == 0, QStringLiteral("Ingrese Localidad")},
        {blank(r.maeTel), QStringLiteral("Ingrese Nro Teléfono")},
        {adscripto && blank(r.maeTNom), QStringLiteral("Ingrese Nombre del Titular")},
        {adscripto && r.maeTCuit.isZero(), QStringLiteral("Ingrese CUIT del Titular")},
        {adscripto && blank(r.maeTAgente), QStringLiteral("Ingrese Nro Agente del Titular")},
        {r.maeEscNro == 0 && r.maeEscAno < kFirstDeedYear, QStringLiteral("Ingrese Nro Escritura A")},
        {r.maeEscAno < kFirstDeedYear, deedYearMessage(QStringLiteral("A"))},
        {r.maeEscBNro == 0 && r.maeEscBAno < kFirstDeedYear, QStringLiteral("Ingrese Nro Escritura B")},
        {r.maeEscBAno < kFirstDeedYear, deedYearMessage(QStringLiteral("B"))},
    };
    QStringList messages;
    for (const auto& check : checks)
        if (check.fails) messages << check.message;
    return messages;
}

} // namespace agent_form_rules
