#include "report_entries.h"

#include "deeds/panels/deed_list_calls.h"
#include "reports/certificate_printed.h"
#include "reports/collection_certificate.h"

namespace ReportEntries {

void install() {
    deed_list::printCertificate.install(
        [](QString& agent, qint32& number, qint16& year, qint16& sequence, bool& output) {
            output = RCONSTANCIA_MOD::Execute(agent, number, year, sequence);
        });
    deed_list::markCertificatePrinted.install(
        [](QString& agent, qint16& year, qint16& bis, qint32& number, QString& protocol, qint16& sequence) {
            // A mark that cannot be written leaves the next print an "Original": nothing to tell.
            PACTUALCONSTANCIA_MOD::Execute(agent, year, bis, number, protocol, sequence);
        });
}

} // namespace ReportEntries
