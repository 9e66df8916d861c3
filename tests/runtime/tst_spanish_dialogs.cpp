// Qt's standard dialogs speak Spanish once the start-up has loaded Qt's Spanish texts:
// the file and folder dialog, the message boxes and the print dialog.

#include "support/drawn_text.h"
#include "ui/runtime/spanish_texts.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using support::drawn::screenshot;

// Collects the text of every button beneath the widget, at any depth, so a check can find a
// translated caption wherever the dialog places it.
QStringList buttons(const QWidget* w) {
    QStringList out;
    for (const QAbstractButton* b : w->findChildren<QAbstractButton*>())
        out << b->text();
    return out;
}

// Does the same walk over labels, which lets a check find the Spanish caption and also confirm
// that the English one is absent.
QStringList labels(const QWidget* w) {
    QStringList out;
    for (const QLabel* l : w->findChildren<QLabel*>())
        out << l->text();
    return out;
}

} // namespace

class TstSpanishDialogs : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the tests. If the install fails, every later check would only compare
    // English captions, so the whole run stops here.
    void initTestCase() {
        QVERIFY2(SpanishTexts::install(*qApp), "Qt's Spanish translation is not installed");
    }

    void fileDialog() {
        QTemporaryDir dir;
        QFileDialog dialog(nullptr, QStringLiteral("RESTAURACION DE DATOS DEL SISTEMA"), dir.path());
        // Forces Qt's own widget dialog, whose buttons and labels are child widgets that
        // findChildren can reach.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QVERIFY(!screenshot(&dialog, "file_dialog").isNull());
        QVERIFY(buttons(&dialog).contains(QStringLiteral("Cancelar")));
        // On failure the message lists every caption joined by "|", so the text actually shown can
        // be read from the log.
        QVERIFY2(buttons(&dialog).contains(QStringLiteral("&Abrir")), qPrintable(buttons(&dialog).join('|')));
        QVERIFY2(labels(&dialog).contains(QStringLiteral("Ver en:")), qPrintable(labels(&dialog).join('|')));
        QVERIFY(!labels(&dialog).contains(QStringLiteral("Look in:")));

        QFileDialog folders(nullptr, QStringLiteral("Seleccione Carpeta del Sistema"), dir.path());
        folders.setOption(QFileDialog::DontUseNativeDialog);
        // Directory mode with ShowDirsOnly changes the dialog's captions; the checks below expect
        // "&Seleccionar" and "Directorio:" instead of the file dialog's ones.
        folders.setFileMode(QFileDialog::Directory);
        folders.setOption(QFileDialog::ShowDirsOnly);
        QVERIFY(!screenshot(&folders, "folder_dialog").isNull());
        QVERIFY2(buttons(&folders).contains(QStringLiteral("&Seleccionar")),
                 qPrintable(buttons(&folders).join('|')));
        QVERIFY(labels(&folders).contains(QStringLiteral("Directorio:")));
    }

    void messageBox() {
        // Asks for four standard buttons at once, so one box covers Yes, No, Ok and Cancel. The
        // ampersands in the expected texts are the mnemonic markers Qt keeps in captions.
        QMessageBox box(QMessageBox::Question, QStringLiteral("NOVAL"),
                        QStringLiteral("¿Borra la escritura?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
        QVERIFY(!screenshot(&box, "message_box").isNull());
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sí"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&No"));
        QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("Aceptar"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancelar"));
    }

    void printDialog() {
        QPrinter printer;
        // Builds the dialog on a default QPrinter, and only its button captions are checked.
        QPrintDialog dialog(&printer);
        QVERIFY(!screenshot(&dialog, "print_dialog").isNull());
        QVERIFY2(buttons(&dialog).contains(QStringLiteral("Im&primir")),
                 qPrintable(buttons(&dialog).join('|')));
        QVERIFY(buttons(&dialog).contains(QStringLiteral("Cancelar")));
    }
};

QTEST_MAIN(TstSpanishDialogs)
#include "tst_spanish_dialogs.moc"
