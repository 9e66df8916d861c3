#pragma once
// What came of the run of a printed document, for its caller to decide what follows (a
// printed mark, a reload of its list).

namespace Report {

enum class Outcome {
    Output,     // the document went to the device the user chose
    NotOutput,  // the user gave up (output dialog, printer or file choice) or the output failed
    ReadFailed, // a read of its figures failed: told, and nothing was drawn
};

} // namespace Report
