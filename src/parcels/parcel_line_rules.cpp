#include "parcels/parcel_line_rules.h"

#include "parcels/parcel_store.h"

#include <algorithm>
#include <array>

namespace parcels {

namespace {

const std::array<qint16, 14> kCodesNeedingPrice = {13, 17, 19,  43,  46,  48,  90,
                                                   91, 93, 103, 104, 114, 116, 155};

const Money kWholeShare = Money::fromInt(100);

// The VIR's factor of a property type: 3 rural, 2 urban, 0 for another type.
int virFactor(const QString& propertyType) {
    const QString type = withoutTrailingBlanks(propertyType);
    if (type == QLatin1String("R")) return 3;
    if (type == QLatin1String("U")) return 2;
    return 0;
}

// The message of a valuation whose VIR goes beyond the amounts the system holds, for a
// property type that gives one; "" otherwise.
QString virOutOfRange(const ParcelLine& line) {
    if (virFactor(line.propertyType) == 0 || virOf(line.valuation, line.propertyType, line.share)) return {};
    return QStringLiteral("La Valuación Fiscal es demasiado grande. ") + Money::outOfRangeMessage();
}

// The message of a share that is no share (0 or less, or above 100 %).
QString shareRefusal(Money share) {
    if (share <= Money()) return QStringLiteral("No tiene Parte Indivisa");
    if (share > kWholeShare) return QStringLiteral("La Parte Indivisa no puede superar el 100%");
    return QString();
}

} // namespace

bool needsPrice(qint16 operationCode) {
    return std::find(kCodesNeedingPrice.begin(), kCodesNeedingPrice.end(), operationCode) !=
           kCodesNeedingPrice.end();
}

std::optional<Money> virOf(Money valuation, const QString& propertyType, Money share) {
    const int k = virFactor(propertyType);
    if (k == 0) return std::nullopt;
    const std::optional<Money> times = valuation.times(k);
    return times ? times->percent(share) : std::nullopt;
}

std::optional<Money> amountOf(Money price, Money vir, qint16 operationCode) {
    if (price > Money()) return vir < price ? price : vir;
    if (needsPrice(operationCode)) return std::nullopt;
    return vir;
}

QString notStoredMessage() {
    return QStringLiteral("No Graba");
}

namespace line_exits {

namespace {

// The VIR of the values entered, when they give one.
void refreshVir(ParcelLine& line) {
    if (line.valuation <= Money()) return;
    if (const auto vir = virOf(line.valuation, line.propertyType, line.share)) line.vir = *vir;
}

} // namespace

QString certificate(const ParcelLine& line) {
    if (line.certificate <= 0) return QStringLiteral("Si no tiene Nro.Certificado ingrese 1");
    return QString();
}

QString share(ParcelLine& line) {
    refreshVir(line);
    return shareRefusal(line.share);
}

QString type(ParcelLine& line) {
    if (virFactor(line.propertyType) == 0) return QStringLiteral("Debe ingresar R ó U");
    refreshVir(line);
    return QString();
}

QString valuation(ParcelLine& line) {
    if (virFactor(line.propertyType) == 0) return QStringLiteral("Debe ingresar Tipo Inmueble R ó U");
    if (line.valuation <= Money()) return QStringLiteral("Debe Ingresar Valuación Fiscal!");
    if (const QString refusal = virOutOfRange(line); !refusal.isEmpty()) return refusal;
    refreshVir(line);
    return QString();
}

QString price(ParcelLine& line, qint16 operationCode) {
    const auto amount = amountOf(line.price, line.vir, operationCode);
    if (!amount) return QStringLiteral("No tiene Precio de Operación");
    line.amount = *amount;
    return QString();
}

} // namespace line_exits

ParcelLine forSave(ParcelLine line, qint16 operationCode) {
    line.vir = virOf(line.valuation, line.propertyType, line.share).value_or(Money());
    if (const auto amount = amountOf(line.price, line.vir, operationCode))
        line.amount = *amount;
    else if (line.amount > Money())
        line.amount = line.vir; // an amount held from an earlier price: the VIR is stored
    return line;
}

namespace {

// A line whose amount the save would set to 0 although an amount is held: the VIR of a
// complete valuation, type and share rounds to 0 (with no price above 0). No line is
// stored without an amount. A valuation, type or share that their own checks refuse is
// left to them.
bool savesNoAmount(const ParcelLine& l, qint16 operationCode) {
    if (l.valuation <= Money() || l.share <= Money() || !virOf(l.valuation, l.propertyType, l.share))
        return false;
    return forSave(l, operationCode).amount <= Money();
}

} // namespace

QString saveRefusal(SaveCheck check, const ParcelLine& l, qint16 operationCode) {
    switch (check) {
    case SaveCheck::Register:
        if (l.registerDigit <= 0) return QStringLiteral("Debe Ingresar Nro. de Reg.!");
        break;
    case SaveCheck::ParcelNumber:
        if (l.parcelNumber <= 0) return QStringLiteral("Debe Ingresar Nro. de Padrón!");
        break;
    case SaveCheck::Certificate:
        if (l.certificate <= 0)
            return QStringLiteral(
                "Debe Ingresar Nro. de Certificado. Si no tiene Nro.Certificado ingrese 1!");
        break;
    case SaveCheck::CertificateDate:
        if (l.certificateDate.isEmpty()) return QStringLiteral("Debe Ingresar Fecha de Certificado!");
        break;
    case SaveCheck::Valuation:
        if (l.valuation <= Money()) return QStringLiteral("Debe Ingresar Valuación Fiscal!");
        return virOutOfRange(l);
    case SaveCheck::Amount:
        // The amount as the price's exit last computed it (or as it was loaded): a price
        // typed and never left has computed nothing yet.
        if (l.amount <= Money() || savesNoAmount(l, operationCode))
            return QStringLiteral("Impuesto Calculado no debe ser cero!");
        break;
    case SaveCheck::Type:
        if (virFactor(l.propertyType) == 0) return QStringLiteral("Debe ingresar Tipo Inmueble R ó U");
        break;
    case SaveCheck::Share:
        return shareRefusal(l.share);
    }
    return QString();
}

ParcelLineForm::ParcelLineForm(qint16 operationCode) : code_(operationCode) {}

QString ParcelLineForm::leaveCertificate() const {
    return line_exits::certificate(values);
}

QString ParcelLineForm::leaveShare() {
    return line_exits::share(values);
}

QString ParcelLineForm::leaveType() {
    return line_exits::type(values);
}

QString ParcelLineForm::leaveValuation() {
    return line_exits::valuation(values);
}

QString ParcelLineForm::leavePrice() {
    return line_exits::price(values, code_);
}

QStringList ParcelLineForm::checkForSave() {
    QStringList refusals;
    for (const SaveCheck check : kSaveChecks)
        if (QString refusal = saveRefusal(check, values, code_); !refusal.isEmpty()) refusals << refusal;
    if (refusals.isEmpty()) values = forSave(values, code_);
    return refusals;
}

DeedWriteState ParcelLineForm::save(const DeedKey& key, qint16& blockNumber, qint16& lineNumber,
                                    QStringList& refusals) {
    refusals = checkForSave();
    if (!refusals.isEmpty()) return {1, 0, notStoredMessage()};
    return PGRABADATOSPADRON_MOD::Execute(key, blockNumber, lineNumber, values, code_);
}

} // namespace parcels
