/*
 * Maps an output word to a device code, with any unknown word meaning File. It also records what
 * passes through RecordingOutput.
 */
#include "report_output.h"

namespace Report {

int deviceCode(const QString& word) {
    if (word == QLatin1String("SCR")) return Screen;
    if (word == QLatin1String("PRN")) return Printer;
    return File;
}

bool RecordingOutput::begin(const PageDocument& doc) {
    // The name is recorded even when `refuse` makes begin fail.
    begun << doc.name;
    return !refuse;
}

bool RecordingOutput::finish(std::shared_ptr<const PageDocument> doc) {
    documents << std::move(doc);
    return true;
}

} // namespace Report
