#pragma once
// What the tests of the printed forms share: a data folder with the agent S-0001 of
// locality CENTRO, today fixed at 5 June 2023, every report recorded, and short builders.

#include "core/clock.h"
#include "core/messages.h"
#include "data/version.h"
#include "reports/report_frame.h"
#include "support/golden.h"
#include "support/report_capture.h"
#include "support/test_database.h"
#include "ui/report/report_devices.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace report_fixture {

inline Money money(const char* text) {
    return *Money::parse(QString::fromLatin1(text));
}

// One report run's surroundings; make one per test function.
struct Fixture {
    support::TempDataFolder data;
    Msg::Scripted msgs;
    std::unique_ptr<support::ReportCapture> capture = std::make_unique<support::ReportCapture>();

    Fixture() {
        Report::installProgramOutputs(); // printToPdf's file output
        Clock::setFixed(QDateTime(QDate(2023, 6, 5), QTime(10, 30)));
        support::Agent a;
        a.extra.push_back([](db::Cursor& c) { c.set("MaeNroReg", 45); });
        support::insertAgent(data.db(), a);
        db().exec("INSERT INTO LOCALIDAD (LocCod, LocProv, LocDes, LocPos) VALUES (1, 1, 'CENTRO', '5000')");
    }
    ~Fixture() {
        keepRecordedDocuments();
        Clock::reset();
        reports::ReportFrame::setPageHeightForTests(0);
    }
    db::Database& db() { return data.db(); }

    // With NOVAL_KEEP_FILES=<folder>, every document recorded is also written there as a PDF
    // named after the test function, to look at it.
    void keepRecordedDocuments() {
        const QString keep = qEnvironmentVariable("NOVAL_KEEP_FILES");
        if (keep.isEmpty() || !capture) return;
        QDir().mkpath(keep);
        const QString test =
            QString::fromLatin1(QTest::currentTestFunction()) +
            (QTest::currentDataTag() ? QStringLiteral("_") + QString::fromLatin1(QTest::currentDataTag())
                                     : QString());
        int n = 0;
        for (const auto& doc : capture->output.documents)
            if (!doc->pages.isEmpty())
                Report::PdfFileOutput::write(
                    *doc,
                    QDir(keep).filePath(QStringLiteral("%1_%2.pdf").arg(test).arg(++n).replace(' ', '_')));
    }

    // The one document recorded.
    const Report::PageDocument& document() const { return capture->output.last(); }

    // Runs `print` to a PDF file (the output dialog answers "Archivo") and gives its path.
    // NOVAL_KEEP_FILES=<folder> keeps a copy there, to look at it.
    QString printToPdf(const std::function<bool()>& print, const QString& name) {
        capture.reset(); // the real outputs
        qz_askm_mod::Scripted ask;
        ask.choose(2);
        const QString path = QDir(data.path()).filePath(name);
        Report::PdfFileOutput::setPathChooser([&](const QString&) { return path; });
        const bool output = print();
        Report::PdfFileOutput::setPathChooser(nullptr);
        capture = std::make_unique<support::ReportCapture>();
        const QString keep = qEnvironmentVariable("NOVAL_KEEP_FILES");
        if (output && !keep.isEmpty()) {
            QDir().mkpath(keep);
            QFile::remove(QDir(keep).filePath(name));
            QFile::copy(path, QDir(keep).filePath(name));
        }
        return output ? path : QString();
    }
};

// A declaration of S-0001 for May 2023 (sequence `sec`) with its stored totals.
inline void addDeclaration(db::Database& db, int sec, Money deposit, Money advance = Money(),
                           const std::function<void(db::Cursor&)>& more = {}) {
    support::Declaration d;
    d.decSec = sec;
    d.extra.push_back([=](db::Cursor& c) {
        c.set("DecTotalPercibido", *deposit.plus(advance));
        c.set("DecPagosAdelan", advance);
        c.set("DecMontoDepositar", deposit);
        if (more) more(c);
    });
    QVERIFY(support::insertDeclaration(db, d));
}

// A deed header of S-0001 in the May 2023 declaration of sequence `sec`.
inline support::DeedHeader deed(const QString& protocol, int number, int sec = 0) {
    support::DeedHeader h;
    h.pcabEsPro = protocol;
    h.pcabEsNro = number;
    h.pcabEsSec = sec;
    h.decSec = sec;
    return h;
}

} // namespace report_fixture
