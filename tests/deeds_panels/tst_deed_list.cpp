// The deed list WOPERACIONES offscreen over fixture declarations: what it lists and its
// totals, the period text and due date, the row colours, the actions with their
// conditions and questions (answers scripted), the reloads, and the recomputation of the
// declaration however the list is closed.

#include "core/messages.h"
#include "data/cursor.h"
#include "declarations/panels/declarations_objects.h"
#include "deeds/panels/deed_list_calls.h"
#include "deeds/panels/deed_list_rows.h"
#include "deeds/panels/deeds_objects.h"
#include "deeds/panels/woperaciones.h"
#include "support/drawn_text.h"
#include "support/panel_driving.h"
#include "support/test_database.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/named_entries.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using namespace deed_list;
using support::drive::cell;

namespace {

const QString kAgent = QStringLiteral("S-0001");

support::DeedHeader deed(int number, Money total, const QString& annulled = QString(), int voucher = 0,
                         QzDate paid = QzDate()) {
    support::DeedHeader h;
    h.pcabEsNro = number;
    h.pcabTotalSel = total;
    h.pcabAnula = annulled;
    h.pcabPadNom = QStringLiteral("CONTRIBUYENTE %1").arg(number);
    h.extra.push_back([voucher, paid](db::Cursor& c) {
        c.set("PCabBoleta", voucher);
        c.set("PCabBolFPago", paid);
    });
    return h;
}

WOPERACIONES* list() {
    return static_cast<WOPERACIONES*>(QzPanel::loadedPanel(QStringLiteral("WOPERACIONES")));
}

QString fieldText(const char* name) {
    auto* e = list()->findChild<QLineEdit*>(QString::fromLatin1(name));
    return e ? e->text() : QStringLiteral("<none>");
}

QPushButton* button(const char* name) {
    return list()->findChild<QPushButton*>(QString::fromLatin1(name));
}

QColor background(int row, int column) {
    auto* m = list()->grid()->model();
    return m->data(m->index(row, column), Qt::BackgroundRole).value<QColor>();
}

// Opens the list on a declaration, runs `body` while it is open, then closes it.
void withList(const std::function<void()>& body, qint16 form = 0, QString agent = kAgent, qint16 year = 2023,
              qint16 month = 5, qint16 sequence = 0) {
    support::drive::through(
        "WOPERACIONES", [&] { WOPERACIONES::QZObjDsp(form, agent, year, month, sequence); },
        [&](QzPanel& p) {
            body();
            if (list()) p.unload(CloseReason::User);
        });
}

} // namespace

class TstDeedList : public QObject {
    Q_OBJECT
    std::unique_ptr<MainForm> main;
    std::unique_ptr<support::TempDataFolder> data;
    std::unique_ptr<Msg::Scripted> msgs;
    QStringList called;
    bool certificateOutput = true; // what the certificate print stand-in answers

    db::Database& db() { return data->db(); }
    void add(const support::DeedHeader& h) { QVERIFY(support::insertDeedHeader(db(), h)); }
    int storedInt(int number, const char* field) {
        db::Cursor c(db(), "PERCABE", "IPERCABE");
        if (!c.find({kAgent, "A", number, 2023, 0, 0})) return -999;
        return c.int32(QString::fromLatin1(field));
    }
    QString storedText(int number, const char* field) {
        db::Cursor c(db(), "PERCABE", "IPERCABE");
        c.find({kAgent, "A", number, 2023, 0, 0});
        return c.text(QString::fromLatin1(field));
    }
    // Records a call as its name and arguments separated by blanks.
    template <class... A> void record(const char* name, const A&... args) {
        QStringList words{QString::fromLatin1(name)};
        ((words << QVariant::fromValue(args).toString()), ...);
        called << words.join(QLatin1Char(' '));
    }
    // Installs every entry of the other subsystems as a recorder.
    void installCalls() {
        auto declaration = [this](const char* name) {
            return [this, name](QString& a, qint16& y, qint16& m, qint16& s) {
                called << QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(QString::fromLatin1(name), a)
                              .arg(y)
                              .arg(m)
                              .arg(s);
            };
        };
        newDeed.install(declaration("new"));
        newForeignDeed.install(declaration("foreign"));
        recomputeDeclaration.install(declaration("recompute"));
        modifyDeed.install([this](DeedKey& k, qint16& dy, qint16& dm, qint16& ds) {
            record("modify", k.agent, k.year, k.bis, k.number, k.protocol, k.sequence, dy, dm, ds);
        });
        deed_list::printCertificate.install(
            [this](QString& a, qint32& n, qint16& y, qint16& s, Report::Outcome& outcome) {
                record("print", a, n, y, s);
                outcome = certificateOutput ? Report::Outcome::Output : Report::Outcome::NotOutput;
            });
        markCertificatePrinted.install([this](DeedKey& k) {
            record("mark", k.agent, k.year, k.bis, k.number, k.protocol, k.sequence);
            data->db().exec("UPDATE PERCABE SET PCabImpreso = 1 WHERE PCabEsNro = ?1", {k.number});
        });
        advancePayment.install([this](DeedKey& k, QzDate& due, qint32& v, Money& amount, QzDate& paid) {
            record("pay", k.agent, k.year, k.bis, k.number, k.protocol, k.sequence,
                   due.date().toString(Qt::ISODate), v, amount.toString(2),
                   paid.isEmpty() ? QStringLiteral("-") : paid.date().toString(Qt::ISODate));
        });
    }

private slots:
    void initTestCase() {
        QZ_DISP_MOD::setShutdownPause(0);
        main = std::make_unique<MainForm>();
    }
    void cleanupTestCase() { main.reset(); }
    void init() {
        QZ_DISP_MOD::resetForTests();
        QZ_DISP_MOD::setEndAction([] {});
        data = std::make_unique<support::TempDataFolder>();
        QVERIFY(data->ok());
        msgs = std::make_unique<Msg::Scripted>();
        called.clear();
        installCalls();
        declarations::installDeedListReads();
        QVERIFY(support::insertAgent(db(), {}));
        support::Agent other;
        other.maeAgente = "S-0002";
        other.maeNombre = "OTRO ESCRIBANO";
        QVERIFY(support::insertAgent(db(), other));
        QVERIFY(support::insertDeclaration(db(), {}));
        main->resize(1000, 700);
        main->show();
    }
    void cleanup() {
        for (QzPanel* p : QzPanel::loadedPanels())
            p->unload(CloseReason::MainWindow);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        msgs.reset();
        data.reset();
    }

    void listsTheDeclarationsDeedsWithTheirTotals() {
        add(deed(1, Money::fromInt(100)));                                        // live
        add(deed(2, Money::fromInt(100), "S", 9, QzDate::fromYmd(2023, 6, 1)));   // annulled, paid voucher
        add(deed(3, Money::fromInt(50), "", 4));                                  // voucher without payment
        add(deed(4, Money::fromRaw(305000), "", 5, QzDate::fromYmd(2023, 6, 2))); // paid voucher, 30.50
        support::DeedHeader otherMonth = deed(5, Money::fromInt(7));
        otherMonth.decMes = 6;
        add(otherMonth);
        support::DeedHeader otherSequence = deed(6, Money::fromInt(7));
        otherSequence.decSec = 1;
        add(otherSequence);
        support::DeedHeader otherAgent = deed(1, Money::fromInt(7));
        otherAgent.maeAgente = "S-0002";
        add(otherAgent);
        withList([] {
            WOPERACIONES* p = list();
            QCOMPARE(p->grid()->model()->rowCount(), 4);
            QCOMPARE(cell(list(), 0, ColNumber), QString("1"));
            QCOMPARE(cell(list(), 3, ColNumber), QString("4"));
            QCOMPARE(cell(list(), 3, ColTotal), QString("30.50"));
            QCOMPARE(cell(list(), 0, ColName), QString("CONTRIBUYENTE 1"));
            QCOMPARE(cell(list(), 1, ColPaymentDate), QString("01/06/2023"));
            QCOMPARE(cell(list(), 0, ColPaymentDate), QString());
            // Counted: all four; amount: the live ones; paid vouchers: live deed 4 only.
            QCOMPARE(fieldText("edtQZVXperce"), QString("4"));
            QCOMPARE(fieldText("edtQZVPcabtotalsel"), QString("180.50"));
            QCOMPARE(fieldText("edtQZVXpagos"), QString("1"));
            QCOMPARE(fieldText("edtQZVXtotalpago"), QString("30.50"));
            QCOMPARE(p->totals().liveAmount, Money::fromRaw(1805000));
            QCOMPARE(fieldText("edtQZVPeriodo"), QString("2023/05-0"));
            QCOMPARE(p->dueDate(), QzDate::fromYmd(2023, 6, 9));
            // Column 24 of every loaded row is unticked.
            auto* m = p->grid()->model();
            for (int r = 0; r < 4; ++r)
                QCOMPARE(m->data(m->index(r, ColCertAnnulled), Qt::CheckStateRole).toInt(),
                         int(Qt::Unchecked));
            // The agent is fixed: its combo shows the name (theFixedAgentIsLocked); the period
            // combo is hidden.
            auto* agent = p->findChild<QComboBox*>("dynQZVMaeagente");
            QCOMPARE(agent->currentText(), QString("ESCRIBANO DE PRUEBA"));
            QVERIFY(p->findChild<QComboBox*>("dynQZVXperiodo")->isHidden());
            QVERIFY(button("Btn_extra")->isHidden());
            QCOMPARE(button("Btn_activa")->toolTip(), QString("Activa Escritura Sin Efecto"));
        });
    }

    // The agent given is locked in its combo: drawn as any combo (not greyed out as a control
    // that does not apply), while neither a click nor a key chooses another agent; as a
    // locked list it takes no focus: the list opens on its grid and Tab passes over it.
    void theFixedAgentIsLocked() {
        QApplication::setActiveWindow(main.get()); // the focus is a real one
        withList([] {
            auto* agent = list()->findChild<QComboBox*>("dynQZVMaeagente");
            QVERIFY(agent->isEnabled());
            QCOMPARE(QApplication::focusWidget(), list()->grid());
            for (Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_O, Qt::Key_F4})
                QTest::keyClick(agent, key);
            QTest::mouseClick(list()->childAt(agent->geometry().center()), Qt::LeftButton);
            QVERIFY(!agent->view()->isVisible());
            QCOMPARE(QApplication::focusWidget(), list()->grid());
            // Tab passes over it: from the last field round to the grid.
            list()->findChild<QLineEdit*>("edtQZVXtotalpago")->setFocus(Qt::OtherFocusReason);
            support::drive::tab();
            QCOMPARE(QApplication::focusWidget(), list()->grid());
            QCOMPARE(agent->currentText(), QString("ESCRIBANO DE PRUEBA"));
            QCOMPARE(list()->workingAgent(), kAgent);
        });
        QApplication::setActiveWindow(nullptr);
    }

    // Of the totals, only the count of deeds is drawn in the fixed-pitch face; the amounts
    // and the count of paid vouchers take the panel's own face.
    void onlyTheDeedCountIsInTheFixedPitchFace() {
        withList([] {
            const auto family = [](const char* name) {
                return list()->findChild<QLineEdit*>(QString::fromLatin1(name))->font().family();
            };
            const QString fixedPitch = family("edtQZVPeriodo"); // "Courier New" as mapped here
            QCOMPARE(family("edtQZVXperce"), fixedPitch);
            for (const char* name : {"edtQZVPcabtotalsel", "edtQZVXpagos", "edtQZVXtotalpago"}) {
                QVERIFY2(family(name) != fixedPitch, name);
                QCOMPARE(family(name), list()->font().family());
            }
        });
    }

    // The declaration's deeds in IPERCABE order (protocol, number, year, bis, sequence),
    // however they were stored, with the agent's trailing blanks not counting; deeds of
    // its other declarations and of other agents are not listed.
    void listsTheDeclarationsDeedsInKeyOrder() {
        const auto stored = [](const char* protocol, int number, int year, int bis, int decMonth = 5,
                               const char* agent = "S-0001") {
            support::DeedHeader h = deed(number, Money::fromInt(1));
            h.maeAgente = QString::fromLatin1(agent);
            h.pcabEsPro = QString::fromLatin1(protocol);
            h.pcabEsAno = year;
            h.pcabEsBis = bis;
            h.decMes = decMonth;
            return h;
        };
        add(stored("B", 5, 2023, 0));
        add(stored("A", 10, 2023, 0));
        add(stored("A", 2, 2023, 1));
        add(stored("A", 3, 2023, 0, 6)); // another month
        add(stored("A", 2, 2023, 0));
        add(stored("A", 7, 2023, 0, 5, "S-0001 "));
        add(stored("A", 1, 2023, 0, 5, "S-0002")); // another agent
        add(stored("A", 2, 2022, 0));
        withList([] {
            QStringList keys;
            for (int r = 0; r < list()->grid()->model()->rowCount(); ++r)
                keys << QStringList{cell(list(), r, ColProtocol), cell(list(), r, ColNumber),
                                    cell(list(), r, ColDeedYear), cell(list(), r, ColBis)}
                            .join('-');
            QCOMPARE(keys.join(' '),
                     QStringLiteral("A-2-2022-0 A-2-2023-0 A-2-2023-1 A-7-2023-0 A-10-2023-0 B-5-2023-0"));
            QCOMPARE(fieldText("edtQZVXperce"), QString("6"));
        });
    }

    // Enter in the grid runs the list's Enter (nothing reloads) and moves to the next cell of
    // the row, as Tab does there; the focus stays in the grid.
    void enterMovesToTheNextCell() {
        add(deed(1, Money::fromInt(10)));
        add(deed(2, Money::fromInt(10)));
        QApplication::setActiveWindow(main.get()); // the keys go where the focus is
        withList([] {
            WorkGrid* grid = list()->grid();
            grid->setFocus(Qt::OtherFocusReason);
            grid->setCurrentCell(1, ColNumber);
            QTest::keyClick(grid, Qt::Key_Return);
            QVERIFY(list());
            QCOMPARE(QApplication::focusWidget(), grid);
            QCOMPARE(grid->currentRowIndex(), 1);
            int next = ColNumber + 1;
            while (grid->isColumnHidden(next))
                ++next;
            QCOMPARE(grid->currentColumnIndex(), next);
        });
        QApplication::setActiveWindow(nullptr);
    }

    // The four totals are shown once the load has ended, never a count under way.
    void totalsAreShownOnceTheLoadHasEnded() {
        for (int n = 1; n <= 3; ++n)
            add(deed(n, Money::fromInt(10)));
        withList([this] {
            QCOMPARE(fieldText("edtQZVXperce"), QString("3"));
            for (int n = 4; n <= 5; ++n)
                add(deed(n, Money::fromInt(10)));
            QSignalSpy counts(list()->findChild<QLineEdit*>("edtQZVXperce"), &QLineEdit::textChanged);
            QSignalSpy amounts(list()->findChild<QLineEdit*>("edtQZVPcabtotalsel"), &QLineEdit::textChanged);
            QTest::keyClick(list()->grid(), Qt::Key_F5);
            QCOMPARE(list()->grid()->model()->rowCount(), 5);
            const auto texts = [](const QSignalSpy& spy) {
                QStringList t;
                for (const QList<QVariant>& args : spy)
                    t << args.at(0).toString();
                return t.join(' ');
            };
            QCOMPARE(texts(counts), QStringLiteral("0 5")); // the reset, then the whole count
            QCOMPARE(texts(amounts), QStringLiteral("0.00 50.00"));
        });
    }

    // What the list shows of its 27 columns: the header's captions in their order, each
    // drawn whole inside its section, the widths the list gives them, the six columns it
    // keeps hidden, and every cell closed to input but the certificate mark's check box.
    void theColumnsAsShown() {
        add(deed(1, Money::fromInt(10)));
        withList([] {
            WorkGrid* grid = list()->grid();
            const QHeaderView* header = grid->horizontalHeader();
            QCOMPARE(header->count(), 27);
            QStringList captions, shown;
            QList<int> hidden;
            for (int c = 0; c < header->count(); ++c) {
                captions << header->model()->headerData(c, Qt::Horizontal).toString();
                if (header->isSectionHidden(c))
                    hidden << c;
                else
                    shown << captions.last();
            }
            QCOMPARE(captions, QStringList({"Agente",        "Protoc",        "Escritura", "Año",
                                            "Bis",           "Sec",           "Fecha",     "Padron Nro",
                                            "Cant Oper",     "Total Sellado", "Nombre",    "Cuit",
                                            "Nro Cons",      "Año Cons",      "Boleta",    "Fecha Pago",
                                            "Fecha Graba",   "Mes",           "Año",       "Impreso",
                                            "Anula",         "Año DDJJ",      "Mes DDJJ",  "Secuencia DDJJ",
                                            "Const Anulada", "Nro Liq",       "Año Liq"}));
            QCOMPARE(hidden, (QList<int>{ColAgent, ColTaxpayer, ColDecYear, ColDecMonth, ColDecSequence,
                                         ColCertAnnulled}));
            QStringList drawn, cut;
            QHash<int, int> widths;
            for (const support::drawn::HeaderSection& s : support::drawn::headerSections(grid)) {
                drawn << s.drawn;
                widths[s.column] = s.width;
                if (!s.whole) cut << s.caption + QStringLiteral(" as ") + s.drawn;
            }
            QCOMPARE(drawn, shown);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
            QCOMPARE(widths.value(ColName), 4320 / WorkGrid::kTwipsPerPixel);
            QCOMPARE(widths.value(ColPaymentDate), 1770 / WorkGrid::kTwipsPerPixel);
            const QAbstractItemModel* m = grid->model();
            for (int c = 0; c < ColumnCount; ++c) {
                const Qt::ItemFlags flags = m->flags(m->index(0, c));
                QVERIFY2(bool(flags & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)) ==
                             (c == ColCertAnnulled),
                         qPrintable(captions[c]));
            }
            QVERIFY(m->flags(m->index(0, ColCertAnnulled)) & Qt::ItemIsUserCheckable);
            QCOMPARE(m->data(m->index(0, ColCertAnnulled), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        });
    }

    // Texts and dates read from the left, numbers from the right.
    void cellAlignmentByColumn() {
        add(deed(1, Money::fromInt(10), "", 3, QzDate::fromYmd(2023, 6, 1)));
        withList([] {
            const QList<int> left{ColAgent,       ColProtocol,  ColDate,    ColName,
                                  ColPaymentDate, ColStoreDate, ColAnnulled};
            auto* m = list()->grid()->model();
            for (int c = 0; c < ColumnCount; ++c) {
                const auto align = Qt::Alignment(m->data(m->index(0, c), Qt::TextAlignmentRole).toInt());
                QVERIFY2((align & Qt::AlignHorizontal_Mask) ==
                             (left.contains(c) ? Qt::AlignLeft : Qt::AlignRight),
                         qPrintable(QString::number(c)));
            }
        });
    }

    // The widest value each number field and each column holds is drawn whole.
    void theWidestValuesAreDrawnWhole() {
        add(deed(1, Money::fromInt(10), "", 3, QzDate::fromYmd(2023, 6, 1)));
        withList([] {
            support::drawn::fillWidest(list());
            support::drive::settle();
            support::drawn::screenshot(list(), QStringLiteral("WOPERACIONES widest"));
            const QStringList cut = support::drawn::cutNumbers(list());
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        });
    }

    void anEmptyDeclarationShowsZeroTotalsAndAMissingOneNoDueDate() {
        withList(
            [] {
                QCOMPARE(list()->grid()->model()->rowCount(), 0);
                QCOMPARE(fieldText("edtQZVXperce"), QString("0"));
                QCOMPARE(fieldText("edtQZVPcabtotalsel"), QString("0.00"));
                QCOMPARE(fieldText("edtQZVXpagos"), QString("0"));
                QCOMPARE(fieldText("edtQZVXtotalpago"), QString("0.00"));
                QVERIFY(list()->dueDate().isEmpty());
            },
            0, kAgent, 2023, 7, 0);
    }

    // The deeds reloaded while another user holds the file: told once, and the four totals
    // blank, never those of a declaration without deeds. "Imprime Constancia" on the list
    // that shows no deed reads it again rather than answer that there is no certificate.
    void aListThatCouldNotBeReadShowsNoTotals() {
        add(deed(1, Money::fromInt(10)));
        add(deed(2, Money::fromInt(20)));
        withList([this] {
            QCOMPARE(fieldText("edtQZVPcabtotalsel"), QString("30.00"));
            {
                support::HeldByAnotherUser held(*data, support::HeldByAnotherUser::Kind::Committing);
                QVERIFY(held.ok());
                QTest::keyClick(list()->grid(), Qt::Key_F5);
            }
            QCOMPARE(msgs->texts().size(), 1);
            QVERIFY2(msgs->texts()[0].startsWith("Error No. "), qPrintable(msgs->texts()[0]));
            QCOMPARE(list()->grid()->model()->rowCount(), 0);
            for (const char* total :
                 {"edtQZVXperce", "edtQZVPcabtotalsel", "edtQZVXpagos", "edtQZVXtotalpago"})
                QVERIFY2(fieldText(total).isEmpty(), total);
            support::drawn::screenshot(list(), QStringLiteral("WOPERACIONES unread"));
            msgs->clear();
            button("Btn_emision")->click();
            QCOMPARE(msgs->texts(), QStringList());
            QVERIFY(called.isEmpty());
            QCOMPARE(list()->grid()->model()->rowCount(), 2);
            QCOMPARE(fieldText("edtQZVXperce"), QString("2"));
            QCOMPARE(fieldText("edtQZVPcabtotalsel"), QString("30.00"));
        });
    }

    // A stretch of a long list that cannot be read once the first page is shown: told once,
    // and the totals stay blank, not those of the deeds read so far.
    void aStretchThatCouldNotBeReadLeavesTheTotalsBlank() {
        for (int n = 1; n <= 250; ++n)
            add(deed(n, Money::fromInt(1)));
        withList([this] {
            support::drive::settle();
            QCOMPARE(fieldText("edtQZVXperce"), QString("250"));
            QTest::keyClick(list()->grid(), Qt::Key_F5); // the first page now, the rest later
            QVERIFY(!list()->grid()->list()->endOfBase());
            {
                support::HeldByAnotherUser held(*data, support::HeldByAnotherUser::Kind::Committing);
                QVERIFY(held.ok());
                support::drive::settle();
            }
            support::drive::settle();
            QCOMPARE(msgs->texts().size(), 1);
            QVERIFY(list()->grid()->model()->rowCount() < 250);
            QCOMPARE(fieldText("edtQZVXperce"), QString());
            QCOMPARE(fieldText("edtQZVPcabtotalsel"), QString());
        });
    }

    // The declaration's due date that could not be read when the list opened (told then) is
    // read again by "Genera Boleta de Pago": while it still cannot be, told once more and no
    // voucher is issued on an empty due date; once it reads, the voucher gets it.
    void aDueDateThatCouldNotBeReadIsReadAgainForTheVoucher() {
        add(deed(1, Money::fromInt(10)));
        const QString index =
            db().scalar("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = 'IDECLARA'")
                .toString();
        QVERIFY(!index.isEmpty());
        QVERIFY(db().exec("DROP INDEX IDECLARA"));
        withList([&] {
            QCOMPARE(msgs->texts().size(), 1);
            QCOMPARE(list()->grid()->model()->rowCount(), 1);
            list()->grid()->setCurrentCell(0, ColNumber);
            msgs->clear();
            button("Btn_pago")->click();
            QCOMPARE(msgs->texts().size(), 1);
            QVERIFY2(msgs->texts()[0].startsWith("Error No. "), qPrintable(msgs->texts()[0]));
            QVERIFY(called.isEmpty());
            QVERIFY(db().exec(index));
            msgs->clear();
            button("Btn_pago")->click();
            QCOMPARE(msgs->texts(), QStringList());
            QCOMPARE(called, QStringList({"pay S-0001 2023 0 1 A 0 2023-06-09 0 10.00 -"}));
        });
    }

    void periodText_data() {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("sequence");
        QTest::addColumn<QString>("text");
        QTest::newRow("rectifying") << 2023 << 5 << 1 << "2023/05-1";
        QTest::newRow("december, first") << 2023 << 12 << 0 << "2023/12-0";
        QTest::newRow("sequence 12 shows its first digit") << 2023 << 5 << 12 << "2023/05-1";
    }
    void periodText() {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, sequence);
        QFETCH(QString, text);
        withList([&] { QCOMPARE(fieldText("edtQZVPeriodo"), text); }, 0, kAgent, qint16(year), qint16(month),
                 qint16(sequence));
    }

    void rowColoursByState() {
        add(deed(1, Money::fromInt(10)));
        add(deed(2, Money::fromInt(10), "S"));
        add(deed(3, Money::fromInt(10), "S", 4));
        add(deed(4, Money::fromInt(10), "", 5, QzDate::fromYmd(2023, 6, 2)));
        add(deed(5, Money(), "", 0, QzDate::fromYmd(2023, 6, 2)));
        withList([] {
            const QColor none;
            QCOMPARE(background(0, ColTotal), none);
            // Every column of the annulled deed but the agent, sequence and taxpayer ones,
            // the hidden ones included.
            for (int c = 0; c < ColumnCount; ++c)
                QVERIFY2(
                    background(1, c) ==
                        (c == ColAgent || c == ColSequence || c == ColTaxpayer ? none : QColor(128, 0, 0)),
                    qPrintable(QString::number(c)));
            QCOMPARE(background(2, ColTotal), QColor(0, 0, 255)); // voucher beats annulled
            QCOMPARE(background(3, ColPaymentDate), QColor(0, 0, 128));
            QCOMPARE(background(4, ColTotal), none); // payment date without a voucher
            auto* m = list()->grid()->model();
            QCOMPARE(m->data(m->index(1, ColTotal), Qt::ForegroundRole).value<QColor>(),
                     QColor(255, 255, 255));
        });
    }

    // The hidden "Const Anulada" check, the one cell open to input, colours its row dark red
    // on white except the payment date and settlement columns; the deed's own state wins.
    void certificateMarkColoursItsRow() {
        add(deed(1, Money::fromInt(10)));
        add(deed(2, Money::fromInt(10), "S"));
        withList([] {
            auto* m = list()->grid()->model();
            for (int r = 0; r < 2; ++r)
                QVERIFY(m->setData(m->index(r, ColCertAnnulled), Qt::Checked, Qt::CheckStateRole));
            QCOMPARE(background(0, ColTotal), QColor(255, 255, 255));
            QCOMPARE(m->data(m->index(0, ColTotal), Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 0));
            QCOMPARE(background(0, ColPaymentDate), QColor());
            QCOMPARE(background(1, ColTotal), QColor(128, 0, 0));
            QVERIFY(!m->setData(m->index(0, ColTotal), "5", Qt::EditRole)); // every other column is locked
            list()->grid()->setCurrentCell(0, ColNumber);
            list()->ReadSelectedRow();
            QCOMPARE(work::toInt(list()->rowVariables()[ColCertAnnulled]), 1);
        });
    }

    void emptyListActions() {
        withList([this] {
            // Modify has no deed to hand on: nothing is called, nothing is shown.
            button("Btn_modifica")->click();
            button("Btn_pago")->click();
            button("Btn_activa")->click();
            QVERIFY(called.isEmpty());
            QVERIFY(msgs->shown.isEmpty());
            button("Btn_emision")->click();
            QCOMPARE(msgs->texts(), QStringList({"No Imprime Constancia"}));
            QCOMPARE(msgs->shown[0].style, int(Msg::OkOnly | Msg::Information));
            button("Btn_nuevaop")->click();
            QCOMPARE(called, QStringList({"new S-0001 2023 5 0"}));
        });
        QCOMPARE(called.last(), QString("recompute S-0001 2023 5 0"));
    }

    void newDeedIsListedAfterTheReload() {
        newDeed.install([this](QString& a, qint16& y, qint16& m, qint16& s) {
            support::DeedHeader h = deed(8, Money::fromInt(20));
            h.maeAgente = a;
            h.decAno = y;
            h.decMes = m;
            h.decSec = s;
            add(h);
            a = "S-0002"; // what the called panel hands back does not move the list
            // While the called panel runs the list refuses to close, and its other
            // actions wait for the handler guard.
            QVERIFY(!list()->unload(CloseReason::User));
            QTest::keyClick(list()->grid(), Qt::Key_Escape);
            button("Btn_cancel")->click();
            QVERIFY(list());
            button("Btn_emision")->click();
            QVERIFY(msgs->shown.isEmpty());
        });
        withList([] {
            QCOMPARE(list()->grid()->model()->rowCount(), 0);
            button("Btn_nuevaop")->click();
            QCOMPARE(list()->grid()->model()->rowCount(), 1);
            QCOMPARE(fieldText("edtQZVPcabtotalsel"), QString("20.00"));
            QCOMPARE(list()->workingAgent(), kAgent);
            QCOMPARE(list()->grid()->currentIndex().row(), 0);
        });
    }

    void modifyHandsOnTheCurrentDeedAndKeepsThePlace() {
        add(deed(1, Money::fromInt(10)));
        support::DeedHeader bis = deed(2, Money::fromInt(10));
        bis.pcabEsBis = 1;
        add(bis);
        add(deed(3, Money::fromInt(10)));
        withList([this] {
            list()->grid()->setCurrentCell(1, ColNumber);
            button("Btn_modifica")->click();
            QCOMPARE(called, QStringList({"modify S-0001 2023 1 2 A 0 2023 5 0"}));
            QCOMPARE(list()->grid()->currentIndex().row(), 1);
            // After the reload the row variables are blank until the next action.
            QCOMPARE(work::toInt(list()->rowVariables()[ColNumber]), 0);
        });
    }

    // After a header click re-sorts the list, the action hands on the deed the user sees.
    void modifyAfterASortHandsOnTheDeedShown() {
        for (int n : {1, 2, 3})
            add(deed(n, Money::fromInt(10)));
        withList([this] {
            WorkGrid* g = list()->grid();
            QHeaderView* h = g->horizontalHeader();
            const QPoint onNumber(h->sectionViewportPosition(ColNumber) + 5, h->height() / 2);
            for (int clicks = 0; clicks < 2 && cell(list(), 0, ColNumber) != QString("3"); ++clicks)
                QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, onNumber);
            QCOMPARE(cell(list(), 0, ColNumber), QString("3"));
            g->setCurrentCell(0, ColName);
            button("Btn_modifica")->click();
            QCOMPARE(called, QStringList({"modify S-0001 2023 0 3 A 0 2023 5 0"}));
        });
    }

    void printCertificate_data() {
        QTest::addColumn<bool>("printInstalled");
        QTest::addColumn<bool>("output");
        QTest::newRow("printed") << true << true;
        QTest::newRow("given up at the output dialog, printer or file") << true << false;
        QTest::newRow("print routine not built yet") << false << false;
    }
    void printCertificate() {
        QFETCH(bool, printInstalled);
        QFETCH(bool, output);
        if (!printInstalled) deed_list::printCertificate.uninstall();
        certificateOutput = output;
        add(deed(1, Money::fromInt(10)));
        support::DeedHeader withCert = deed(2, Money::fromInt(10), "S");
        withCert.extra.push_back([](db::Cursor& c) {
            c.set("PCabNroCons", 15);
            c.set("PCabAnoCons", 2023);
        });
        add(withCert);
        withList([&] {
            list()->grid()->setCurrentCell(0, ColNumber);
            button("Btn_emision")->click();
            QCOMPARE(msgs->texts(), QStringList({"No Imprime Constancia"}));
            msgs->clear();
            // An annulled deed with a certificate prints it too.
            list()->grid()->setCurrentCell(1, ColNumber);
            button("Btn_emision")->click();
            if (printInstalled) {
                // Marked printed only when the certificate was output: the first real print
                // is never a reprint.
                QCOMPARE(called, output ? QStringList({"print S-0001 15 2023 0", "mark S-0001 2023 0 2 A 0"})
                                        : QStringList({"print S-0001 15 2023 0"}));
                QVERIFY(msgs->shown.isEmpty());
                QCOMPARE(cell(list(), 1, ColPrinted),
                         output ? QString("1") : QString("0")); // shown after the reload
                QCOMPARE(list()->grid()->currentIndex().row(), 1);
            } else {
                QVERIFY(called.isEmpty());
                QCOMPARE(msgs->texts(), QStringList({"Opcion no disponible"}));
                QCOMPARE(cell(list(), 1, ColPrinted), QString("0"));
            }
        });
        QCOMPARE(storedInt(2, "PCabImpreso"), output ? 1 : 0);
        QCOMPARE(storedInt(1, "PCabImpreso"), 0);
    }

    void advancePaymentOnlyForADeedWithATotal() {
        add(deed(1, Money()));
        add(deed(2, Money::fromRaw(125000), "", 7, QzDate::fromYmd(2023, 6, 3)));
        withList([this] {
            list()->grid()->setCurrentCell(0, ColNumber);
            button("Btn_pago")->click();
            QVERIFY(called.isEmpty());
            QVERIFY(msgs->shown.isEmpty());
            list()->grid()->setCurrentCell(1, ColNumber);
            button("Btn_pago")->click();
            QCOMPARE(called, QStringList({"pay S-0001 2023 0 2 A 0 2023-06-09 7 12.50 2023-06-03"}));
            QCOMPARE(list()->grid()->currentIndex().row(), 1); // reloaded keeping its place
        });
    }

    void reactivate_data() {
        QTest::addColumn<bool>("annulled");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QString>("stored");
        QTest::newRow("live deed: no question") << false << 0 << false << "";
        QTest::newRow("annulled, No") << true << int(Msg::No) << true << "S";
        QTest::newRow("annulled, Yes") << true << int(Msg::Yes) << true << "";
    }
    void reactivate() {
        QFETCH(bool, annulled);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(QString, stored);
        add(deed(1, Money::fromInt(40)));
        add(deed(2, Money::fromInt(60), annulled ? "S" : ""));
        if (answer) msgs->answer(answer);
        withList([&] {
            list()->grid()->setCurrentCell(1, ColNumber);
            button("Btn_activa")->click();
            if (asked) {
                QCOMPARE(msgs->texts(),
                         QStringList({"Esta por dejar Activar una Escritura Sin Efecto!. Confirma?"}));
                QCOMPARE(msgs->shown[0].style, int(Msg::YesNo | Msg::Question | Msg::DefaultButton2));
            } else {
                QVERIFY(msgs->shown.isEmpty());
            }
            const bool live = stored.isEmpty();
            QCOMPARE(fieldText("edtQZVPcabtotalsel"), QString(live ? "100.00" : "40.00"));
            QCOMPARE(background(1, ColTotal), live ? QColor() : QColor(128, 0, 0));
            // Re-activated: reloaded from the top; otherwise not reloaded.
            QCOMPARE(list()->grid()->currentIndex().row(), annulled && live ? 0 : 1);
        });
        QCOMPARE(storedText(2, "PCabAnula"), stored);
    }

    // A re-activation that cannot be stored is told, leaves the deed annulled as a whole and
    // the list as the database holds it.
    void failedReactivationIsToldAndChangesNothing() {
        add(deed(1, Money::fromInt(40)));
        add(deed(2, Money::fromInt(60), "S"));
        QVERIFY(db().exec("CREATE TRIGGER broken BEFORE UPDATE ON PERCABE "
                          "BEGIN SELECT RAISE(ABORT, 'disco lleno'); END"));
        msgs->answer(Msg::Yes);
        withList([this] {
            list()->grid()->setCurrentCell(1, ColNumber);
            button("Btn_activa")->click();
            QCOMPARE(msgs->shown.size(), 2);
            QVERIFY2(msgs->texts().last().contains("disco lleno"), qPrintable(msgs->texts().last()));
            QCOMPARE(fieldText("edtQZVPcabtotalsel"), QString("40.00"));
            QCOMPARE(background(1, ColTotal), QColor(128, 0, 0));
        });
        QCOMPARE(storedText(2, "PCabAnula"), QString("S"));
    }

    void everyWayOfClosingRecomputesTheDeclaration_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("cancel button") << "button";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("close box") << "box";
    }
    void everyWayOfClosingRecomputesTheDeclaration() {
        QFETCH(QString, how);
        qint16 form = 0, year = 2023, month = 5, sequence = 0;
        QString agent = kAgent;
        support::drive::through(
            "WOPERACIONES", [&] { WOPERACIONES::QZObjDsp(form, agent, year, month, sequence); },
            [&](QzPanel&) {
                if (how == "button")
                    button("Btn_cancel")->click();
                else if (how == "esc")
                    QTest::keyClick(list()->grid(), Qt::Key_Escape);
                else
                    list()->subWindow()->close();
            });
        QVERIFY(!list());
        QCOMPARE(called, QStringList({"recompute S-0001 2023 5 0"}));
        QCOMPARE(agent, kAgent); // handed back unchanged
        QCOMPARE(year, qint16(2023));
    }

    void entriesNotBuiltAnswerNotAvailable() {
        for (const QString& name : calleeNames())
            QZ_DISP_MOD::uninstallEntry(name);
        QCOMPARE(missingCalls().size(), 7);
        withList([this] {
            button("Btn_nuevaop")->click();
            QCOMPARE(msgs->texts(), QStringList({"Opcion no disponible"}));
        });
        QVERIFY(called.isEmpty()); // and the close recomputes nothing, silently
        QCOMPARE(msgs->shown.size(), 1);
    }

    void freeModeChoosesAgentThenPeriod() {
        support::Declaration rect;
        rect.decSec = 1;
        rect.decFecVenc = QzDate::fromYmd(2023, 6, 20);
        QVERIFY(support::insertDeclaration(db(), rect));
        support::DeedHeader r = deed(1, Money::fromInt(5));
        r.decSec = 1;
        r.pcabEsSec = 1;
        add(r);
        add(deed(2, Money::fromInt(9)));
        withList(
            [] {
                WOPERACIONES* p = list();
                QVERIFY(p->findChild<QLineEdit*>("edtQZVPeriodo")->isHidden());
                QCOMPARE(p->grid()->model()->rowCount(), 0);
                auto* agent = p->findChild<QComboBox*>("dynQZVMaeagente");
                auto* period = p->findChild<QComboBox*>("dynQZVXperiodo");
                QVERIFY(agent->isEnabled());
                QCOMPARE(agent->count(), 2);
                // Choosing the agent lists its deeds of the period chosen last (none yet).
                agent->setCurrentIndex(agent->findText("ESCRIBANO DE PRUEBA"));
                emit agent->activated(agent->currentIndex());
                QCOMPARE(p->workingAgent(), kAgent);
                QCOMPARE(period->count(), 2);
                QCOMPARE(p->grid()->model()->rowCount(), 0);
                period->setCurrentIndex(period->findText("2023/05-1"));
                emit period->activated(period->currentIndex());
                QCOMPARE(p->workingYear(), qint16(2023));
                QCOMPARE(p->workingMonth(), qint16(5));
                QCOMPARE(p->workingSequence(), qint16(1));
                QCOMPARE(p->dueDate(), QzDate::fromYmd(2023, 6, 20));
                QCOMPARE(p->grid()->model()->rowCount(), 1);
                QCOMPARE(fieldText("edtQZVPcabtotalsel"), QString("5.00"));
            },
            1, QString(), 0, 0, 0);
    }

    void openedByNameInFreeMode() {
        deeds::registerObjects();
        support::drive::through(
            "WOPERACIONES", [&] { QZ_DISP_MOD::callEntry<>("WOPERACIONES"); },
            [](QzPanel&) {
                QVERIFY(list());
                QVERIFY(!list()->findChild<QComboBox*>("dynQZVXperiodo")->isHidden());
                QVERIFY(list()->workingAgent().isEmpty());
                list()->unload(CloseReason::User);
            });
        QVERIFY(!list());
    }

    // The list shows its scroll bars from the panel's first painting, not a painting later.
    void theFirstPaintingShowsTheListsScrollBars() {
        for (int n = 1; n <= 40; ++n)
            add(deed(n, Money::fromInt(100)));
        bool shown = false;
        QObject scope;
        QTimer::singleShot(0, &scope, [&] { // the first thing the open panel's wait runs
            auto* grid = list() ? list()->findChild<WorkGrid*>() : nullptr;
            shown = grid && grid->verticalScrollBar()->isVisible();
            if (list()) list()->unload(CloseReason::User);
        });
        qint16 form = 0, year = 2023, month = 5, sequence = 0;
        QString agent = kAgent;
        WOPERACIONES::QZObjDsp(form, agent, year, month, sequence);
        QVERIFY(shown);
    }

    // A picture of the list over a fixture, for a look at the layout.
    void screenshot() {
        const QString path = qEnvironmentVariable("NOVAL_SCREENSHOT");
        if (path.isEmpty()) QSKIP("NOVAL_SCREENSHOT names the PNG to write");
        add(deed(1, Money::fromInt(100)));
        add(deed(2, Money::fromInt(100), "S"));
        add(deed(3, Money::fromInt(50), "", 4));
        add(deed(4, Money::fromRaw(305000), "", 5, QzDate::fromYmd(2023, 6, 2)));
        withList([&] { QVERIFY(list()->grab().save(path)); });
    }
};

QTEST_MAIN(TstDeedList)
#include "tst_deed_list.moc"
