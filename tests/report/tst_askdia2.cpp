// The parameter and output dialog: building the rows, the answers it gives, the key
// filter, and the scripted answers callers are tested with.

#include "sample_report.h"

#include "drawing/qz_askm_mod.h"
#include "support/report_capture.h"
#include "ui/report/askdia2.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace qz_askm_mod;

namespace {

// Builds the one-character choice row that AskOutputDevice itself sends (scriptedAnswers checks
// each field), so a dialog built from it looks like the one the reports show. `value` only fills
// the row's value; the list opens on its first item whatever came in.
AskRow deviceRow(const QString& value = QStringLiteral("N")) {
    return AskRow{Character, 1, kDevicePrompt, value, QStringLiteral("!"), kChoiceRow};
}

// Runs `act` on the dialog once it is shown modally, unless `scope` (an object of the
// caller's frame) is gone by then.
void whenShown(QObject& scope, std::function<void(AskDia2&)> act) {
    // A zero delay holds the call until an event loop runs, which here is the dialog's modal loop
    // started by the blocking call that follows whenShown. With `scope` as context, Qt drops the
    // call if `scope` is destroyed first, so an answer that is never used cannot fire in a later
    // slot.
    QTimer::singleShot(0, &scope, [act] {
        // The active modal widget has to be the dialog the caller opened; a failed QVERIFY here
        // returns only from this lambda, after recording the failure.
        auto* d = qobject_cast<AskDia2*>(QApplication::activeModalWidget());
        QVERIFY(d);
        act(*d);
    });
}

// The reports' ask-then-print frame, on the shared bridge.
int report(const QString& caption) {
    // "SCR" is the word passed in. On a cancel, AskOutputDevice leaves it as it was and the frame
    // returns -1 without opening anything. Otherwise the chosen word becomes a device code (SCR 1,
    // PRN 0, FIL 2, as choiceGivesDeviceWord checks), and the result is what Sample::run returns.
    QString device = QStringLiteral("SCR");
    if (!AskOutputDevice(caption, device)) return -1;
    return Sample::run(QZRView::instance(), Report::deviceCode(device));
}

} // namespace

// Slots run in declaration order on one shared bridge. A slot that opens the dialog must queue its
// answer with whenShown before the call, since the ask functions block until the dialog closes.
class TestAskDia2 : public QObject {
    Q_OBJECT

private slots:
    // installDialog makes the real dialog the runner that the ask functions use.
    void initTestCase() { installDialog(); }

    // With no dialog installed there is nobody to ask: every question is cancelled and
    // nothing is printed.
    void withoutTheDialogEveryQuestionIsCancelled() {
        // With no runner, the ask functions answer as a cancel: AskOutputDevice returns false and
        // keeps the caller's word, and the report frame stops at -1.
        setRunner(nullptr);
        QString device = QStringLiteral("N");
        QVERIFY(!AskOutputDevice(QStringLiteral("Constancia"), device));
        QCOMPARE(device, QStringLiteral("N"));
        QCOMPARE(report(QStringLiteral("Constancia")), -1);
        // Reinstalling the dialog here lets the later slots still get a dialog.
        installDialog();
    }

    // NextChoice returns the text before the first bar and leaves in the list only what follows
    // that bar. With no bar it takes everything and empties the list. "||x" gives an empty piece
    // and leaves "|x", because each call consumes only one bar.
    void nextChoice_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("rest");
        // The device prompt holds the label and then the three device names, all joined by bars;
        // deviceRowLayout shows the first piece as the label and the other three as the list
        // items.
        QTest::newRow("prompt") << kDevicePrompt << "Seleccione destino"
                                << "Pantalla|Impresora|Archivo";
        QTest::newRow("last") << "Archivo"
                              << "Archivo"
                              << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("two bars") << "||x"
                                  << ""
                                  << "|x";
    }
    // `list` is passed by reference and shortened by each call, so the second comparison checks
    // what is left.
    void nextChoice() {
        QFETCH(QString, list);
        QFETCH(QString, first);
        QFETCH(QString, rest);
        QCOMPARE(NextChoice(list), first);
        QCOMPARE(list, rest);
    }

    void deviceRowLayout() {
        AskDia2 d;
        d.build(QStringLiteral("Constancia"), {deviceRow(QStringLiteral("PRN"))});
        // The key joins "QZ_ASK", the caption cut to eight characters and the number of rows:
        // "Constancia" gives "Constanc" plus 1, and freeRowWidth gets "QZ_ASKx2" from "x" with two
        // rows.
        QCOMPARE(d.key(), QStringLiteral("QZ_ASKConstanc1"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Constancia"));
        QCOMPARE(d.AskLabel(0)->text(), QStringLiteral("Seleccione destino"));
        QComboBox* list = d.AskCombo(0);
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->itemText(0), QStringLiteral("Pantalla"));
        QCOMPARE(list->itemText(2), QStringLiteral("Archivo"));
        QCOMPARE(list->currentIndex(), 0); // whatever value came in
        // A choice row shows the combo and hides the text box; a row of kind 0 does the opposite,
        // as freeRowWidth checks.
        QVERIFY(!list->isHidden());
        QVERIFY(d.AskTBox(0)->isHidden());
        // 2005 twips high, buttons at 1042.5, the row at 285 (15 twips per pixel).
        QCOMPARE(d.height(), 134);
        QCOMPARE(d.width(), 491);
        // Twips are divided by 15 and rounded: 2005 / 15 = 133.67 gives 134, 1042.5 / 15 = 69.5
        // gives 70, and 285 / 15 = 19.
        QCOMPARE(d.AskBtn(0)->y(), 70);
        QCOMPARE(d.AskBtn(0)->x(), 112);
        QCOMPARE(d.AskBtn(1)->x(), 264);
        QCOMPARE(list->y(), 19);
        // OK is the default button, which is why Return in a text box accepts the dialog in
        // enterIsOkEscapeCancels.
        QVERIFY(d.AskBtn(0)->isDefault());
        QCOMPARE(d.AskBtn(0)->text(), QStringLiteral("OK"));
        QCOMPARE(d.AskBtn(1)->text(), QStringLiteral("Cancel"));
    }

    // The question stands at its own place on the screen (1065, 2145 twips), wherever the
    // window the user works in lies; it is still modal over that window.
    void opensAtItsPlaceOnTheScreen_data() {
        QTest::addColumn<QRect>("mainWindow");
        QTest::newRow("near the corner") << QRect(10, 20, 700, 500);
        QTest::newRow("further on") << QRect(300, 260, 900, 640);
    }
    void opensAtItsPlaceOnTheScreen() {
        QFETCH(QRect, mainWindow);
        QMainWindow main;
        main.setGeometry(mainWindow);
        main.show();
        main.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        AskDia2 d;
        d.build(QStringLiteral("Constancia"), {deviceRow()});
        // build takes the active main window as its parent, so the dialog stays modal over the
        // window the user works in.
        QCOMPARE(d.parentWidget(), &main);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // The frame's corner is measured from the screen's corner, not from the main window: 1065
        // / 15 = 71 and 2145 / 15 = 143 pixels, the same for both main-window places.
        QCOMPARE(d.frameGeometry().topLeft() - d.screen()->geometry().topLeft(), QPoint(71, 143));
    }

    void freeRowWidth() {
        AskDia2 d;
        d.build(QStringLiteral("x"),
                {AskRow{Character, 80, "Nombre", "", "", 0}, AskRow{Character, 1, "L", "", "", 0}});
        QCOMPARE(d.AskTBox(0)->width(), 221); // 3315 twips
        // The one-character row is as wide as "NN" in the dialog's font. That width is taken in
        // pixels, turned into whole twips, then turned back into pixels, and the test repeats this
        // double rounding so the pixel count matches exactly.
        const double nn = QFontMetricsF(d.font()).horizontalAdvance(QStringLiteral("NN")) * 15;
        QCOMPARE(d.AskTBox(1)->width(), qRound(qRound(nn) / 15.0));
        QCOMPARE(d.AskTBox(1)->y(), 48); // (1 + 1.5) * 285 twips = 47.5 pixels
        // A row of kind 0 is a free text row, so its list stays hidden.
        QVERIFY(d.AskCombo(1)->isHidden());
        QCOMPARE(d.key(), QStringLiteral("QZ_ASKx2"));
    }

    void focusSelectsTheText() {
        AskDia2 d;
        d.build(QStringLiteral("x"),
                {AskRow{Character, 10, "A", "uno", "", 0}, AskRow{Character, 10, "B", "dos", "", 0}});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        d.AskTBox(1)->setFocus();
        // QTRY_COMPARE polls, so a selection made after the focus event has been handled still
        // counts.
        QTRY_COMPARE(d.AskTBox(1)->selectedText(), QStringLiteral("dos"));
        // Clearing the selection and moving focus away and back shows that each new focus selects
        // the text again, not only the first one.
        d.AskTBox(1)->deselect();
        d.AskTBox(0)->setFocus();
        d.AskTBox(1)->setFocus();
        QTRY_COMPARE(d.AskTBox(1)->selectedText(), QStringLiteral("dos"));
    }

    void choiceGivesDeviceWord_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("code");
        // The list order differs from the code order, so the word, not the item index, carries the
        // device: item 0 gives SCR, and SCR gives code 1.
        QTest::newRow("Pantalla") << 0 << "SCR" << 1;
        QTest::newRow("Impresora") << 1 << "PRN" << 0;
        QTest::newRow("Archivo") << 2 << "FIL" << 2;
    }
    void choiceGivesDeviceWord() {
        QFETCH(int, item);
        QFETCH(QString, word);
        QFETCH(int, code);
        QObject scope; // what whenShown queues goes with this frame
        whenShown(scope, [item](AskDia2& d) {
            d.AskCombo(0)->setCurrentIndex(item);
            d.AskBtn(0)->click();
        });
        QString device = "N";
        QVERIFY(AskOutputDevice(QStringLiteral("Constancia"), device));
        QCOMPARE(device, word);
        QCOMPARE(Report::deviceCode(device), code);
        // The document drawn next goes to that device's output, and to no other.
        support::ReportCapture capture;
        // The capture records each device a document is begun on and each document drawn. A single
        // device entry and two pages, the default page count of Sample::run, show that the
        // document reached only that device.
        QCOMPARE(Sample::run(QZRView::instance(), Report::deviceCode(device)), 1);
        QCOMPARE(capture.devices, QList<int>{code});
        QCOMPARE(capture.output.last().pages.size(), 2);
    }

    void keysOnTheChoiceList() {
        QObject scope; // what whenShown queues goes with this frame
        whenShown(scope, [](AskDia2& d) {
            // Down moves the list from item 0 to item 1, PRN; Return then accepts the dialog even
            // though the focus is on the list.
            QTest::keyClick(d.AskCombo(0), Qt::Key_Down);
            QTest::keyClick(d.AskCombo(0), Qt::Key_Return);
        });
        QString device;
        // `device` starts empty and the list still opens on item 0, so PRN can only come from the
        // Down key.
        QVERIFY(AskOutputDevice(QStringLiteral("Constancia"), device));
        QCOMPARE(device, QStringLiteral("PRN"));
        // Escape on the list cancels the whole dialog, and the word from the previous answer
        // stays.
        whenShown(scope, [](AskDia2& d) { QTest::keyClick(d.AskCombo(0), Qt::Key_Escape); });
        QVERIFY(!AskOutputDevice(QStringLiteral("Constancia"), device));
        QCOMPARE(device, QStringLiteral("PRN"));
    }

    void enterIsOkEscapeCancels() {
        // `cancelled` starts at 5 so that each call is seen to write 0 for OK and -1 for a cancel.
        short n = 2, cancelled = 5;
        QString caption = QStringLiteral("Parámetros");
        QList<short> types{Numeric, Character}, lengths{5, 10}, kinds{0, 0};
        // The lists run in parallel, one entry per row. Picture "@!" makes the second row
        // upper-case what is typed, so "pe" comes back as "PE".
        QStringList prompts{"Número", "Nombre"}, values{"12", "ana"}, pictures{"", "@!"};
        QObject scope; // what whenShown queues goes with this frame
        whenShown(scope, [](AskDia2& d) {
            d.AskTBox(1)->setFocus();
            d.AskTBox(1)->clear();
            QTest::keyClicks(d.AskTBox(1), "pe");
            QTest::keyClick(d.AskTBox(1), Qt::Key_Return);
        });
        AskParameters(n, caption, types, lengths, prompts, values, pictures, kinds, cancelled);
        QCOMPARE(cancelled, short(0));
        QCOMPARE(values, (QStringList{"12", "PE"}));

        whenShown(scope, [](AskDia2& d) {
            d.AskTBox(0)->setText("99");
            // Escape throws away the "99" typed in this call: the values keep what the last
            // accepted dialog gave.
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        AskParameters(n, caption, types, lengths, prompts, values, pictures, kinds, cancelled);
        QCOMPARE(cancelled, short(-1));
        QCOMPARE(values, (QStringList{"12", "PE"})); // unchanged

        // Closing the window counts as a cancel too.
        whenShown(scope, [](AskDia2& d) { d.close(); });
        AskParameters(n, caption, types, lengths, prompts, values, pictures, kinds, cancelled);
        QCOMPARE(cancelled, short(-1));

        // Enter on the focused Cancel button cancels; back on a text box, Enter is OK again.
        whenShown(scope, [](AskDia2& d) {
            // A focused push button takes Return itself, so here Return cancels; once focus moves
            // on to a text box, OK is the default again.
            d.AskBtn(1)->setFocus();
            QTest::keyClick(d.AskBtn(1), Qt::Key_Return);
        });
        AskParameters(n, caption, types, lengths, prompts, values, pictures, kinds, cancelled);
        QCOMPARE(cancelled, short(-1));
        whenShown(scope, [](AskDia2& d) {
            d.AskBtn(1)->setFocus();
            d.AskTBox(0)->setFocus();
            QTest::keyClick(d.AskTBox(0), Qt::Key_Return);
        });
        AskParameters(n, caption, types, lengths, prompts, values, pictures, kinds, cancelled);
        QCOMPARE(cancelled, short(0));
    }

    // filterKey returns the character to insert, or a null QChar to drop it. Type 0 keeps digits,
    // '-' and '.', and type 1 also keeps '/'. Type 2 upper-cases only when the picture is "@!" or
    // holds as many '!' as the length ("!!" with length 3 leaves "x"). Any other type lets
    // everything through.
    void keyFilter_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("numeric drops letters") << 0 << "" << 10 << "a1-.b/"
                                               << "1-.";
        // As the row name says, only 0 to 9 count as digits; the other two characters are dropped.
        QTest::newRow("numeric takes only the digits 0 to 9") << 0 << "" << 10 << "7\u0663\uFF14"
                                                              << "7";
        QTest::newRow("date") << 1 << "" << 10 << "1/2-3.x"
                              << "1/2-3.";
        QTest::newRow("upper with as many ! as the length") << 2 << "!!!" << 3 << "x"
                                                            << "X";
        QTest::newRow("fewer ! than the length") << 2 << "!!" << 3 << "x"
                                                 << "x";
        QTest::newRow("@!") << 2 << "@!" << 20 << "a1b"
                            << "A1B";
        QTest::newRow("other type") << 7 << "@!" << 5 << "a?"
                                    << "a?";
    }
    void keyFilter() {
        QFETCH(int, type);
        QFETCH(QString, picture);
        QFETCH(int, length);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QString direct;
        for (QChar c : typed)
            if (QChar f = AskDia2::filterKey(type, picture, length, c); !f.isNull()) direct += f;
        QCOMPARE(direct, shown);
        // And through the text box itself.
        AskDia2 d;
        d.build("k", {AskRow{short(type), short(length), "p", "", picture, 0}});
        d.show();
        for (QChar c : typed) // as typed keys, also those no key code names
            QTest::sendKeyEvent(QTest::Click, d.AskTBox(0), Qt::Key_unknown, QString(c), Qt::NoModifier);
        QCOMPARE(d.AskTBox(0)->text(), shown);
        // Backspace is not filtered out and removes the last accepted character.
        QTest::keyClick(d.AskTBox(0), Qt::Key_Backspace);
        QCOMPARE(d.AskTBox(0)->text(), shown.chopped(1));
    }

    // A numeric or date row takes no paste: Ctrl+V (as the keyboard sends it, with its
    // control character, or as a plain V held with Ctrl), Shift+Insert and a middle click
    // leave its text as it was. A character row pastes as usual.
    void onlyTheFilteredKeysReachANumericRow_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("after");
        QTest::newRow("numeric") << int(Numeric) << "12";
        QTest::newRow("date") << int(Date) << "12";
        QTest::newRow("character") << int(Character) << "12abc9";
    }
    void onlyTheFilteredKeysReachANumericRow() {
        QFETCH(int, type);
        QFETCH(QString, after);
        // The same text goes to the clipboard and to the selection, so Ctrl+V, Shift+Insert and
        // the middle click would all have something to paste.
        QApplication::clipboard()->setText(QStringLiteral("abc9"));
        QApplication::clipboard()->setText(QStringLiteral("abc9"), QClipboard::Selection);
        AskDia2 d;
        d.build("k", {AskRow{short(type), 20, "p", "12", "", 0}});
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QLineEdit* box = d.AskTBox(0);
        box->setFocus();
        // Focus selects the box's text, so the selection is cleared and the cursor put at the end;
        // otherwise a paste would replace "12" instead of appending to it.
        box->deselect();
        box->end(false);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_V, QString(QChar(0x16)), Qt::ControlModifier);
        QCOMPARE(box->text(), after);
        // The character row pasted "abc9" after "12"; the other paste routes only matter for rows
        // that refuse pasting.
        if (type == Character) return;
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Insert, Qt::ShiftModifier);
        // A middle-click paste only exists where the platform has a selection clipboard.
        if (QApplication::clipboard()->supportsSelection())
            QTest::mouseClick(box, Qt::MiddleButton, {}, box->rect().center());
        // With no context menu, there is no Paste entry to reach the box either.
        QCOMPARE(box->contextMenuPolicy(), Qt::NoContextMenu);
        QCOMPARE(box->text(), after);
        // Its own keys still go through, Backspace too, and keys that type nothing still move.
        QTest::keyClicks(box, "3.-");
        QTest::keyClick(box, Qt::Key_Backspace);
        // "3.-" passes the filter for both types and gives "123.-"; Backspace then removes the
        // '-'.
        QCOMPARE(box->text(), QStringLiteral("123."));
        QTest::keyClick(box, Qt::Key_Left, Qt::ControlModifier);
        // Ctrl+Left types nothing but still moves the cursor back from the end at 4.
        QVERIFY(box->cursorPosition() < 4);
        // Delete, sent by the keyboard with its DEL character, deletes as in any other box.
        box->setCursorPosition(0);
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
        // With the cursor at 0, Delete removes the '1' of "123.".
        QCOMPARE(box->text(), QStringLiteral("23."));
    }

    // Scripted queues answers in order: choose(2) picks item 2 (FIL), and cancel() cancels. Once
    // the queue is empty, the dialog answers as Enter on the first item, SCR. `asked` records
    // every question, answered or not.
    void scriptedAnswers() {
        Scripted script;
        script.choose(2);
        script.cancel();
        QString device = "X";
        QVERIFY(AskOutputDevice(QStringLiteral("Pago Adelantado"), device));
        QCOMPARE(device, QStringLiteral("FIL"));
        QVERIFY(!AskOutputDevice(QStringLiteral("Pago Adelantado"), device));
        QCOMPARE(device, QStringLiteral("FIL"));
        QVERIFY(AskOutputDevice(QStringLiteral("Nomenclador"), device)); // script used up: Enter
        QCOMPARE(device, QStringLiteral("SCR"));
        QCOMPARE(script.asked.size(), 3);
        QCOMPARE(script.asked[0].caption, QStringLiteral("Pago Adelantado"));
        const AskRow& row = script.asked[0].rows.value(0);
        QCOMPARE(row.prompt, kDevicePrompt);
        QCOMPARE(row.kind, kChoiceRow);
        QCOMPARE(row.type, short(Character));
        QCOMPARE(row.length, short(1));
        QCOMPARE(row.picture, QStringLiteral("!"));
        // The row carries "N" even though the caller's word was "X".
        QCOMPARE(row.value, QStringLiteral("N"));
    }

    void cancelDrawsNothing() {
        support::ReportCapture capture;
        // The capture's own script answers the report frame: the first question is cancelled and
        // the second picks item 1, PRN.
        capture.ask.cancel();
        capture.ask.choose(1);
        // The handle is read first, so an opened document would show up as a changed handle.
        const int handle = QZRView::instance().Handle();
        QCOMPARE(report("Constancia"), -1);
        QVERIFY(capture.output.begun.isEmpty());
        QVERIFY(capture.output.documents.isEmpty());
        QCOMPARE(QZRView::instance().Handle(), handle); // no document was opened
        QCOMPARE(report("Constancia"), 1);
        QCOMPARE(capture.output.documents.size(), 1);
        QCOMPARE(capture.output.last().pages.size(), 2);
        // Both questions were asked, the cancelled one included.
        QCOMPARE(capture.ask.asked.size(), 2);
    }
};

// QTEST_MAIN builds the QApplication that the dialogs, focus and clipboard need, then runs the
// slots.
QTEST_MAIN(TestAskDia2)
#include "tst_askdia2.moc"
