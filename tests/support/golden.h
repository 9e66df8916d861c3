#pragma once
// Golden files: an output compared with a file kept beside its test, rewritten on demand.
//
//   QCOMPARE_GOLDEN(support::pageListing(capture.output.last()), "certificate_one_line.txt");
//
// The file lies in the folder NOVAL_GOLDEN_DIR, which the test's CMakeLists.txt defines (the
// folder "golden" beside the test's source). With NOVAL_UPDATE_GOLDEN=1 in
// the environment the file is written instead of compared (and the test passes); review the
// rewrite like code.

#include "framework/report/page_document.h"

#include <QString>
#include <QTest>

namespace support {

// A stable text listing of a document's pages: its name, paper, and one line per drawing
// operation in drawing order, in the reports' units; pictures by the name the report gave.
QString pageListing(const Report::PageDocument& doc);

// Compares `actual` with the golden file `name` in `folder`; empty when they are equal (or the
// file was rewritten), otherwise what differs first.
QString compareWithGolden(const QString& actual, const QString& folder, const QString& name);

} // namespace support

#define QCOMPARE_GOLDEN(actual, name)                                                                        \
    do {                                                                                                     \
        const QString goldenMessage_ =                                                                       \
            support::compareWithGolden((actual), QStringLiteral(NOVAL_GOLDEN_DIR), (name));                  \
        QVERIFY2(goldenMessage_.isEmpty(), qPrintable(goldenMessage_));                                      \
    } while (false)
