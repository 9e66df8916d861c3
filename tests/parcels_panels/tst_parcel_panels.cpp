// The parcel panels offscreen: an operation of 2023 entered through its parcel entry by a
// calling test panel (lines added, changed and removed through the line form, the total
// handed back and taxed, the blocks confirmed after the store), a cancel that leaves the
// parcels of stored operations, Escape and the close box, the view, a block of 150 lines,
// and the line form's checks and computations at save.

#include "core/clock.h"
#include "core/messages.h"
#include "operations/entry_services.h"
#include "operations/model/operation_model.h"
#include "operations/operation_lines.h"
#include "parcels/panels/parcels_objects.h"
#include "parcels/panels/wpartidainmobi2.h"
#include "parcels/panels/wpartidainmobiliaria.h"
#include "parcels/parcel_fixture.h"
#include "parcels/parcel_store.h"
#include "support/catalogue_builders.h"
#include "support/drawn_text.h"
#include "support/panel_bench.h"
#include "support/panel_driving.h"
#include "support/parcel_reads.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/named_entries.h"
#include "ui/runtime/panel.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QtTest>

using namespace operation_model;
using namespace parcel_fixture;

using namespace support::drive;

namespace {

// The calls of the operation entry and view, with the types they are made with.
const NamedEntry<DeedKey, QString, qint16, Money, Money> parcelEntry{"WPARTIDAINMOBILIARIA"};
const NamedEntry<DeedKey, QString, qint16> parcelView{"WPARTIDAINMOBI2"};

const qint16 kCode = 113; // a real-estate catalogue entry

QzDate deedDate() {
    return QzDate::fromYmd(2023, 5, 10);
}

catalogue::CatalogueEntry realEstateEntry(qint16 code) {
    catalogue::CatalogueEntry e = support::sampleEntry(code);
    e.description = QStringLiteral("COMPRAVENTA INMUEBLE");
    e.baseShare = Money::fromInt(50);
    e.type = 1;
    e.realEstate = 1;
    for (int y = catalogue::kFirstYear; y <= catalogue::kLastYear; ++y)
        e.yearRates(y) = {Money::fromRaw(150), Money(), Money()}; // 1.5 %
    return e;
}

WPARTIDAINMOBILIARIA* list() {
    return static_cast<WPARTIDAINMOBILIARIA*>(loaded("WPARTIDAINMOBILIARIA"));
}

// The grid's rows as "line:amount" texts.
QStringList rowsOf(QzPanel* p) {
    auto* grid = p->findChild<WorkGrid*>(QStringLiteral("ctrS17gs"));
    QStringList rows;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        rows << grid->model()->index(r, 7).data().toString().trimmed() + QLatin1Char(':') +
                    grid->model()->index(r, 14).data().toString().trimmed();
    return rows;
}

void selectRow(QzPanel* p, int row) {
    auto* grid = p->findChild<WorkGrid*>(QStringLiteral("ctrS17gs"));
    grid->setCurrentIndex(grid->model()->index(row, 7));
}

// Types into a field of the line form and leaves it, as the user does.
void typeIn(const char* name, const QString& typed) {
    typeAndLeave(loaded("WCARGAPADRONMODIF"), name, typed);
}
void chooseIn(const char* name, const QString& entry) {
    choose(loaded("WCARGAPADRONMODIF"), name, entry);
    tab();
}

// A parcel as it is typed into the line form.
struct Typed {
    QString reg = "1", number = "4711", unit = "0", certificate = "1", date = "01/03/2023";
    QString share = "100", type = "R", valuation = "1000", price = "0";
};

void typeParcel(const Typed& t) {
    typeIn("edtQZVPpadpadreg", t.reg);
    typeIn("edtQZVPpadpadpad", t.number);
    typeIn("edtQZVPpadpadph", t.unit);
    typeIn("edtQZVPpadcert", t.certificate);
    typeIn("edtQZVPpadfecreg", t.date);
    typeIn("edtQZVPpadparteind", t.share);
    chooseIn("cmbQZVPpadtinmue", t.type);
    typeIn("edtQZVPpadvalfis", t.valuation);
    typeIn("edtQZVPpadpreccon", t.price);
}

// Presses `button` of the list and, in the line form it opens, runs `inForm`; returns once
// the form has closed (it is closed without storing when `inForm` left it open).
void throughLineForm(const char* button, const std::function<void()>& inForm) {
    through(
        "WCARGAPADRONMODIF", [&] { click(list(), button); }, [&](QzPanel&) { inForm(); }, After::Close);
}

// Adds a parcel through "Agregar" and the line form's "Grabar".
void addParcel(const Typed& t) {
    throughLineForm("qzBtn39", [&] {
        typeParcel(t);
        click(loaded("WCARGAPADRONMODIF"), "qzBtn28");
    });
}

// The operation entry of the test: a panel whose "Código" button leaves the code field of
// an operation model on the database, whose parcel step calls the parcel list by its name.
class WTESTOPERA : public QzPanelOf<WTESTOPERA> {
public:
    static inline std::function<void(OperationModel&)> script;
    WTESTOPERA()
        : QzPanelOf(PanelSetup{.name = "WTESTOPERA",
                               .width = 3000,
                               .height = 1500,
                               .controls = {ctl::button("Btn_code", {120, 120, 1200, 400}, "Código")}}) {}

protected:
    void afterLoad() override {
        onClick("Btn_code", [this] { script(*model_); });
    }
    void startEvent() override {
        OperationServices s = operations::entryServices();
        s.enterParcels = [](const ParcelRequest& r) {
            DeedKey deed = r.deed;
            QString description = r.description;
            qint16 code = r.code;
            Money total, base = r.basePercent;
            parcelEntry.call(deed, description, code, total, base);
            return total;
        };
        s.askCollection = [](Money) { return CollectionAnswer{1, QStringLiteral("S"), 0, 0, 0, Money()}; };
        model_ = std::make_unique<OperationModel>(PanelKind::OwnRegister, deed_fixture::key(12), deedDate(),
                                                  std::move(s));
    }

private:
    std::unique_ptr<OperationModel> model_;
};

QString blockTotalOf(db::Database& d, const DeedKey& k, int block) {
    BlockRow b(d, k, block);
    return b.found() ? b->money("PPadTotal").toString() + QLatin1Char('/') + b->text("PPadConfir")
                     : QStringLiteral("<none>");
}

} // namespace

class TstParcelPanels : public QObject {
    Q_OBJECT
    support::PanelBench bench;
    db::Database& db() { return bench.db(); }

    // Opens the parcel list as the operation entry does and runs `body` while it is open;
    // the total comes back in `total`.
    void withList(const DeedKey& k, Money& total, const std::function<void()>& body, qint16 code = kCode) {
        DeedKey deed = k;
        QString description = QStringLiteral("compraventa");
        Money base = Money::fromInt(50);
        bool called = false;
        through(
            "WPARTIDAINMOBILIARIA", [&] { called = parcelEntry.call(deed, description, code, total, base); },
            [&](QzPanel&) { body(); }, After::Close);
        QVERIFY(called);
        QVERIFY(!list());
    }

    // Opens the parcel list of operation `code` and its line form for a new line, runs
    // `inForm` there and closes whatever stays open.
    void inANewLine(const DeedKey& k, qint16 code, const std::function<void()>& inForm) {
        Money total;
        withList(
            k, total, [&] { throughLineForm("qzBtn39", inForm); }, code);
    }

private slots:
    void init() {
        QVERIFY(bench.begin());
        parcels::registerObjects(); // the bench forgets the entries
        Clock::setFixed(QDateTime(QDate(2023, 5, 15), QTime(9, 0)));
        QVERIFY(support::insertEntry(db(), realEstateEntry(kCode)));
    }
    void cleanup() {
        Clock::reset();
        bench.end();
    }

    // Code typed -> parcel list: two lines added into one new block, one changed, one
    // removed, a third added -> "Grabar" hands back the total, which becomes the
    // operation's fiscal value and taxable base -> the line stored -> every block of the
    // deed confirmed.
    void anOperationThroughItsParcelEntry() {
        const DeedKey k = deed_fixture::key(12);
        addBlockWithLines(db(), k, 4, 90, 1); // another operation's parcels on the deed
        WTESTOPERA::script = [this, k](OperationModel& m) {
            const auto entered = whenOpen("WPARTIDAINMOBILIARIA", [this, k](QzPanel& l) {
                QVERIFY(!loaded("WTESTOPERA")->isEnabled()); // the caller waits
                QCOMPARE(text(&l, "edtQZVOperadescrip2"), QString("COMPRAVENTA INMUEBLE"));
                QCOMPARE(text(&l, "edtQZVXson"), QString("0"));
                addParcel({.share = "50", .type = "R", .valuation = "1000", .price = "2000"}); // VIR 1500
                addParcel({.share = "100", .type = "U", .valuation = "500"});                  // VIR 1000
                QCOMPARE(list()->block(), qint16(5)); // one new block, after the deed's block 4
                QCOMPARE(rowsOf(list()), QStringList({"1:2000.00", "2:1000.00"}));
                QCOMPARE(text(list(), "edtQZVXtotal"), QString("3000.00"));

                selectRow(list(), 0);
                throughLineForm("qzBtn40", [] {
                    QCOMPARE(text(loaded("WCARGAPADRONMODIF"), "edtQZVPpadvir"), QString("1500.00"));
                    typeIn("edtQZVPpadpreccon", "3000");
                    click(loaded("WCARGAPADRONMODIF"), "qzBtn28");
                });
                selectRow(list(), 1);
                click(list(), "qzBtn41");                        // no question
                addParcel({.valuation = "100", .price = "500"}); // VIR 300; the highest line + 1
                QCOMPARE(rowsOf(list()), QStringList({"1:3000.00", "2:500.00"}));
                QCOMPARE(text(list(), "edtQZVXson"), QString("2"));
                QCOMPARE(text(list(), "edtQZVXtotal"), QString("3500.00"));
                QCOMPARE(bench.msgs().texts(), QStringList());
                click(list(), "qzBtn44");
                QVERIFY(!list());
                QCOMPARE(blockTotalOf(db(), k, 5), QString("3500.00/"));
            });
            m.values().PDetOperaNro = kCode;
            m.fieldLeft(Field::OperaNro);
            QVERIFY(*entered);
            QCOMPARE(m.values().ParcelTotal, Money::fromInt(3500));
            QCOMPARE(m.values().PDetValFis, Money::fromInt(3500));
            m.values().PDetProvin = QStringLiteral("S");
            m.fieldLeft(Field::PDetProvin);
            m.instrumentDateTyped(QStringLiteral("02/05/2023"));
            m.values().PDetSujeto = 1;
            m.fieldLeft(Field::PDetSujeto);
            // Half of 3500.00 at 1.5 %.
            QCOMPARE(m.values().PDetImpSel, Money::fromRaw(262500));
            QCOMPARE(m.save(), SaveOutcome::Stored);
            loaded("WTESTOPERA")->unloadWithoutQuestion(CloseReason::User);
        };
        through(
            "WTESTOPERA", [] { WTESTOPERA::QZObjDsp(); }, [](QzPanel& p) { click(&p, "Btn_code"); });
        QVERIFY(!loaded("WTESTOPERA"));
        OperationLine line;
        QVERIFY(PTRAEPERCEDETA_MOD::Execute(k, 1, line));
        QCOMPARE(line.PDetValFis, Money::fromInt(3500));
        QCOMPARE(line.PDetImpSel, Money::fromRaw(262500));
        // The store confirmed every block of the deed, the other operation's too.
        QCOMPARE(blockTotalOf(db(), k, 5), QString("3500.00/S"));
        QCOMPARE(blockTotalOf(db(), k, 4), QString("0.00/S"));
        QCOMPARE(linesOf(db(), k, 5), QList<int>({1, 2}));
    }

    // "Cancelar" answered No changes nothing; answered Yes it removes the block of this
    // opening only: the parcels of stored operations stay, confirmed or not (a line
    // stored with no tax never confirms its blocks), and so do the blocks of earlier
    // openings. The total goes back as it was passed.
    void cancelRemovesOnlyThisOpening() {
        const DeedKey k = deed_fixture::key(12);
        addBlockWithLines(db(), k, 1, 90, 2);              // a stored operation, unconfirmed
        addBlock(db(), k, 2, kCode, Money::fromInt(1000)); // an earlier opening of this one
        addLine(db(), k, 2, 1);
        Money total = Money::fromInt(1000);
        withList(k, total, [this] {
            addParcel({.price = "5000"});
            QCOMPARE(rowsOf(list()), QStringList({"1:1000.00", "1:5000.00"}));
            bench.msgs().answer(Msg::No);
            click(list(), "qzBtn47");
            QVERIFY(list());
            bench.msgs().answer(Msg::Yes);
            click(list(), "qzBtn47");
            QVERIFY(!list());
        });
        QCOMPARE(bench.msgs().texts(), QStringList(2, QStringLiteral("Cancela esta Carga de Datos?")));
        QCOMPARE(bench.msgs().shown[0].style, int(Msg::YesNo | Msg::Question | Msg::DefaultButton2));
        QCOMPARE(total, Money::fromInt(1000));
        QCOMPARE(blocksOf(db(), k), QList<int>({1, 2}));
        QCOMPARE(linesOf(db(), k, 1), QList<int>({1, 2}));
        QCOMPARE(linesOf(db(), k, 2), QList<int>({1}));
    }

    // Escape and the close box store nothing else and hand back the total as passed; the
    // block made during the opening gets the total of its lines.
    void closingWithoutSave_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Escape") << true;
        QTest::newRow("close box") << false;
    }
    void closingWithoutSave() {
        QFETCH(bool, escape);
        const DeedKey k = deed_fixture::key(12);
        Money total = Money::fromInt(77);
        withList(k, total, [&] {
            addParcel({.price = "5000"});
            addParcel({.price = "500"}); // below the VIR: the VIR, 3000.00
            if (escape)
                QTest::keyClick(list()->findChild<WorkGrid*>(), Qt::Key_Escape);
            else
                list()->subWindow()->close();
            QVERIFY(!list());
        });
        QCOMPARE(total, Money::fromInt(77));
        QCOMPARE(blockTotalOf(db(), k, 1), QString("8000.00/"));
        QCOMPARE(bench.msgs().texts(), QStringList());
    }

    // The view and the list of one operation show the same lines, count and total, all
    // 150 of them; only the deed's own lines of that operation; the view hands its values
    // back unchanged; "Grabar" stores and hands back the whole total.
    void aBlockOf150Lines() {
        const DeedKey k = deed_fixture::key(12);
        addBlockWithLines(db(), k, 1, kCode, 150);                                 // 1000.00 each
        addBlockWithLines(db(), k, 2, 90, 3);                                      // another operation
        addBlockWithLines(db(), deed_fixture::key(12, "A", 2023, 1), 1, kCode, 2); // its bis deed
        DeedKey deed = k;
        QString description = QStringLiteral("compraventa");
        qint16 code = kCode;
        through(
            "WPARTIDAINMOBI2", [&] { QVERIFY(parcelView.call(deed, description, code)); },
            [](QzPanel& view) {
                QCOMPARE(text(&view, "edtQZVXson"), QString("150"));
                QCOMPARE(text(&view, "edtQZVXtotal"), QString("150000.00"));
                QCOMPARE(view.windowTitle(), QString("Visualiza Partida Inmobiliaria"));
                QCOMPARE(view.findChild<QComboBox*>(QStringLiteral("cmbQZVPcabespro"))->currentText(),
                         QString("A"));
                auto* grid = view.findChild<WorkGrid*>(QStringLiteral("ctrS17gs"));
                QCOMPARE(grid->model()->headerData(9, Qt::Horizontal).toString(), QString("Fecha Registro"));
                QCOMPARE(grid->model()->columnCount(), 20);
                QTest::keyClick(grid, Qt::Key_Escape); // the "Cerrar" button
                QVERIFY(!QzPanel::loadedPanel(QStringLiteral("WPARTIDAINMOBI2")));
            },
            After::Close);
        QCOMPARE(description, QString("compraventa"));
        QCOMPARE(code, kCode);
        Money total;
        withList(k, total, [] {
            QCOMPARE(text(list(), "edtQZVXson"), QString("150"));
            QCOMPARE(text(list(), "edtQZVXtotal"), QString("150000.00"));
            click(list(), "qzBtn44");
        });
        QCOMPARE(total, Money::fromInt(150000));
        QCOMPARE(blockTotalOf(db(), k, 1), QString("150000.00/"));
    }

    // The grid of the list and of the view: captions in bold "MS Sans Serif" 8.25, cells in
    // "Courier New" 9 (their stand-ins here); every caption is drawn whole, and so is the
    // widest value of each number column.
    void theGridsFonts() {
        const DeedKey k = deed_fixture::key(12);
        addBlockWithLines(db(), k, 1, kCode, 2);
        const auto check = [](QzPanel* p) {
            auto* grid = p->findChild<WorkGrid*>(QStringLiteral("ctrS17gs"));
            QVERIFY(grid);
            QCOMPARE(support::drawn::fontDiffers(grid->horizontalHeader()->font(), look::labelFont()),
                     QString());
            QCOMPARE(support::drawn::fontDiffers(grid->font(), look::courier(9)), QString());
            QStringList cut;
            for (const support::drawn::HeaderSection& s : support::drawn::headerSections(grid))
                if (!s.whole) cut << s.caption + QStringLiteral(" as ") + s.drawn;
            support::drawn::fillWidest(p);
            settle();
            cut << support::drawn::cutCells(grid);
            support::drawn::screenshot(p, p->panelName());
            QVERIFY2(cut.isEmpty(), qPrintable(p->panelName() + u' ' + cut.join(QStringLiteral(" | "))));
        };
        DeedKey deed = k;
        QString description = QStringLiteral("compraventa");
        qint16 code = kCode;
        through(
            "WPARTIDAINMOBI2", [&] { QVERIFY(parcelView.call(deed, description, code)); },
            [&](QzPanel& view) { check(&view); }, After::Close);
        Money total;
        withList(k, total, [&] { check(list()); });
    }

    // The operation's description, two lines high in the list and in the view, shows whole
    // at its full length.
    void theDescriptionShowsWhole() {
        const DeedKey k = deed_fixture::key(12);
        const auto check = [](QzPanel* p) {
            settle();
            auto* field = widget<QLineEdit>(p, "edtQZVOperadescrip2");
            QCOMPARE(field->text().size(), 100);
            QCOMPARE(support::drawn::cutText(field), QString());
        };
        DeedKey deed = k;
        QString description = support::longDescription();
        qint16 code = kCode;
        Money total, base = Money::fromInt(50);
        through(
            "WPARTIDAINMOBI2", [&] { QVERIFY(parcelView.call(deed, description, code)); },
            [&](QzPanel& view) { check(&view); }, After::Close);
        through(
            "WPARTIDAINMOBILIARIA", [&] { QVERIFY(parcelEntry.call(deed, description, code, total, base)); },
            [&](QzPanel& l) { check(&l); }, After::Close);
    }

    // An empty list of a deed of another jurisdiction: the protocol list shows none;
    // "Modificar" and "Eliminar" do nothing (no line form under an empty deed key),
    // "Grabar" hands back 0 and stores nothing.
    void anEmptyList() {
        const DeedKey k = deed_fixture::key(12, "E");
        Money total = Money::fromInt(40);
        withList(k, total, [] {
            QCOMPARE(list()->findChild<QComboBox*>(QStringLiteral("cmbQZVPcabespro"))->currentIndex(), -1);
            QCOMPARE(text(list(), "edtQZVXtotal"), QString("0.00"));
            const auto opened = whenOpen(
                "WCARGAPADRONMODIF", [](QzPanel& form) { form.unloadWithoutQuestion(CloseReason::User); });
            click(list(), "qzBtn40");
            click(list(), "qzBtn41");
            QVERIFY(!*opened);
            click(list(), "qzBtn44");
        });
        QCOMPARE(total, Money());
        QCOMPARE(blocksOf(db(), k), QList<int>());
        QCOMPARE(bench.msgs().texts(), QStringList());
    }

    // The line form's save: every refusal in order, then "No Graba", nothing stored; a
    // share above 100 refused; a code that needs a price refused without one.
    void lineFormRefusals_data() {
        QTest::addColumn<qint16>("code");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<QString>("share");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("nothing entered")
            << kCode << false << "0"
            << QStringList{"Debe Ingresar Nro. de Reg.!",
                           "Debe Ingresar Nro. de Padrón!",
                           "Debe Ingresar Nro. de Certificado. Si no tiene Nro.Certificado ingrese 1!",
                           "Debe Ingresar Fecha de Certificado!",
                           "Debe Ingresar Valuación Fiscal!",
                           "Impuesto Calculado no debe ser cero!",
                           "No tiene Parte Indivisa",
                           "No Graba"};
        QTest::newRow("share above 100")
            << kCode << true << "100.01"
            << QStringList{"La Parte Indivisa no puede superar el 100%",
                           "La Parte Indivisa no puede superar el 100%", "No Graba"};
        QTest::newRow("code 13 without a price")
            << qint16(13) << true << "100"
            << QStringList{"No tiene Precio de Operación", "Impuesto Calculado no debe ser cero!",
                           "No Graba"};
    }
    void lineFormRefusals() {
        QFETCH(qint16, code);
        QFETCH(bool, typed);
        QFETCH(QString, share);
        QFETCH(QStringList, messages);
        const DeedKey k = deed_fixture::key(12);
        inANewLine(k, code, [&] {
            if (typed) typeParcel({.share = share});
            click(loaded("WCARGAPADRONMODIF"), "qzBtn28");
            QVERIFY(loaded("WCARGAPADRONMODIF")); // stays open with the values entered
        });
        QCOMPARE(bench.msgs().texts(), messages);
        QCOMPARE(blocksOf(db(), k), QList<int>());
    }

    // A save reads the price field that still has the focus: from the panel's menu the field
    // is only read into its value (its exit, with its message for a code that needs a price,
    // does not run), so the amount it would compute is not there and the save is refused;
    // the button takes the focus, so the field is left first and its amount computed.
    void lineFormSaveReadsTheFocusedPrice_data() {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("stored"); // the stored amount, empty: nothing stored
        QTest::newRow("menu, no price")
            << true << "0" << QStringList{"Impuesto Calculado no debe ser cero!", "No Graba"} << QString();
        QTest::newRow("button, no price")
            << false << "0"
            << QStringList{"No tiene Precio de Operación", "Impuesto Calculado no debe ser cero!", "No Graba"}
            << QString();
        QTest::newRow("menu, a price above the VIR")
            << true << "5000" << QStringList{"Impuesto Calculado no debe ser cero!", "No Graba"} << QString();
        QTest::newRow("button, a price above the VIR") << false << "5000" << QStringList() << "5000.00";
    }
    void lineFormSaveReadsTheFocusedPrice() {
        QFETCH(bool, fromMenu);
        QFETCH(QString, price);
        QFETCH(QStringList, messages);
        QFETCH(QString, stored);
        const DeedKey k = deed_fixture::key(12);
        inANewLine(k, 13, [&] {
            QzPanel* form = loaded("WCARGAPADRONMODIF");
            typeIn("edtQZVPpadpadreg", "1");
            typeIn("edtQZVPpadpadpad", "4711");
            typeIn("edtQZVPpadcert", "1");
            typeIn("edtQZVPpadfecreg", "01/03/2023");
            typeIn("edtQZVPpadparteind", "100");
            typeIn("edtQZVPpadvalfis", "1000"); // VIR 3000.00
            auto* field = widget(form, "edtQZVPpadpreccon");
            field->setFocus(Qt::TabFocusReason);
            settle();
            field->selectAll();
            field->del();
            keys(field, price);
            if (fromMenu)
                QCOMPARE(form->runMenuCommand(QStringLiteral("&Grabar")), CommandResult::Done);
            else
                click(form, "qzBtn28");
            settle();
            QCOMPARE(bool(loaded("WCARGAPADRONMODIF")), messages.contains("No Graba"));
        });
        QCOMPARE(bench.msgs().texts(), messages);
        const auto line = support::readParcelLine(k, 1, 1);
        QCOMPARE(line ? line->amount.toString() : QString(), stored);
    }

    // A certificate date that does not read is told in an OK box titled "CargaPadronModif";
    // the line form's "Cerrar", Esc and close box close it storing nothing and asking
    // nothing, a typed line included.
    void lineFormClosesWithoutAsking_data() { closingWays(); }
    void lineFormClosesWithoutAsking() {
        QFETCH(QString, how);
        const DeedKey k = deed_fixture::key(12);
        Money total;
        withList(k, total, [&] {
            through(
                "WCARGAPADRONMODIF", [] { click(list(), "qzBtn39"); },
                [&](QzPanel& form) {
                    typeIn("edtQZVPpadpadpad", "4711");
                    typeIn("edtQZVPpadfecreg", "31/02/2023");
                    QCOMPARE(bench.msgs().texts(), QStringList{"Fecha inválida"});
                    QCOMPARE(bench.msgs().shown[0].title, QString("CargaPadronModif"));
                    QCOMPARE(bench.msgs().shown[0].style, int(Msg::OkOnly));
                    typeIn("edtQZVPpadfecreg", "28/02/2023");
                    widget<QPushButton>(&form, "qzBtn28")->setFocus(Qt::TabFocusReason); // off the share
                    settle();
                    closesWithoutAWord(&form, how, bench.msgs());
                });
        });
        QCOMPARE(blocksOf(db(), k), QList<int>());
    }

    // Tab walks the line form's fields in their order, the locked ones in their places: the
    // base first, the VIR after the valuation, the amount after the price, then the buttons.
    void lineFormTabOrder() {
        const QStringList order{
            "edtQZVOperabaseimp", "cmbQZVPpadpadlet", "edtQZVPpadpadreg", "edtQZVPpadpadpad",
            "edtQZVPpadpadph",    "edtQZVPpadcert",   "edtQZVPpadfecreg", "edtQZVPpadparteind",
            "cmbQZVPpadtinmue",   "edtQZVPpadvalfis", "edtQZVPpadvir",    "edtQZVPpadpreccon",
            "edtQZVPpadimporte",  "qzBtn28",          "Btn_cancel"};
        inANewLine(deed_fixture::key(12), kCode,
                   [&] { QCOMPARE(support::drive::tabOrder(loaded("WCARGAPADRONMODIF"), order), order); });
    }

    // The VIR and the amount are stored as the values on screen give them, whatever
    // order the fields were filled in: the share changed after the valuation was left,
    // the price left last. Saved from the panel's menu.
    void lineFormStoresWhatTheScreenShows() {
        const DeedKey k = deed_fixture::key(12);
        Money total;
        withList(k, total, [] {
            throughLineForm("qzBtn39", [] {
                typeParcel({.share = "50", .type = "U", .valuation = "1000.01", .price = "0"});
                typeIn("edtQZVPpadparteind", "33.33");
                QCOMPARE(text(loaded("WCARGAPADRONMODIF"), "edtQZVPpadvir"), QString("666.61"));
                // The "Grabar" item of the panel's menu saves as the button does.
                QCOMPARE(loaded("WCARGAPADRONMODIF")->runMenuCommand(QStringLiteral("&Grabar")),
                         CommandResult::Done);
            });
            click(list(), "qzBtn44");
        });
        const auto stored = support::readParcelLine(k, 1, 1);
        QVERIFY(stored);
        QCOMPARE(stored->vir, Money::fromRaw(6666067));    // 1000.01 x 2 x 33.33 / 100
        QCOMPARE(stored->amount, Money::fromRaw(6666067)); // no price: the VIR
        QCOMPARE(stored->share, Money::fromRaw(333300));
        QCOMPARE(stored->certificateDate, QzDate::fromYmd(2023, 3, 1));
        QCOMPARE(total, Money::fromRaw(6666067));
    }

    // The register digit is selected whole after every change, so that the next key replaces
    // it; shown while another field has the focus it looks unselected, and it is selected
    // whole when it gets the focus.
    void registerSelectedOnlyInTheFieldTypedIn() {
        inANewLine(deed_fixture::key(12), kCode, [] {
            auto* reg = qobject_cast<QLineEdit*>(widget(loaded("WCARGAPADRONMODIF"), "edtQZVPpadpadreg"));
            QVERIFY(reg);
            QVERIFY(!reg->hasFocus());
            QVERIFY(!reg->hasSelectedText());
            reg->setFocus(Qt::OtherFocusReason);
            settle();
            QCOMPARE(reg->selectedText(), QString("0"));
            QTest::keyClicks(reg, "7");
            QCOMPARE(reg->selectedText(), QString("7"));
            QTest::keyClicks(reg, "8");
            QCOMPARE(reg->text(), QString("8"));
        });
    }

    // "Modificar" on the third row: once the line form has closed, the list is reloaded
    // with its first row current.
    void modifyReloadsFromTheFirstRow() {
        const DeedKey k = deed_fixture::key(12);
        Money total;
        withList(k, total, [] {
            addParcel({.price = "4000"});
            addParcel({.price = "5000"});
            addParcel({.price = "6000"});
            auto* grid = list()->findChild<WorkGrid*>(QStringLiteral("ctrS17gs"));
            selectRow(list(), 2);
            QCOMPARE(grid->currentRowIndex(), 2);
            throughLineForm("qzBtn40", [] {
                QCOMPARE(text(loaded("WCARGAPADRONMODIF"), "edtQZVPpadimporte"), QString("6000.00"));
                typeIn("edtQZVPpadpreccon", "7000");
                click(loaded("WCARGAPADRONMODIF"), "qzBtn28");
            });
            QCOMPARE(rowsOf(list()), QStringList({"1:4000.00", "2:5000.00", "3:7000.00"}));
            QCOMPARE(grid->currentRowIndex(), 0);
        });
        QCOMPARE(bench.msgs().texts(), QStringList());
    }

    // The lines read again while another user holds the file: told once, and the count and
    // total blank, never those of an operation without lines; read again, they count.
    void linesThatCouldNotBeReadAreNotCounted_data() {
        QTest::addColumn<bool>("view");
        QTest::newRow("the list") << false;
        QTest::newRow("the view") << true;
    }
    void linesThatCouldNotBeReadAreNotCounted() {
        QFETCH(bool, view);
        const DeedKey k = deed_fixture::key(12);
        addBlockWithLines(db(), k, 1, kCode, 2);
        const auto check = [this](QzPanel* p) {
            QCOMPARE(text(p, "edtQZVXson"), QString("2"));
            const QString total = text(p, "edtQZVXtotal");
            QVERIFY(!total.isEmpty());
            {
                support::HeldByAnotherUser held(bench.data(), support::HeldByAnotherUser::Kind::Committing);
                QVERIFY(held.ok());
                bench.msgs().clear();
                QTest::keyClick(p->findChild<WorkGrid*>(QStringLiteral("ctrS17gs")), Qt::Key_F5);
            }
            QCOMPARE(bench.msgs().texts().size(), 1);
            QCOMPARE(text(p, "edtQZVXson"), QString());
            QCOMPARE(text(p, "edtQZVXtotal"), QString());
            support::drawn::screenshot(p, p->panelName() + QStringLiteral(" unread"));
            QTest::keyClick(p->findChild<WorkGrid*>(QStringLiteral("ctrS17gs")), Qt::Key_F5);
            QCOMPARE(bench.msgs().texts().size(), 1);
            QCOMPARE(text(p, "edtQZVXson"), QString("2"));
            QCOMPARE(text(p, "edtQZVXtotal"), total);
        };
        DeedKey deed = k;
        QString description = QStringLiteral("compraventa");
        qint16 code = kCode;
        Money total;
        if (view)
            through(
                "WPARTIDAINMOBI2", [&] { QVERIFY(parcelView.call(deed, description, code)); },
                [&](QzPanel& p) { check(&p); }, After::Close);
        else
            withList(k, total, [&] { check(list()); });
    }

    // "Modificar" while another user holds the file: the line form cannot read the line, tells
    // it once and does not open; the list, in which nothing changed, is not read again (it
    // would tell the failure once more) and stays on the row it was on.
    void aLineFormThatDoesNotOpenLeavesTheListAsItWas() {
        const DeedKey k = deed_fixture::key(12);
        Money total;
        withList(k, total, [this] {
            addParcel({.price = "4000"});
            addParcel({.price = "5000"});
            selectRow(list(), 1);
            const auto opened =
                whenOpen("WCARGAPADRONMODIF", [](QzPanel& p) { p.unloadWithoutQuestion(CloseReason::User); });
            {
                support::HeldByAnotherUser held(bench.data(), support::HeldByAnotherUser::Kind::Committing);
                QVERIFY(held.ok());
                bench.msgs().clear();
                click(list(), "qzBtn40");
            }
            QVERIFY(!*opened);
            QCOMPARE(bench.msgs().texts().size(), 1);
            QVERIFY2(bench.msgs().texts()[0].startsWith("Error No. "), qPrintable(bench.msgs().texts()[0]));
            QCOMPARE(rowsOf(list()), QStringList({"1:4000.00", "2:5000.00"}));
            QCOMPARE(list()->findChild<WorkGrid*>(QStringLiteral("ctrS17gs"))->currentRowIndex(), 1);
            QCOMPARE(text(list(), "edtQZVXtotal"), QString("9000.00"));
        });
    }

    // A code that needs a price, on a line whose amount came from a price: the price set to
    // 0 is told when it is left and the amount stays; the save then stores the VIR as the
    // amount.
    void priceTakenAwayStoresTheVir() {
        const DeedKey k = deed_fixture::key(12);
        Money total;
        withList(
            k, total,
            [] {
                addParcel({.share = "50", .type = "R", .valuation = "1000", .price = "2000"}); // VIR 1500
                QCOMPARE(rowsOf(list()), QStringList{"1:2000.00"});
                selectRow(list(), 0);
                throughLineForm("qzBtn40", [] {
                    typeIn("edtQZVPpadpreccon", "0");
                    QCOMPARE(text(loaded("WCARGAPADRONMODIF"), "edtQZVPpadimporte"), QString("2000.00"));
                    click(loaded("WCARGAPADRONMODIF"), "qzBtn28");
                    QVERIFY(!loaded("WCARGAPADRONMODIF")); // stored and closed
                });
                QCOMPARE(rowsOf(list()), QStringList{"1:1500.00"});
            },
            13);
        QCOMPARE(bench.msgs().texts(), QStringList{"No tiene Precio de Operación"});
        const auto stored = support::readParcelLine(k, 1, 1);
        QVERIFY(stored);
        QCOMPARE(stored->amount, Money::fromInt(1500));
        QCOMPARE(stored->vir, Money::fromInt(1500));
        QVERIFY(stored->price.isZero());
    }

    // How the panels look (kept for review: NOVAL_GRAB_PANELS names a folder).
    void grabs() {
        const QString folder = qEnvironmentVariable("NOVAL_GRAB_PANELS");
        if (folder.isEmpty()) QSKIP("NOVAL_GRAB_PANELS not set");
        const DeedKey k = deed_fixture::key(12);
        addBlockWithLines(db(), k, 1, kCode, 3);
        Money total;
        withList(k, total, [&] {
            list()->grab().save(folder + "/wpartidainmobiliaria.png");
            throughLineForm("qzBtn39", [&] {
                typeParcel({.share = "50", .valuation = "1000", .price = "2000"});
                loaded("WCARGAPADRONMODIF")->grab().save(folder + "/wcargapadronmodif.png");
            });
        });
    }
};

QTEST_MAIN(TstParcelPanels)
#include "tst_parcel_panels.moc"
