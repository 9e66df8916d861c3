#pragma once
// The rules of the parcel line form (WCARGAPADRONMODIF), without widgets: the
// reference valuation (VIR) and the amount, the messages of the field exits, the
// checks of the save and the save itself. The panel moves values between its
// controls and ParcelLineForm::values and shows the messages it gets back.

#include "core/money.h"
#include "deeds/deed_key.h"
#include "deeds/deed_write_state.h"
#include "parcels/parcel_line.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace parcels {

// Operation codes whose parcels need an agreed price above 0.
bool needsPrice(qint16 operationCode);

// The VIR: valuation × k × share / 100 to four decimals, k 3 for a rural ("R")
// and 2 for an urban ("U") property; nothing for another type, and nothing for a VIR
// beyond the amounts the system holds (the valuation's exit and the save refuse it).
std::optional<Money> virOf(Money valuation, const QString& propertyType, Money share);

// The amount, the parcel's taxable base: the price when it is above 0 and above
// the VIR, otherwise the VIR; nothing when the code needs a price and the price is
// 0 or less.
std::optional<Money> amountOf(Money price, Money vir, qint16 operationCode);

// The message that follows a refused save.
QString notStoredMessage(); // "No Graba"

// The field exits of the line form on the line's values: each returns the message to
// show ("" for none) and keeps the computed fields current.
namespace line_exits {
QString certificate(const ParcelLine& line);
QString share(ParcelLine& line);     // also refreshes the VIR when it can be computed
QString type(ParcelLine& line);      // likewise
QString valuation(ParcelLine& line); // computes the VIR
// Computes the amount; it is kept when the code needs a price and there is none.
QString price(ParcelLine& line, qint16 operationCode);
} // namespace line_exits

// The checks of a save, in the order their refusals are told.
enum class SaveCheck { Register, ParcelNumber, Certificate, CertificateDate, Valuation, Amount, Type, Share };
inline constexpr SaveCheck kSaveChecks[] = {
    SaveCheck::Register,  SaveCheck::ParcelNumber, SaveCheck::Certificate, SaveCheck::CertificateDate,
    SaveCheck::Valuation, SaveCheck::Amount,       SaveCheck::Type,        SaveCheck::Share};

// The line as a save stores it: the VIR and the amount computed again from the values
// entered (never a VIR left from an earlier exit). Without a price the amount is the
// VIR, also for a code that needs a price when the line holds an amount (computed from
// an earlier price, or stored); such a code leaves an amount of 0 as it is, which the
// amount check refuses.
ParcelLine forSave(ParcelLine line, qint16 operationCode);

// The refusal of one check of the save for the line as entered; "" when it passes. The
// amount is the one held, as the price's exit last computed it or as it was loaded; a line
// whose amount forSave would set to 0 is refused with it too.
QString saveRefusal(SaveCheck check, const ParcelLine& line, qint16 operationCode);

class ParcelLineForm {
public:
    // A new line: every value empty, letter "A" and type "R".
    explicit ParcelLineForm(qint16 operationCode);

    // Field exits: each returns the message to show ("" for none) and keeps the
    // computed fields current.
    QString leaveCertificate() const;
    QString leaveShare();     // also refreshes the VIR when it can be computed
    QString leaveType();      // likewise
    QString leaveValuation(); // computes the VIR
    QString leavePrice();     // computes the amount (kept when the code needs a price and there is none)

    // The save's refusals in the order they are shown, none when the line may be
    // stored; then the VIR and the amount are computed again from the values, as
    // forSave does.
    QStringList checkForSave();

    // Checks and, when nothing is refused, stores the line
    // (PGRABADATOSPADRON_MOD) with the block and line numbers of the call, which
    // the store may change. `refusals` receives the refusals; with any, nothing
    // is stored and the result is refused with the text "No Graba" (the panel
    // shows each refusal, then that text, and stays open). A failed store is
    // refused with its own text; the panel shows it and stays open.
    DeedWriteState save(const DeedKey& key, qint16& blockNumber, qint16& lineNumber, QStringList& refusals);

    ParcelLine values;

private:
    qint16 code_ = 0;
};

} // namespace parcels
