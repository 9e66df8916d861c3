#pragma once
// The printed forms' entries that panels built apart from them call: the certificate print
// and its printed mark for the deed list; the operations detail (RDETALLE_MOD), the sworn
// declaration F-3510 (RDDJJ_MOD) and the advance-payment voucher F-3512
// (RPAGOADELANTADO_MOD) for the declarations' panels; and the outputs every printed
// document goes to (the preview window, the printer, a PDF file).

namespace ReportEntries {
void install();
} // namespace ReportEntries
