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
    return valuation.times(k).percent(share);
}

std::optional<Money> amountOf(Money price, Money vir, qint16 operationCode) {
    if (price > Money()) return vir < price ? price : vir;
    if (needsPrice(operationCode)) return std::nullopt;
    return vir;
}

QString notStoredMessage() {
    return QStringLiteral("No Graba");
}

ParcelLineForm::ParcelLineForm(qint16 operationCode) : code_(operationCode) {}

bool ParcelLineForm::load(const DeedKey& key, qint16 blockNumber, qint16 lineNumber) {
    const auto stored = readLine(key, blockNumber, lineNumber);
    values = stored.value_or(ParcelLine());
    return stored.has_value();
}

QString ParcelLineForm::leaveCertificate() const {
    if (values.certificate <= 0) return QStringLiteral("Si no tiene Nro.Certificado ingrese 1");
    return QString();
}

QString ParcelLineForm::leaveShare() {
    refreshVir();
    return shareRefusal(values.share);
}

QString ParcelLineForm::leaveType() {
    if (virFactor(values.propertyType) == 0) return QStringLiteral("Debe ingresar R ó U");
    refreshVir();
    return QString();
}

QString ParcelLineForm::leaveValuation() {
    if (virFactor(values.propertyType) == 0) return QStringLiteral("Debe ingresar Tipo Inmueble R ó U");
    if (values.valuation <= Money()) return QStringLiteral("Debe Ingresar Valuación Fiscal!");
    refreshVir();
    return QString();
}

QString ParcelLineForm::leavePrice() {
    const auto amount = amountOf(values.price, values.vir, code_);
    if (!amount) return QStringLiteral("No tiene Precio de Operación");
    values.amount = *amount;
    return QString();
}

void ParcelLineForm::refreshVir() {
    if (values.valuation <= Money()) return;
    if (const auto vir = virOf(values.valuation, values.propertyType, values.share)) values.vir = *vir;
}

QStringList ParcelLineForm::checkForSave() {
    values.vir = virOf(values.valuation, values.propertyType, values.share).value_or(Money());
    values.amount = amountOf(values.price, values.vir, code_).value_or(Money());

    QStringList refusals;
    if (values.registerDigit <= 0) refusals << QStringLiteral("Debe Ingresar Nro. de Reg.!");
    if (values.parcelNumber <= 0) refusals << QStringLiteral("Debe Ingresar Nro. de Padrón!");
    if (values.certificate <= 0)
        refusals << QStringLiteral(
            "Debe Ingresar Nro. de Certificado. Si no tiene Nro.Certificado ingrese 1!");
    if (values.certificateDate.isEmpty()) refusals << QStringLiteral("Debe Ingresar Fecha de Certificado!");
    if (values.valuation <= Money()) refusals << QStringLiteral("Debe Ingresar Valuación Fiscal!");
    if (values.amount <= Money()) refusals << QStringLiteral("Impuesto Calculado no debe ser cero!");
    if (virFactor(values.propertyType) == 0) refusals << QStringLiteral("Debe ingresar Tipo Inmueble R ó U");
    if (const QString share = shareRefusal(values.share); !share.isEmpty()) refusals << share;
    return refusals;
}

DeedWriteState ParcelLineForm::save(const DeedKey& key, qint16& blockNumber, qint16& lineNumber,
                                    QStringList& refusals) {
    refusals = checkForSave();
    if (!refusals.isEmpty()) return {1, 0, notStoredMessage()};
    return PGRABADATOSPADRON_MOD::Execute(key, blockNumber, lineNumber, values, code_);
}

} // namespace parcels
