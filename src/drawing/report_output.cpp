/*
 * Maps output words to device codes, holds the one process-wide ProgramOutputs pointer, and
 * implements the recording output that tests read back.
 */
#include "drawing/report_output.h"

namespace Report {

int deviceCode(const QString& word) {
    if (word == QLatin1String("SCR")) return Screen;
    if (word == QLatin1String("PRN")) return Printer;
    return File;
}

namespace {
// A function-local static returned by reference, so the getter and the setter share one slot that
// starts out null.
ProgramOutputs*& installedOutputs() {
    static ProgramOutputs* outputs = nullptr;
    return outputs;
}
} // namespace

ProgramOutputs* programOutputs() {
    return installedOutputs();
}

void setProgramOutputs(ProgramOutputs* outputs) {
    installedOutputs() = outputs;
}

bool RecordingOutput::begin(const PageDocument& doc) {
    begun << doc.name;
    return !refuse;
}

bool RecordingOutput::finish(std::shared_ptr<const PageDocument> doc) {
    documents << std::move(doc);
    return true;
}

} // namespace Report
