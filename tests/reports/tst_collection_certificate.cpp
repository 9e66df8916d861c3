// The collection certificate "F-3511" (its figures, copies and pages) and the printed mark
// that makes its next print a reprint.

#include "report_fixture.h"
#include "reports/certificate_printed.h"
#include "reports/collection_certificate.h"

using namespace report_fixture;

namespace {

// Deed A-123-2023-0 of sequence `seq` carrying certificate 123/2023, taxpayer 1.
support::DeedHeader certifiedDeed(int seq = 0, int number = 123, int cantOper = 3,
                                  const char* total = "1500") {
    // The deed number follows `number`, but the certificate is always 123/2023, so several deeds
    // built here share one certificate.
    support::DeedHeader h = deed("A", number, seq);
    h.pcabCantOper = cantOper;
    h.pcabTotalSel = money(total);
    // Links the deed to the taxpayer row that addTaxpayer inserts under number 1.
    h.pcabPadNro = 1;
    h.extra.push_back([](db::Cursor& c) {
        c.set("PCabAnoCons", 2023);
        c.set("PCabNroCons", 123);
    });
    return h;
}

// Line `line` of deed `number` in sequence `seq`; only lines whose PdetPercibe reads "S" are
// printed, as figures shows with "N" and "S ".
support::DeedLine perceivedLine(int number, int line, const QString& percibe = "S", int seq = 0) {
    support::DeedLine l;
    l.pcabEsNro = number;
    l.pcabEsSec = seq;
    l.pdetNro = line;
    l.pdetOperaDesc = QStringLiteral("OPERACION %1").arg(line);
    l.pdetPercibe = percibe;
    return l;
}

// The street's trailing blank and door 455 produce the address "SAN MARTIN 455   " expected by
// figures.
void addTaxpayer(db::Database& db) {
    support::Taxpayer t;
    t.extra.push_back([](db::Cursor& c) {
        c.set("PadronCalleCont", "SAN MARTIN ");
        c.set("PadronPuertaCont", 455);
    });
    QVERIFY(support::insertTaxpayer(db, t));
}

// Filters only by deed number and sequence, which is enough while one agent and one year are in
// the table.
int markOf(db::Database& db, int number, int seq) {
    return db.scalar("SELECT PCabImpreso FROM PERCABE WHERE PCabEsNro = ?1 AND PCabEsSec = ?2", {number, seq})
        .toInt();
}

// Prints the certificate as the deed list does: the mark only when it was output.
bool printAsTheDeedList(int seq = 0) {
    // Arguments are the agent, the certificate number, its year and the sequence; the mark goes on
    // deed A-123 of that sequence.
    const bool output = RCONSTANCIA_MOD::Execute("S-0001", 123, 2023, qint16(seq)) == Report::Outcome::Output;
    if (output)
        PACTUALCONSTANCIA_MOD::Execute(DeedKey::inProcedureOrder("S-0001", 2023, 0, 123, "A", qint16(seq)));
    return output;
}

} // namespace

class TstCollectionCertificate : public QObject {
    Q_OBJECT
private slots:
    void figures() {
        Fixture fx;
        addTaxpayer(fx.db());
        QVERIFY(support::insertDeedHeader(fx.db(), certifiedDeed()));
        QVERIFY(support::insertDeedLine(fx.db(), perceivedLine(123, 1)));
        QVERIFY(support::insertDeedLine(fx.db(), perceivedLine(123, 2, "N")));
        // A 100-character description is split into two 50-character halves, description1 and
        // description2.
        support::DeedLine long100 = perceivedLine(123, 3, "S ");
        long100.pdetOperaDesc = QString(50, 'A') + QString(50, 'B');
        QVERIFY(support::insertDeedLine(fx.db(), long100));
        // The same certificate in another sequence, and another deed: not this certificate's.
        QVERIFY(support::insertDeedHeader(fx.db(), certifiedDeed(1)));
        QVERIFY(support::insertDeedLine(fx.db(), perceivedLine(123, 1, "S", 1)));

        const auto f = RCONSTANCIA_MOD::ReadFigures(fx.db(), "S-0001", 123, 2023, 0);
        // The certificate reads as a six-digit number padded with zeros, a slash and the year.
        QCOMPARE(f.certificate, QStringLiteral("000123/2023"));
        QCOMPARE(f.deeds.size(), 1);
        const auto& d = f.deeds[0];
        QCOMPARE(d.operationCount, 3);    // as stored, not the lines printed
        QCOMPARE(d.total, money("1500")); // as stored, not their sum
        QCOMPARE(d.lines.size(), 2);
        QCOMPARE(d.lines[0].description1, QStringLiteral("OPERACION 1"));
        QVERIFY(d.lines[0].description2.isEmpty());
        QCOMPARE(d.lines[1].description1, QString(50, 'A'));
        QCOMPARE(d.lines[1].description2, QString(50, 'B'));
        QCOMPARE(d.agentName, QStringLiteral("ESCRIBANO DE PRUEBA"));
        QCOMPARE(d.taxpayerName, QStringLiteral("CONTRIBUYENTE DE PRUEBA"));
        // The empty floor, flat and office each leave their separator, giving three trailing
        // blanks.
        QCOMPARE(d.address, QStringLiteral("SAN MARTIN 455   "));
        QCOMPARE(d.locality, QStringLiteral("CENTRO"));
        QCOMPARE(d.printMark, QStringLiteral("Original"));
        QVERIFY(d.annulledMark.isEmpty());

        QVERIFY(RCONSTANCIA_MOD::Execute("S-0001", 123, 2023, 0) == Report::Outcome::Output);
        const Report::PageDocument& doc = fx.document();
        QCOMPARE(doc.name, QStringLiteral("Constancia"));
        QCOMPARE(doc.pages.size(), 1);
        // The agency name appears twice, once in each of the page's two copies.
        QCOMPARE(doc.texts(0).count(RCONSTANCIA_MOD::kAgencyName), 2);
        NOVAL_COMPARE_GOLDEN(support::pageListing(doc), "f3511_certificate.txt");
    }

    // The street passed below has blanks around it; the expected texts show them trimmed while the
    // door follows after one space.
    void addressText_data() {
        QTest::addColumn<int>("door");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("text");
        QTest::newRow("street and door") << 455 << ""
                                         << "SAN MARTIN 455   ";
        QTest::newRow("door 0") << 0 << ""
                                << "SAN MARTIN 0   ";
        // The floor is trimmed as well, and flat and office follow: door 12, " 3 ", "B", "1" gives
        // "SAN MARTIN 12 3 B 1".
        QTest::newRow("floor, flat, office") << 12 << " 3 "
                                             << "SAN MARTIN 12 3 B 1";
        // Door 0 prints as "0", and a six-digit door is printed whole.
        QTest::newRow("six-digit door whole") << 123456 << ""
                                              << "SAN MARTIN 123456   ";
    }
    void addressText() {
        QFETCH(int, door);
        QFETCH(QString, floor);
        QFETCH(QString, text);
        const bool full = !floor.isEmpty();
        QCOMPARE(RCONSTANCIA_MOD::addressText("  SAN MARTIN ", door, floor, full ? "B" : "", full ? "1" : ""),
                 text);
    }

    // With page lines 1005: nine line bands fit under the header; the totals band follows on
    // the page after at most eight, has a page of its own (without header) after nine, and
    // follows the tenth on page 2.
    void pagination_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QList<int>>("headersPerPage");
        // Each entry is the number of headers on one page; {1, 0} means a second page holding the
        // totals without a header.
        QTest::newRow("none perceived: the totals alone, no header") << 0 << QList<int>{0};
        QTest::newRow("eight") << 8 << QList<int>{1};
        QTest::newRow("nine") << 9 << QList<int>{1, 0};
        QTest::newRow("ten") << 10 << QList<int>{1, 1};
    }
    void pagination() {
        QFETCH(int, lines);
        QFETCH(QList<int>, headersPerPage);
        Fixture fx;
        QVERIFY(support::insertDeedHeader(fx.db(), certifiedDeed(0, 123, lines)));
        QVERIFY(support::insertDeedLine(fx.db(), perceivedLine(123, 99, "N")));
        for (int i = 1; i <= lines; ++i)
            QVERIFY(support::insertDeedLine(fx.db(), perceivedLine(123, i)));
        QVERIFY(RCONSTANCIA_MOD::Execute("S-0001", 123, 2023, 0) == Report::Outcome::Output);
        const Report::PageDocument& doc = fx.document();
        QList<int> headers;
        for (int p = 0; p < doc.pages.size(); ++p)
            headers << doc.texts(p).count("F-3511") / 2;
        QCOMPARE(headers, headersPerPage);
        QCOMPARE(doc.texts(doc.pages.size() - 1).count("TOTAL PERCIBIDO"), 2);
        if (lines == 0) {
            // std::get throws if the first drawing is not a picture, which fails the case as well.
            const auto& first = std::get<Report::PictureOp>(doc.pages[0].ops[0]);
            QCOMPARE(first.box.top(), 47); // the totals band at the top of the page
        }
        if (lines == 9) NOVAL_COMPARE_GOLDEN(support::pageListing(doc), "f3511_totals_alone.txt");
    }

    // Deeds 120 and 121 both carry certificate 123/2023; the first is annulled, already printed
    // and linked to a missing taxpayer.
    void marksAndSeveralDeeds() {
        Fixture fx;
        addTaxpayer(fx.db());
        support::DeedHeader annulled = certifiedDeed(0, 120, 1, "100");
        annulled.pcabAnula = "S";
        annulled.pcabPadNro = 9; // no such taxpayer
        annulled.extra.push_back([](db::Cursor& c) { c.set("PCabImpreso", 1); });
        QVERIFY(support::insertDeedHeader(fx.db(), annulled));
        QVERIFY(support::insertDeedLine(fx.db(), perceivedLine(120, 1)));
        QVERIFY(support::insertDeedHeader(fx.db(), certifiedDeed(0, 121, 2, "200")));
        QVERIFY(support::insertDeedLine(fx.db(), perceivedLine(121, 1)));
        const auto f = RCONSTANCIA_MOD::ReadFigures(fx.db(), "S-0001", 123, 2023, 0);
        QCOMPARE(f.deeds.size(), 2);
        QCOMPARE(f.deeds[0].annulledMark, QStringLiteral("ANULADA"));
        QCOMPARE(f.deeds[0].printMark, QStringLiteral("ReImpresión"));
        // A missing taxpayer leaves the name and address empty rather than repeating the values
        // read for the other deed.
        QVERIFY(f.deeds[0].taxpayerName.isEmpty() && f.deeds[0].address.isEmpty()); // not the next deed's
        QCOMPARE(f.deeds[1].printMark, QStringLiteral("Original"));
        QCOMPARE(f.deeds[1].taxpayerName, QStringLiteral("CONTRIBUYENTE DE PRUEBA"));
        QVERIFY(RCONSTANCIA_MOD::Execute("S-0001", 123, 2023, 0) == Report::Outcome::Output);
        const QStringList texts = fx.document().texts(0);
        // The page carries the totals of the last deed, 200.00 in both copies, and not the
        // annulled mark found in the figures.
        QCOMPARE(texts.count("200.00"), 2); // the totals of the second deed
        QVERIFY(!texts.contains("ANULADA"));
        QCOMPARE(texts.count("120"), 2); // the header of the deed that opened the page
    }

    // No deed carries certificate 124, yet a page is still put out, with zero totals in both
    // copies and empty marks.
    void noSuchCertificate() {
        Fixture fx;
        QVERIFY(support::insertDeedHeader(fx.db(), certifiedDeed()));
        const auto f = RCONSTANCIA_MOD::ReadFigures(fx.db(), "S-0001", 124, 2023, 0);
        QVERIFY(f.deeds.isEmpty());
        QVERIFY(RCONSTANCIA_MOD::Execute("S-0001", 124, 2023, 0) == Report::Outcome::Output);
        const QStringList texts = fx.document().texts(0);
        QCOMPARE(texts.count("0.00"), 2);
        QVERIFY(!texts.contains("Original"));
        QCOMPARE(texts.count(QString()), 4); // neither annulment mark nor print mark
    }

    // The mark is set only after a real output, on the row of the sequence printed alone:
    // the first real print says "Original", the next ones "ReImpresión".
    void printedMark() {
        // Sequences 0 and 1 carry the certificate; sequence 2 carries 99 instead, and deed 124
        // carries 123 as well, so the marks below show that only the printed deed and sequence is
        // marked.
        Fixture fx;
        for (int seq : {0, 1})
            QVERIFY(support::insertDeedHeader(fx.db(), certifiedDeed(seq)));
        support::DeedHeader older = certifiedDeed(2); // copy with an earlier, annulled certificate
        older.extra.push_back([](db::Cursor& c) { c.set("PCabNroCons", 99); });
        QVERIFY(support::insertDeedHeader(fx.db(), older));
        QVERIFY(support::insertDeedHeader(fx.db(), certifiedDeed(0, 124))); // another deed
        for (int seq : {0, 1})
            QVERIFY(support::insertDeedLine(fx.db(), perceivedLine(123, 1, "S", seq)));

        // Cancelling the print dialog gives no output, so the mark stays 0.
        fx.capture->ask.cancel();
        QVERIFY(!printAsTheDeedList());
        QCOMPARE(markOf(fx.db(), 123, 0), 0);
        QVERIFY(printAsTheDeedList()); // to the screen
        QVERIFY(fx.document().texts(0).contains("Original"));
        QCOMPARE(markOf(fx.db(), 123, 0), 1);
        QCOMPARE(markOf(fx.db(), 123, 1), 0);
        QCOMPARE(markOf(fx.db(), 123, 2), 0);
        QCOMPARE(markOf(fx.db(), 124, 0), 0);
        QVERIFY(printAsTheDeedList(1)); // the copy in the rectifying declaration: its own mark
        QVERIFY(fx.document().texts(0).contains("Original"));
        QCOMPARE(markOf(fx.db(), 123, 1), 1);
        QCOMPARE(markOf(fx.db(), 123, 2), 0);
        QVERIFY(printAsTheDeedList(1));
        QVERIFY(fx.document().texts(0).contains("ReImpresión"));

        // Given up at the printer: still a reprint, nothing changes.
        fx.capture->output.refuse = true;
        fx.capture->ask.choose(1);
        QVERIFY(!printAsTheDeedList());
        // A deed header that does not exist marks nothing.
        QVERIFY(
            PACTUALCONSTANCIA_MOD::Execute(DeedKey::inProcedureOrder("S-0001", 2023, 0, 125, "A", 0)).ok());
        // Marking deed 125, which does not exist, succeeds and leaves four deed rows, no row
        // added.
        QCOMPARE(support::rowCount(fx.db(), "PERCABE"), 4);
    }

    void pdf() {
        Fixture fx;
        addTaxpayer(fx.db());
        QVERIFY(support::insertDeedHeader(fx.db(), certifiedDeed()));
        QVERIFY(support::insertDeedLine(fx.db(), perceivedLine(123, 1)));
        const QString path = fx.printToPdf(
            [] { return RCONSTANCIA_MOD::Execute("S-0001", 123, 2023, 0) == Report::Outcome::Output; },
            "constancia.pdf");
        QVERIFY(!path.isEmpty());
        const QString text = support::pdfText(path, 1);
        for (const char* expected : {"AGENCIA DE RECAUDACIÓN", "PROVINCIA DE ZAVEL", "F-3511", "000123/2023",
                                     "10/05/2023", "20-12345683-2", "CONTRIBUYENTE DE PRUEBA", "20987654326",
                                     "SAN MARTIN 455", "CENTRO", "OPERACION 1", "1000.00", "100000.00",
                                     "1500.00", "Para el Contribuyente", "Para el Agente", "Original"})
            QVERIFY2(text.count(QString::fromUtf8(expected)) >= 1, expected);
        // The certificate appears once in each of the two copies.
        QCOMPARE(text.count("000123/2023"), 2);
    }
};

QTEST_MAIN(TstCollectionCertificate)
#include "tst_collection_certificate.moc"
