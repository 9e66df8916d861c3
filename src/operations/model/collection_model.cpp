#include "operations/model/collection_model.h"

#include "core/messages.h"
#include "deeds/deed_key.h"

namespace operation_model {

namespace {

const QString kIncomplete = QStringLiteral("Complete los valores. No Graba");
const QString kObservationsMissing = QStringLiteral("Debe Ingresar Observaciones!");

} // namespace

CollectionModel::CollectionModel(Money lineTax) : lineTax_(lineTax) {}

bool CollectionModel::isNo() const {
    return withoutTrailingBlanks(answer) == QStringLiteral("N");
}

void CollectionModel::answerChanged() {
    // The amount check starts afresh with either answer. Going back to "Sí" clears the
    // amount, year and number; the reason and the observations stay as they are (the
    // reason goes back with the "Sí").
    amountErrorFlag_ = false;
    if (!isNo()) {
        amount = Money();
        year = 0;
        number = 0;
    }
}

void CollectionModel::reasonChanged() {
    // The amount check stays as the observations left it: only the amount's exit, the
    // observations' exit or a change of answer clear it.
    if (reason != OtherCauses) observations.clear();
    // The captions follow the reason from its first choice on.
    const bool plan = reason == PaymentPlan;
    numberCaption_ = plan ? QStringLiteral("Nro Plan Pago") : QStringLiteral("Nro Liquidación");
    amountCaption_ = plan ? QStringLiteral("Total Impuesto") : QStringLiteral("Importe Pagado");
}

void CollectionModel::amountLeft() {
    if (isNo()) amountErrorFlag_ = false;
}

void CollectionModel::observationsLeft() {
    if (!isNo() || amount >= lineTax_) return;
    if (withoutTrailingBlanks(observations).isEmpty()) {
        Msg::inform(kObservationsMissing);
        amountErrorFlag_ = true;
    } else {
        amountErrorFlag_ = false;
    }
}

bool CollectionModel::save() {
    if (amountErrorFlag_) {
        Msg::inform(QStringLiteral("Debe Ingresar un Importe mayor o igual al Total Calculado"));
        return false;
    }
    bool accepted = false;
    if (!isNo()) {
        accepted = true;
    } else if (number != 0 && year != 0) {
        // No reason chosen is taken as reason 0.
        if (reason == OtherCauses && withoutTrailingBlanks(observations).isEmpty()) {
            Msg::inform(kObservationsMissing);
            Msg::inform(kIncomplete);
        } else if (reason == OtherCauses || amount > Money()) {
            accepted = true;
        } else {
            Msg::inform(kIncomplete);
        }
    } else {
        Msg::inform(kIncomplete);
    }
    if (!accepted) return false;
    result_.accepted = 1;
    result_.PDetPercibe = isNo() ? QStringLiteral("N") : QStringLiteral("S");
    result_.PDetNoPerc = reason;
    result_.LiqOrPlanNro = isNo() ? number : 0;
    result_.LiqOrPlanAno = isNo() ? year : qint16(0);
    result_.PDetImpDeu = isNo() ? amount : Money();
    return true;
}

bool CollectionModel::notCollectedBlockVisible() const {
    return isNo();
}

bool CollectionModel::observationsVisible() const {
    // Shown with reason 4, whatever the answer.
    return reason == OtherCauses;
}

} // namespace operation_model
