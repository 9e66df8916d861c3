#pragma once
// Golden files: outputs compared with a file kept beside the test, in its folder's
// "golden" subfolder, reviewed like code.
//
//   NOVAL_COMPARE_GOLDEN(support::pageListing(capture.output.last()), "detalle_operaciones.txt");
//   NOVAL_COMPARE_GOLDEN_FILE(writtenPath, "declaracion.dat");   // byte for byte
//
// Run the tests with NOVAL_UPDATE_GOLDEN=1 to write the files instead (new ones included);
// the change then shows in git diff. A file missing without that variable fails the test.

#include "drawing/page_document.h"

#include <QByteArray>
#include <QString>
#include <QtTest>

namespace support {

// A stable text listing of a recorded document: its name and paper, then every page's
// drawing operations in order, one line each, with every attribute that prints (texts
// with their box, font, colours and alignment; lines; rectangles; pictures by name and
// whether their file was found). Nothing in it depends on the machine or the run.
QString pageListing(const Report::PageDocument& doc);

// Compares `actual` with the golden file at `path`; with NOVAL_UPDATE_GOLDEN set, writes it
// there instead. False, with `why` saying where they first differ, when they differ or the
// file is missing.
bool matchesGolden(const QString& path, const QByteArray& actual, QString* why);

// `relative` inside `sourceDir`, a folder given relative to the test program's own folder.
QString testSourcePath(const QString& sourceDir, const QString& relative);

// The bytes of a written file (empty when it cannot be read).
QByteArray fileBytes(const QString& path);

} // namespace support

// `relative` inside the folder of the test's source (NOVAL_TEST_SOURCE_DIR, set for every
// test program relative to the program's own folder).
#define NOVAL_TEST_SOURCE_PATH(relative) support::testSourcePath(QStringLiteral(NOVAL_TEST_SOURCE_DIR), relative)

// The golden file `name` of the test's own folder.
#define NOVAL_GOLDEN_PATH(name) NOVAL_TEST_SOURCE_PATH(QStringLiteral("golden/") + QString(name))

#define NOVAL_COMPARE_GOLDEN(actualText, name)                                                               \
    do {                                                                                                     \
        QString why_;                                                                                        \
        if (!support::matchesGolden(NOVAL_GOLDEN_PATH(name), QString(actualText).toUtf8(), &why_))           \
            QFAIL(qPrintable(why_));                                                                         \
    } while (false)

#define NOVAL_COMPARE_GOLDEN_FILE(writtenPath, name)                                                         \
    do {                                                                                                     \
        QString why_;                                                                                        \
        if (!support::matchesGolden(NOVAL_GOLDEN_PATH(name), support::fileBytes(writtenPath), &why_))        \
            QFAIL(qPrintable(why_));                                                                         \
    } while (false)
