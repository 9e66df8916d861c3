#pragma once
// The rules of the agent form, apart from its widgets: what each field exit does
// with its value and which messages it shows, the title of the lower section, and
// the checks of the save. Every function returns the messages to show, in order,
// one information box each; an empty list shows nothing.

#include "agents/agent_record.h"
#include "core/qzdate.h"

#include <QString>
#include <QStringList>

namespace agent_form_rules {

inline const QString kAgentNumberReminder =
    QStringLiteral("Ingrese Nro Agente según figura en su último Acuse de Recibo de Declaración Jurada!");
inline const QString kAgentNumberWrong = QStringLiteral("Nro Agente Erróneo!");
inline const QString kAdscriptoTitle = QStringLiteral("D a t o s   d e l   A d s c r i p t o");
inline const QString kTitularTitle = QStringLiteral("D a t o s   d e l   T i t u l a r");
inline const QString kSavedMessage = QStringLiteral("Grabado");
inline const QString kInvalidDateMessage = QStringLiteral("Fecha inválida");
inline const QString kInvalidDateTitle = QStringLiteral("Datos");
inline const QString kStartDatePicture = QStringLiteral("dd/mm/yyyy");

// The fields locked in modify mode (the protocol B floors stay open).
inline const QStringList kLockedInModify = {
    QStringLiteral("edtQZVMaeagente"),  QStringLiteral("edtQZVMaebolpago"),
    QStringLiteral("edtQZVMaeconsano"), QStringLiteral("edtQZVMaeconsnro"),
    QStringLiteral("edtQZVMaeescano"),  QStringLiteral("edtQZVMaeescnro"),
};

// The agent number, when left (in both modes, locked or not): always the reminder;
// then a number whose first two characters (blanks trimmed) are neither "S-" nor
// "S6" is cleared with "Nro Agente Erróneo!".
QStringList agentNumberExit(QString& agent);

// A CUIT of the agent or of the other person, when left: a value above 0 that fails
// its check digit is told (the check's message) and set to 0; 0 or less is not
// tested.
QStringList cuitExit(Cuit& cuit);

// The title of the lower section and the other person's role (MaeTipo) from
// MaeTit_ads: "T" gives the adscripto's section ("A"), "A" the titular's ("T");
// any other value leaves both as they are. Also run at the start of modify mode.
void setOtherPersonRole(const QString& titularOrAdscripto, QString& title, QString& maeTipo);

// MaeTit_ads, when left: a value other than "T" or "A" (empty included) is cleared
// with "Ingreso Erróneo!"; then setOtherPersonRole.
QStringList titularOrAdscriptoExit(QString& titularOrAdscripto, QString& title, QString& maeTipo);

// The street, when left: empty gives "Ingrese Domicilio!" (the value stays).
QStringList streetExit(const QString& street);

// The year of the last deed number of protocol A or B, when left: 2012 or less is
// told (the value stays).
QStringList deedYearAExit(qint16 year);
QStringList deedYearBExit(qint16 year);

// The start date, when left: true with the date when the text is empty (the empty
// date) or a valid "dd/mm/yyyy" date; false when it is not a date, and the form then
// shows kInvalidDateMessage titled kInvalidDateTitle and takes the focus back.
bool readStartDate(const QString& text, QzDate& date);

// The checks of the save, in their order; the message of every failing one (none
// stops the others). `postalCode` is the form's postal code (LocPos). Texts count
// as empty when only blanks remain. The record is stored only when the list is
// empty.
QStringList saveChecks(const PGRABAMAE_MOD::AgentRecord& r, const QString& postalCode);

} // namespace agent_form_rules
