#include "operations/model/operation_view_model.h"

#include "operations/model/code_rules.h"

#include <initializer_list>

namespace operation_model {

namespace {

struct Range {
    int from, to;
};

bool in(int code, std::initializer_list<Range> ranges) {
    for (const Range& r : ranges)
        if (code >= r.from && code <= r.to) return true;
    return false;
}

} // namespace

ViewLayout viewLayout(qint16 code, qint16 type, qint16 subject) {
    ViewLayout l;
    if (code <= 0) return l; // no line: every code-dependent control stays hidden
    const bool taxed = type < 2;
    l.instrumentDate = true;
    l.subject = taxed;
    // The exemption box shows its stored values for the exempt subjects, as at entry.
    l.exemption = taxed && subject >= 2 && subject <= 4;
    l.computedTax = true;
    l.computedTaxLabel = true;
    const bool detail = code >= 82 && code <= 88;
    l.base = true;
    l.baseLabel = !detail;
    l.aliquot = !detail;
    l.computedTaxLabel = !detail;
    if (detail) l.calculationCaption = QStringLiteral("Detalle");
    l.fiscalValue = in(code, {{1, 7}, {9, 9}});
    l.years = code == 7 || code == 9;
    l.moreThan = code == 9;
    if (in(code, {{12, 12}, {17, 19}, {25, 28}, {40, 40}, {43, 43}, {46, 48}, {55, 55}}))
        l.baseCaption = QStringLiteral("Valor Mayor");
    if (in(code, {{14, 14}, {20, 24}, {41, 42}, {74, 76}, {140, 140}})) {
        l.fiscalValue = false;
        l.base = l.baseLabel = false;
        l.aliquot = false;
        l.computedTaxCaption = QStringLiteral("Importe Fijo");
    }
    if (in(code, {{20, 22}})) {
        l.grantors = true;
        l.fiscalValue = l.years = l.moreThan = false;
        l.base = l.baseLabel = l.aliquot = false;
    }
    if (!taxed) {
        l.base = l.baseLabel = l.aliquot = false;
    }
    // The calculation type and free fixed amount belong to the free operation only.
    l.freeInputs = code == kFreeOperation;
    return l;
}

OperationViewModel::OperationViewModel(const OperationLine& line, const std::optional<CatalogueEntry>& entry,
                                       QzDate deedDate) {
    v_.line = line;
    const qint16 code = line.PDetOperaNro;
    if (code <= 0) return;
    if (entry) {
        v_.OperaDescrip = entry->description;
        v_.OperaCalculo = entry->calculation;
        v_.OperaTipo = entry->type;
    }
    if (code == kFreeOperation) {
        // The free operation's description, calculation text and aliquot are the typed
        // ones: the catalogue has none for it.
        v_.OperaDescrip = line.PDetOperaDesc;
        v_.OperaCalculo = line.PDetOperaCalc;
        return;
    }
    // The catalogue's aliquot of the deed date as it stands now, beside the stored amounts.
    const Money aliquot = entry ? ratesOfDeedDate(*entry, deedDate).aliquot : Money();
    v_.line.PDetAlic = aliquot.times(100).value_or(Money());
}

void OperationViewModel::provincialTyped(const QString& text) {
    v_.line.PDetProvin = text.toUpper();
}

void OperationViewModel::freeFixedAmountTyped(Money amount) {
    v_.FreeFixedAmount = amount;
}

void OperationViewModel::freeCalcTypeChosen(qint16 type) {
    v_.FreeCalcType = type;
}

ViewLayout OperationViewModel::layout() const {
    return viewLayout(v_.line.PDetOperaNro, v_.OperaTipo, v_.line.PDetSujeto);
}

} // namespace operation_model
