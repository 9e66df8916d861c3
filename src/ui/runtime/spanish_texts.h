#pragma once
// Qt's own texts in Spanish: the buttons, labels and dates of the standard dialogs (file,
// folder, print and message boxes), which every text of the program matches.

class QCoreApplication;

namespace SpanishTexts {

// Loads Qt's Spanish translation from the translations of the Qt installation into `app`
// (start-up, before any window). False when it is not installed: those dialogs then keep
// Qt's English.
bool install(QCoreApplication& app);

} // namespace SpanishTexts
