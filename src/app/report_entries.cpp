#include "report_entries.h"

#include "data/write_step.h"
#include "declarations/panels/declarations_calls.h"
#include "deeds/panels/deed_list_calls.h"
#include "reports/advance_payment_voucher.h"
#include "reports/certificate_printed.h"
#include "reports/collection_certificate.h"
#include "reports/operations_detail.h"
#include "reports/sworn_declaration.h"
#include "ui/report/report_devices.h"
#include "ui/runtime/window_host.h"

namespace ReportEntries {

void install() {
    // Printed documents go to the preview window, the printer or a PDF file.
    Report::installProgramOutputs();
    deed_list::printCertificate.install(
        [](QString& agent, qint32& number, qint16& year, qint16& sequence, Report::Outcome& outcome) {
            outcome = RCONSTANCIA_MOD::Execute(agent, number, year, sequence, windowHost());
        });
    deed_list::markCertificatePrinted.install(
        [](DeedKey& deed) { db::reportWriteFailure(PACTUALCONSTANCIA_MOD::Execute(deed)); });
    // The declarations' panels: the operations detail and the sworn declaration of a
    // declaration, the advance-payment voucher of a deed. Each asks for the device itself.
    declaration_calls::operationsDetail.install(
        [](declarations::DeclarationKey& key, Report::Outcome& outcome) {
            outcome = RDETALLE_MOD::Execute(key, windowHost());
        });
    declaration_calls::swornDeclaration.install(
        [](declarations::DeclarationKey& key) { RDDJJ_MOD::Execute(key, windowHost()); });
    declaration_calls::advancePaymentVoucher.install(
        [](DeedKey& deed) { RPAGOADELANTADO_MOD::Execute(deed, windowHost()); });
}

} // namespace ReportEntries
