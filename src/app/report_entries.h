#pragma once
// The printed forms' entries that panels built apart from them call: the certificate print
// and its printed mark for the deed list.

namespace ReportEntries {
void install();
} // namespace ReportEntries
