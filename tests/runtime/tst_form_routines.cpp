// Form and control routines, control tables, the window message service and the
// QZ_MsgBox form, offscreen.

#include "core/messages.h"
#include "drawing/font_lookup.h"
#include "support/drawn_text.h"
#include "support/panel_driving.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/controls.h"
#include "ui/runtime/form_routines.h"
#include "ui/runtime/main_form.h"
#include "ui/runtime/message_window.h"
#include "ui/runtime/panel.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

ControlTable formControls() {
    using namespace ctl;
    return {
        field("edtA", {100, 100, 1500, 300}).font(look::calibriBold(10)).tab(0),
        field("edtB", {100, 500, 1500, 300}).tab(1),
        combo("cmbC", {100, 900, 1500, 300}).tab(2),
        optionButton("optD_0", {100, 1300, 1500, 300}, "Uno").tab(3),
        optionButton("optD_1", {100, 1600, 1500, 300}, "Dos").tab(4),
        pictureButton("Btn_nuevaop", {2000, 100, 600, 600}, ".\\Radir1.bmp", "Nueva").tab(5),
        label("lblE", {2000, 900, 900, 300}, "Etiqueta").font(look::courier(9)),
    };
}

// A modal panel with a combo box watched as field 1.
class TCOMBO : public QzPanelOf<TCOMBO> {
public:
    static inline QStringList seen;
    static inline bool inSet = false;
    TCOMBO()
        : QzPanelOf(PanelSetup{.name = "TCOMBO", .width = 9000, .height = 7000, .controls = formControls()}) {
    }

protected:
    void afterLoad() override {
        control<QComboBox>("cmbC")->addItems({"uno", "dos"});
        watchCombo(
            "cmbC", 1, [this] { seen << QString("choice %1").arg(currentField()); }, &inSet);
    }
    void ReadChangedControl() override { seen << QString("read %1").arg(currentField()); }
    void displayStep() override { seen << "display"; }
};

// A modal panel whose combo box is bound from the table: fixed entries, field 2.
class TKINDS : public QzPanelOf<TKINDS> {
public:
    static inline QStringList seen;
    TKINDS()
        : QzPanelOf(PanelSetup{.name = "TKINDS",
                               .controls = {ctl::combo("cmbKind", {100, 100, 1500, 300})
                                                .entries({{1, "CUIT"}, {2, "CUIL"}, {3, "CDI"}})
                                                .field(2)}}) {
        onChoice("cmbKind", [this] {
            seen << QStringLiteral("field %1 key %2")
                        .arg(currentField())
                        .arg(combo("cmbKind").Value().toInt());
        });
    }
    using QzPanel::combo;
};

} // namespace

class TstFormRoutines : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase() {
        QZ_DISP_MOD::setShutdownPause(0);
        QZ_DISP_MOD::setEndAction([] {});
        QZ_DISP_MOD::setGraphPath(dir.path() + "/");
    }

    void controlsAreBuiltFromTwips() {
        QWidget form;
        QImage(16, 16, QImage::Format_RGB32).save(dir.filePath("Radir1.bmp"));
        const QList<QWidget*> built = buildControls(&form, formControls());
        QCOMPARE(built.size(), 7);
        QCOMPARE(built[1]->geometry(), QRect(7, 33, 100, 20));
        QCOMPARE(built[0]->font().family(), QString("Carlito"));
        QVERIFY(built[0]->font().bold());
        QCOMPARE(built[6]->font().family(), QString("Liberation Mono"));
        auto* button = qobject_cast<QPushButton*>(built[5]);
        QVERIFY(!button->icon().isNull()); // the picture was found: no caption
        QCOMPARE(button->text(), QString());
        QCOMPARE(button->toolTip(), QString("Nueva"));
        QFile::remove(dir.filePath("Radir1.bmp"));
        QVERIFY(!loadControlPicture(button, ".\\Radir1.bmp"));
        QCOMPARE(button->text(), QString("Nueva"));
    }

    // A grid's column captions take its heading font and its cells its font; without a
    // heading font the captions take the grid's.
    void gridHeadingFont() {
        QWidget form;
        const QList<QWidget*> built =
            buildControls(&form, {ctl::grid("ctrS1gs", {0, 0, 3000, 1500})
                                      .font(look::courier(9))
                                      .headingFont(look::sansBold(8.25)),
                                  ctl::grid("ctrS2gs", {0, 1500, 3000, 1500}).font(look::courier(9))});
        auto* headed = qobject_cast<WorkGrid*>(built[0]);
        auto* plain = qobject_cast<WorkGrid*>(built[1]);
        QVERIFY(headed && plain);
        QCOMPARE(support::drawn::fontDiffers(headed->horizontalHeader()->font(), look::sansBold(8.25)),
                 QString());
        QCOMPARE(support::drawn::fontDiffers(headed->font(), look::courier(9)), QString());
        QCOMPARE(headed->font().family(), QString("Liberation Mono"));
        QCOMPARE(plain->horizontalHeader()->font(), plain->font());
    }

    // A combo built with a font shows it in its field and in its list, whenever the list is
    // first made; a font given after it is shown reaches the list too.
    void comboListTakesTheComboFont() {
        QWidget form;
        const QList<QWidget*> built =
            buildControls(&form, {ctl::combo("cmbA", {0, 0, 2000, 315}).font(look::courier(9))});
        auto* box = qobject_cast<QComboBox*>(built[0]);
        box->addItems({"uno", "dos"});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(box->font().family(), QString("Liberation Mono"));
        QCOMPARE(box->view()->font(), box->font());
        QFont larger = box->font();
        larger.setPointSizeF(12);
        box->setFont(larger);
        QCOMPARE(box->view()->font().pointSizeF(), 12.0);
    }

    // Whatever face stands in for the one a design names, the texts of labels, check boxes,
    // option buttons, buttons and frames show whole in their places: a text that would not
    // fit is made smaller; one that fits keeps its size.
    void textsFitTheirPlaces_data() {
        QTest::addColumn<QStringList>("installed");
        QTest::newRow("the faces laid out with") << FontLookup::installedFamilies();
        QTest::newRow("DejaVu Sans only") << QStringList{"DejaVu Sans"};
    }
    void textsFitTheirPlaces() {
        QFETCH(QStringList, installed);
        const FontLookup::InstalledForTests faces(installed);
        using namespace ctl;
        const FontSpec labels = look::labelFont();
        // The controls, the last one a short text at `lastPlace`.
        const auto controls = [&](Place lastPlace) -> ControlTable {
            return {label("lbl2", {240, 660, 1500, 195}, "Apellido y Nombre").font(labels),
                    label("lbl16", {8145, 90, 615, 225}, "Versión").font(look::calibriBold(9.75)),
                    label("lblLoc", {240, 5010, 2200, 195}, "Cantidad de Localidades").font(labels),
                    label("lblTwo", {240, 1200, 1500, 390}, "Fecha de Vencimiento de la Declaración")
                        .font(labels),
                    checkBox("chkFiltro", {240, 1800, 1560, 255}, "Filtro por Año").font(labels),
                    optionButton("radRepu", {240, 2200, 2130, 285}, "Boleto CompraVenta").font(labels),
                    button("btnA", {240, 2600, 900, 375}, "&Modificar Datos").font(labels),
                    frame("fraA", {240, 3100, 1500, 600}, "Periodo de la Declaración").font(labels),
                    label("lblShort", lastPlace, "Año").font(labels)};
        };
        QWidget form;
        form.resize(800, 500);
        const QList<QWidget*> built = buildControls(&form, controls({240, 3900, 1500, 195}));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList cut = support::drive::cutTexts(&form);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
        // A text that fits keeps the size the design gives it.
        QCOMPARE(built.last()->font().pointSizeF(), 8.25);
        // The fitted fonts are kept: the same controls built again get the same fonts, and a
        // short text in the place of a long one keeps its size.
        QWidget again;
        const QList<QWidget*> rebuilt = buildControls(&again, controls({240, 5010, 2200, 195}));
        for (int i = 0; i + 1 < rebuilt.size(); ++i)
            QCOMPARE(rebuilt[i]->font(), built[i]->font());
        QCOMPARE(rebuilt.last()->font().pointSizeF(), 8.25);
    }

    // The options of the vocabulary reach the built controls: colours, alignment, hidden,
    // tooltips, the legend swatch, labels grown to their text, stacking in table order, and
    // the short caption of a picture button whose picture is missing.
    void vocabularyOptions() {
        using namespace ctl;
        QWidget form;
        const QList<QWidget*> built = buildControls(
            &form,
            {box("Rect1", {0, 0, 3000, 1500}).fill(look::kLightGrey).border(Qt::black),
             label("lbl1", {150, 150, 300, 195}, "Un texto bastante largo").fitText(),
             numberField("edt1", {150, 450, 900, 285}).align(Qt::AlignLeft).textColour(look::kNavy),
             swatch("Rect2", 1500, 150, look::kDarkRed),
             pictureButton("Btn_1", {1500, 600, 600, 600}, ".\\falta.bmp", "Corto").tip("Una ayuda larga"),
             button("Btn_2", {2200, 600, 600, 600}, "Oculto").hidden(),
             label("lbl2", {150, 900, 900, 195}, "Marco").textColour(look::kNavy).border(Qt::black),
             label("lbl3", {150, 1200, 900, 195}, "Gris").border(look::kDarkGrey)});
        // A box is filled and framed through its palette: the frame takes the text colour.
        const auto filled = [](QWidget* w, const QColor& fill, const QColor& line) {
            auto* box = qobject_cast<QLabel*>(w);
            return box && box->autoFillBackground() && box->palette().color(QPalette::Window) == fill &&
                   box->frameShape() == QFrame::Box && box->lineWidth() == 1 &&
                   box->palette().color(QPalette::WindowText) == line;
        };
        QVERIFY(filled(built[0], QColor("#e0e0e0"), Qt::black));
        QVERIFY(built[1]->width() > QZ_AXFUN::toPixels(300));
        QCOMPARE(qobject_cast<QLineEdit*>(built[2])->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QVERIFY(built[2]->styleSheet().contains("color: #000080"));
        QCOMPARE(built[3]->geometry(), QRect(100, 10, 31, 23)); // 465 x 345 twips
        QVERIFY(filled(built[3], QColor("#800000"), QColor("#800000")));
        auto* picture = qobject_cast<QPushButton*>(built[4]);
        QCOMPARE(picture->text(), QString("Corto"));
        QCOMPARE(picture->toolTip(), QString("Una ayuda larga"));
        QVERIFY(built[5]->isHidden());
        // A label framed in another colour than its text is drawn by a style sheet, and its
        // text keeps its colour.
        QVERIFY(built[6]->styleSheet().contains("color: #000080") &&
                built[6]->styleSheet().contains("1px solid #000000"));
        QVERIFY(built[7]->styleSheet().contains("1px solid " + QColor(look::kDarkGrey).name()) &&
                !built[7]->styleSheet().contains("{ color:"));
        QCOMPARE(built[7]->palette().color(QPalette::WindowText), form.palette().color(QPalette::WindowText));
        const QObjectList order = form.children();
        QVERIFY(order.indexOf(built[0]) < order.indexOf(built[1])); // the box lies under the label
    }

    void boundComboBoxes() {
        TKINDS::seen.clear();
        QZ_DISP_MOD::AddOpenPanel(+1); // another panel stays open: closing this one ends nothing
        QObject scope;                 // what is queued below goes with this frame
        QTimer::singleShot(0, &scope, [] {
            auto* p = static_cast<TKINDS*>(QzPanel::loadedPanel("TKINDS"));
            auto* box = p->findChild<QComboBox*>("cmbKind");
            QCOMPARE(box->count(), 3);
            p->combo("cmbKind").SetIdx(2); // the program's selection runs no handler
            QCOMPARE(box->currentText(), QString("CUIL"));
            box->setCurrentIndex(2);
            emit box->activated(2);
            QCOMPARE(TKINDS::seen, QStringList{"field 2 key 3"});
            p->unload();
        });
        TKINDS::QZObjDsp();
        QVERIFY(!QZ_DISP_MOD::ended());
        QZ_DISP_MOD::resetForTests();
    }

    void focusRoutines() {
        QWidget form;
        buildControls(&form, formControls());
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        auto* a = form.findChild<QLineEdit*>("edtA");
        auto* b = form.findChild<QLineEdit*>("edtB");
        auto* combo = form.findChild<QComboBox*>("cmbC");
        // FocusFirst: a hidden field is passed over; a group counts its chosen member.
        a->hide();
        QVERIFY(QZ_AXFUN::FocusFirst(&form, {"edtA", "optD", "edtB"}));
        QCOMPARE(QApplication::focusWidget(), b);
        form.findChild<QRadioButton*>("optD_1")->setChecked(true);
        QVERIFY(QZ_AXFUN::FocusFirst(&form, {"edtA", "optD", "edtB"}));
        QCOMPARE(QApplication::focusWidget(), form.findChild<QRadioButton*>("optD_1"));
        a->show();
        // SetFocusTo a disabled field: the last entry control (the combo box, tab place 2)
        // stands in only when it comes no later in the tab order.
        b->setFocus();
        a->setEnabled(false);
        QZ_AXFUN::SetFocusTo(&form, a);
        QCOMPARE(QApplication::focusWidget(), b); // the combo box comes later: no move
        combo->setProperty("qzTabIndex", 0);
        QZ_AXFUN::SetFocusTo(&form, a);
        QCOMPARE(QApplication::focusWidget(), combo);
        QVERIFY(QZ_AXFUN::HasActiveControl(QApplication::focusWidget()));
        QVERIFY(!QZ_AXFUN::HasActiveControl(nullptr));
    }

    void setFocusToOnAFormWithoutEntryControls() {
        QWidget form;
        buildControls(&form, {ctl::button("Btn_a", {100, 100, 900, 300}, "A").tab(0),
                              ctl::button("Btn_b", {100, 500, 900, 300}, "B").tab(1),
                              ctl::button("Btn_c", {100, 900, 900, 300}, "C").tab(2)});
        auto* a = form.findChild<QPushButton*>("Btn_a");
        auto* b = form.findChild<QPushButton*>("Btn_b");
        auto* c = form.findChild<QPushButton*>("Btn_c");
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));
        c->setFocus();
        // A hidden control: nothing happens.
        a->setEnabled(false);
        a->hide();
        QZ_AXFUN::SetFocusTo(&form, a);
        QCOMPARE(QApplication::focusWidget(), c);
        QVERIFY(!a->isEnabled());
        // A visible disabled control: the focus comes to it and goes on to the next one.
        a->show();
        QZ_AXFUN::SetFocusTo(&form, a);
        QCOMPARE(QApplication::focusWidget(), b);
        QVERIFY(!a->isEnabled());
    }

    void lockControls() {
        QWidget form;
        buildControls(&form, formControls());
        QZ_AXFUN::LockControls(&form);
        QVERIFY(form.findChild<QLineEdit*>("edtA")->isReadOnly());
        QVERIFY(form.findChild<QComboBox*>("cmbC")->property("qzLocked").toBool());
    }

    void panelsArePlacedAndCentredInTheMainWindow() {
        MainForm main;
        main.resize(1000, 800);
        main.menuBar()->hide(); // as the panel's menu step leaves it
        main.show();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        int n = 0;
        TCOMBO::seen.clear();
        QObject scope; // what is queued below goes with this frame
        QTimer::singleShot(0, &scope, [&] {
            QzPanel* p = QzPanel::loadedPanel("TCOMBO");
            QCOMPARE(p->size(), QSize(600, 467)); // 9000 x 7000 twips inside
            const QSize area = main.mdiArea()->viewport()->size();
            QMdiSubWindow* w = p->subWindow();
            QCOMPARE(w->pos(), QPoint((area.width() - w->width()) / 2, (area.height() - w->height()) / 2));
            // Combo box events: focus makes it field 1; a choice reads it and runs its event.
            auto* combo = p->findChild<QComboBox*>("cmbC");
            TCOMBO::seen.clear();
            combo->setFocus();
            p->findChild<QLineEdit*>("edtB")->setFocus(); // leaving it reads field 1
            emit combo->activated(1);
            TCOMBO::inSet = true;
            emit combo->activated(0); // the binding sets the selection itself: nothing runs
            TCOMBO::inSet = false;
            QCOMPARE(TCOMBO::seen, QStringList({"read 1", "display", "read 1", "choice 1"}));
            p->unload();
        });
        TCOMBO::QZObjDsp();
        QCOMPARE(n, 0);
    }

    void windowMessagesUseTheStyle() {
        WindowMessages service;
        QString seen;
        QObject scope; // what is queued below goes with this frame
        QTimer::singleShot(0, &scope, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seen = QString("%1 %2 %3").arg(box->buttons().size()).arg(box->icon()).arg(box->text());
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(service.show("¿Borra?", Msg::YesNo | Msg::Question | Msg::DefaultButton2, "NOVAL"),
                 int(Msg::No));
        QCOMPARE(seen, QString("2 %1 ¿Borra?").arg(int(QMessageBox::Question)));
        QTimer::singleShot(0, &scope,
                           [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Escape); });
        QCOMPARE(service.show("Fin", Msg::OkCancel, "NOVAL"), int(Msg::Cancel));
    }

    // A box is at least as wide as its title in the frame's title bar: the title in the
    // title bar's font, bold, with room for the frame's icon and close button.
    void aBoxIsAsWideAsItsTitle_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("Datos") << "Datos"
                               << "Fecha inválida";
        QTest::newRow("NuevaPercepcion") << "NuevaPercepcion"
                                         << "Fecha inválida";
        QTest::newRow("a long title, a short text") << "Consulta de Vencimientos por Agente"
                                                    << "Ok";
    }
    void aBoxIsAsWideAsItsTitle() {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFont font = QApplication::font("QMdiSubWindowTitleBar");
        font.setBold(true);
        const int need = QFontMetrics(font).horizontalAdvance(title) + 80;
        WindowMessages service;
        int width = 0;
        QObject scope;
        QTimer::singleShot(0, &scope, [&] {
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), title);
            width = box->frameGeometry().width();
            support::drawn::screenshot(box, QStringLiteral("message ") + title);
            QTest::keyClick(box, Qt::Key_Return);
        });
        service.show(text, Msg::OkOnly | Msg::Exclamation, title);
        QVERIFY2(width >= need, qPrintable(QString("%1 < %2").arg(width).arg(need)));
        // The runtime's own message form too.
        QZ_MsgBox form;
        form.setWindowTitle(title);
        QVERIFY2(form.width() >= std::max(need, 234), qPrintable(QString::number(form.width())));
        QCOMPARE(form.height(), 64);
    }

    void qzMsgBoxStoresTheButtonInItsTag() {
        QZ_MsgBox box;
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(box.size(), QSize(234, 64));
        QCOMPARE(box.y(), screen.height() - 64 - 33);
        box.show();
        box.CM1(1)->click();
        QCOMPARE(box.tag(), QString("1"));
        QVERIFY(box.isHidden());
        box.show();
        QTest::keyClick(&box, Qt::Key_Escape);
        QCOMPARE(box.tag(), QString("0"));
    }
};

QTEST_MAIN(TstFormRoutines)
#include "tst_form_routines.moc"
