// The printed forms "F-3510", "F-3511" and "F-3512" drawn on a machine that lacks the faces
// they were laid out with: DejaVu Sans, wider, in place of Carlito and Liberation. Every
// text keeps to its box (made smaller where it would not fit), so no text runs over
// another and none leaves the cell it is printed in, on the screen and in a PDF alike.

#include "drawing/font_lookup.h"
#include "drawing/page_renderer.h"
#include "report_fixture.h"
#include "reports/advance_payment_voucher.h"
#include "reports/collection_certificate.h"
#include "reports/sworn_declaration.h"

#include <optional>

#include <QDir>
#include <QImage>
#include <QPdfWriter>

using namespace report_fixture;

namespace {

// The forms with the widest figures the issue showed running over their labels.
bool printCertificate(Fixture& fx) {
    support::Taxpayer t;
    t.extra.push_back([](db::Cursor& c) {
        c.set("PadronCalleCont", "AVENIDA SAN MARTIN");
        c.set("PadronPuertaCont", 1455);
    });
    if (!support::insertTaxpayer(fx.db(), t)) return false;
    support::DeedHeader h = deed("A", 123456);
    h.pcabCantOper = 1;
    h.pcabTotalSel = money("246172.84");
    h.pcabPadNro = 1;
    h.extra.push_back([](db::Cursor& c) {
        c.set("PCabAnoCons", 2023);
        c.set("PCabNroCons", 123);
    });
    support::DeedLine l;
    l.pcabEsNro = 123456;
    l.pdetNro = 1;
    l.pdetOperaNro = 1;
    l.pdetOperaDesc = QStringLiteral("COMPRAVENTA DE INMUEBLES URBANOS Y RURALES CON TODO LO EDIFICADO");
    l.pdetPercibe = QStringLiteral("S");
    l.pdetBImp = money("9846913.60");
    l.pdetImpSel = money("246172.84");
    return support::insertDeedHeader(fx.db(), h) && support::insertDeedLine(fx.db(), l) &&
           RCONSTANCIA_MOD::Execute("S-0001", 123, 2023, 0) == Report::Outcome::Output;
}

bool printVoucher(Fixture& fx) {
    support::DeedHeader h = deed("A", 123456);
    h.pcabTotalSel = money("6000");
    h.extra.push_back([](db::Cursor& c) { c.set("PCabBoleta", 45); });
    return support::insertDeedHeader(fx.db(), h) &&
           RPAGOADELANTADO_MOD::Execute(DeedKey::inTableOrder("S-0001", "A", 123456, 2023, 0, 0)) ==
               Report::Outcome::Output;
}

bool printDeclaration(Fixture& fx) {
    addDeclaration(fx.db(), 0, money("240172.84"), money("6000"), [](db::Cursor& c) {
        c.set("DecNroConsP", 120);
        c.set("DecNroConsU", 124);
        c.set("DecConsEmitidas", 5);
        c.set("DecConsAnuladas", 1);
        c.set("DecEscNroP", 100001);
        c.set("DecEscNroU", 100244);
        c.set("DecCantEsc", 244);
    });
    support::DeedHeader h = deed("A", 100002);
    h.pcabTotalSel = money("6000");
    h.extra.push_back([](db::Cursor& c) {
        c.set("PCabBoleta", 45);
        c.set("PCabBolFPago", QzDate::fromYmd(2023, 5, 20));
        c.set("PCabBolNLiq", 704512);
        c.set("PCabBolALiq", 2023);
    });
    return support::insertDeedHeader(fx.db(), h) &&
           RDDJJ_MOD::Execute({"S-0001", 2023, 5, 0}) == Report::Outcome::Output;
}

// The smallest rectangle of the page that holds the whole box: the cell the text is in.
std::optional<QRectF> cellOf(const Report::Page& page, const QRect& box) {
    std::optional<QRectF> cell;
    for (const Report::DrawOp& op : page.ops) {
        const auto* r = std::get_if<Report::RectOp>(&op);
        if (!r || !QRectF(r->box).adjusted(-1, -1, 1, 1).contains(QRectF(box))) continue;
        if (!cell || r->box.width() * r->box.height() < cell->width() * cell->height()) cell = QRectF(r->box);
    }
    return cell;
}

// What is wrong with the texts of `doc` drawn on `device`: a text wider than its box or its
// cell, two texts over each other.
QStringList faults(const Report::PageDocument& doc, const QPaintDevice& device) {
    constexpr double slack = 0.5; // drawing units
    const double scale = device.logicalDpiX() / double(doc.unitsPerInch);
    QStringList found;
    for (int p = 0; p < doc.pages.size(); ++p) {
        QList<QPair<QString, QRectF>> drawn;
        for (const Report::DrawOp& op : doc.pages[p].ops) {
            const auto* t = std::get_if<Report::TextOp>(&op);
            if (!t || t->text.trimmed().isEmpty()) continue;
            const QRectF ink = Report::textExtent(*t, scale, &device);
            const QString what = QStringLiteral("page %1 \"%2\"").arg(p + 1).arg(t->text.trimmed());
            if (ink.left() < t->box.left() - slack || ink.right() > t->box.left() + t->box.width() + slack)
                found << what + QStringLiteral(" leaves its box");
            if (const auto cell = cellOf(doc.pages[p], t->box);
                cell && (ink.left() < cell->left() - slack || ink.right() > cell->right() + slack))
                found << what + QStringLiteral(" leaves its cell");
            for (const auto& [other, otherInk] : drawn) {
                const QRectF both = ink.intersected(otherInk);
                if (both.width() > slack && both.height() > slack)
                    found << what + QStringLiteral(" over \"%1\"").arg(other);
            }
            drawn.append({t->text.trimmed(), ink});
        }
    }
    return found;
}

} // namespace

class TstFormsFit : public QObject {
    Q_OBJECT
private slots:
    void textsKeepToTheirBoxes_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("device");
        const QStringList laidOut = FontLookup::installedFamilies();
        const QStringList dejaVuOnly{QStringLiteral("DejaVu Sans")};
        for (const char* form : {"F-3510", "F-3511", "F-3512"}) {
            for (const char* device : {"screen", "pdf"}) {
                QTest::addRow("%s, faces laid out with, %s", form, device) << form << laidOut << device;
                QTest::addRow("%s, DejaVu Sans only, %s", form, device) << form << dejaVuOnly << device;
            }
        }
    }
    void textsKeepToTheirBoxes() {
        QFETCH(QString, form);
        QFETCH(QStringList, installed);
        QFETCH(QString, device);
        const FontLookup::InstalledForTests faces(installed);
        Fixture fx;
        const bool printed = form == "F-3510"   ? printDeclaration(fx)
                             : form == "F-3511" ? printCertificate(fx)
                                                : printVoucher(fx);
        QVERIFY(printed);
        const Report::PageDocument& doc = fx.document();
        QVERIFY(!doc.pages.isEmpty());
        QImage screen(8, 8, QImage::Format_RGB32);
        screen.setDotsPerMeterX(3780); // 96 dots per inch
        screen.setDotsPerMeterY(3780);
        QPdfWriter pdf(QDir(fx.data.path()).filePath(QStringLiteral("metrics.pdf")));
        const QStringList wrong =
            device == "screen" ? faults(doc, screen) : faults(doc, static_cast<const QPaintDevice&>(pdf));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("\n"))));
    }
};

QTEST_MAIN(TstFormsFit)
#include "tst_forms_fit.moc"
