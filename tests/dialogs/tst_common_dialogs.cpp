/*
 * Tests the common dialog layer: the filter strings built from an extension, the mapping of
 * drive-style folders onto HOME, and the QZCMDDLG_MOD wrappers for choosing files, folders, fonts,
 * colours and printers and for copying files. Most tests put a Dialogs::ScriptedChooser and often
 * a Msg::Scripted on the stack. The chooser records each request and answers it with the choices
 * queued in it, and an empty queue acts as a cancel, so a test checks both what was asked and what
 * came back. initTestCase points HOME at a temporary folder holding NOVAL and elsewhere. init puts
 * back the starting current folder and the system printer before every test. The two Qt tests
 * drive a real QFileDialog from a zero-delay timer that finds the active modal widget.
 */
#include "core/messages.h"
#include "support/file_size_limit.h"
#include "ui/dialogs/chooser.h"
#include "ui/dialogs/qzcmddlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using Dialogs::Choice;

namespace {

// QVERIFY here returns only from this helper on failure; the failure is still recorded, but the
// calling test goes on.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// An unopenable file reads as an empty array, so a content comparison fails instead of the test
// stopping.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstCommonDialogs : public QObject {
    Q_OBJECT
    QTemporaryDir home_;
    QString startDir_;

private slots:
    // HOME must be set before any call to localFolder, which resolves drive paths under it; NOVAL
    // and elsewhere must exist because a missing folder falls back to HOME.
    void initTestCase() {
        QVERIFY(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        QVERIFY(QDir(home_.path()).mkpath("NOVAL"));
        QVERIFY(QDir(home_.path()).mkpath("elsewhere"));
        startDir_ = QDir::currentPath();
    }
    // Several tests check that the current folder was put back, and the printer test changes the
    // chosen printer, so both are reset here.
    void init() {
        QDir::setCurrent(startDir_);
        AppPrinter::followSystemDefault();
    }

    // The first filter names the extension as given, then lists it in that case followed by the
    // other case (MDB gives *.MDB then *.mdb); "*" gives "*.* (*)"; every list ends with the
    // all-files filter.
    void filters_data() {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QStringList>("filters");
        const QString all = "All Files (*.*) (*)";
        QTest::newRow("MDB") << "MDB" << QStringList{"*.MDB (*.MDB *.mdb)", all};
        QTest::newRow("lower case") << "txt" << QStringList{"*.txt (*.txt *.TXT)", all};
        QTest::newRow("any") << "*" << QStringList{"*.* (*)", all};
    }
    void filters() {
        QFETCH(QString, extension);
        QFETCH(QStringList, filters);
        QCOMPARE(Dialogs::fileFilters(extension), filters);
    }

    // "C:\NOVAL" and "c:/NOVAL/" both map to HOME/NOVAL; a missing folder or a bare drive root
    // gives HOME; an empty folder gives the current folder; a path without a drive passes through
    // unchanged.
    void localFolders() {
        QCOMPARE(Dialogs::localFolder("C:\\NOVAL"), home_.path() + "/NOVAL");
        QCOMPARE(Dialogs::localFolder("c:/NOVAL/"), home_.path() + "/NOVAL");
        QCOMPARE(Dialogs::localFolder("C:\\MISSING"), home_.path());
        QCOMPARE(Dialogs::localFolder("C:\\"), home_.path());
        QCOMPARE(Dialogs::localFolder(QString()), QDir::currentPath());
        QCOMPARE(Dialogs::localFolder("/srv/data"), QStringLiteral("/srv/data"));
    }

    // The restore's call: the dialog as asked, the choice handed back, and the
    // current folder put back whatever folder the user browsed to.
    void selectFileChosen() {
        Msg::Scripted msg;
        Dialogs::ScriptedChooser dialogs;
        dialogs.files.push_back(Choice<QString>::chosen("/backups/QZ_DATABKP.MDB"));
        dialogs.whileOpen = [this] { QDir::setCurrent(home_.path() + "/elsewhere"); };
        QString selected = "old";
        int rc = -1;
        // On a choice, the return value and the rc out-parameter are both 1.
        QCOMPARE(QZCMDDLG_MOD::SelectFile(selected, "C:\\NOVAL", "MDB", "RESTAURACION DE DATOS DEL SISTEMA",
                                          "", 1, &rc),
                 1);
        QCOMPARE(rc, 1);
        QCOMPARE(selected, QStringLiteral("/backups/QZ_DATABKP.MDB"));
        QCOMPARE(QDir::currentPath(), startDir_);
        QCOMPARE(dialogs.fileRequests.size(), 1);
        const Dialogs::FileRequest& r = dialogs.fileRequests[0];
        QCOMPARE(r.title, QStringLiteral("RESTAURACION DE DATOS DEL SISTEMA"));
        QCOMPARE(r.folder, home_.path() + "/NOVAL");
        QCOMPARE(r.filters.value(0), QStringLiteral("*.MDB (*.MDB *.mdb)"));
        QVERIFY(!r.save);
        QVERIFY(msg.shown.isEmpty());
    }

    void selectFileNotChosen_data() {
        QTest::addColumn<bool>("failed");
        QTest::newRow("cancelled: no message") << false;
        QTest::newRow("failed: its description") << true;
    }
    void selectFileNotChosen() {
        QFETCH(bool, failed);
        Msg::Scripted msg;
        Dialogs::ScriptedChooser dialogs;
        // Only the failed case queues a choice; with nothing queued the chooser reports a cancel,
        // which shows no message, while a failure shows its description.
        if (failed) dialogs.files.push_back(Choice<QString>::failed("Sin acceso a la carpeta"));
        dialogs.whileOpen = [this] { QDir::setCurrent(home_.path()); };
        QString selected = "old";
        int rc = -1;
        QCOMPARE(QZCMDDLG_MOD::SelectFile(selected, QString(), "TXT",
                                          "ACTUALIZACION DE TABLAS DE VENCIMIENTOS", "", 1, &rc),
                 0);
        QCOMPARE(rc, 0);
        // When nothing is chosen, the previous value "old" is cleared, not kept.
        QCOMPARE(selected, QString());
        QCOMPARE(QDir::currentPath(), startDir_);
        QCOMPARE(dialogs.fileRequests[0].folder, startDir_); // no initial folder: the current one
        QCOMPARE(msg.texts(), failed ? QStringList{"Sin acceso a la carpeta"} : QStringList{});
    }

    // With only the output argument, SelectNewFile asks for a save dialog with the default name,
    // title and the any-file filter.
    void newFileDefaults() {
        Dialogs::ScriptedChooser dialogs;
        dialogs.files.push_back(Choice<QString>::chosen("/tmp/x.txt"));
        QString selected;
        QCOMPARE(QZCMDDLG_MOD::SelectNewFile(selected), 1);
        const Dialogs::FileRequest& r = dialogs.fileRequests[0];
        QVERIFY(r.save);
        QCOMPARE(r.proposedName, QStringLiteral("NONAME.EXT"));
        QCOMPARE(r.title, QStringLiteral("File Name: "));
        QCOMPARE(r.filters.value(0), QStringLiteral("*.* (*)"));
    }

    void selectFolder() {
        Dialogs::ScriptedChooser dialogs;
        dialogs.folders.push_back(Choice<QString>::chosen(home_.path() + "/elsewhere"));
        QString folder;
        int rc = -1;
        QCOMPARE(QZCMDDLG_MOD::SelectFolder(folder, "C:\\NOVAL", "Seleccione Carpeta del Sistema", &rc), 1);
        QCOMPARE(rc, 1);
        QCOMPARE(folder, home_.path() + "/elsewhere");
        QCOMPARE(dialogs.folderRequests[0].folder, home_.path() + "/NOVAL");
        QCOMPARE(dialogs.folderRequests[0].title, QStringLiteral("Seleccione Carpeta del Sistema"));
        QCOMPARE(QDir::currentPath(), startDir_);
        // Cancelled, from an empty initial folder: opens on the current folder.
        folder = "old";
        // The same chooser now has no folder queued, so this second request is cancelled and is
        // recorded at index 1.
        QCOMPARE(QZCMDDLG_MOD::SelectFolder(folder, QString(), "t", &rc), 0);
        QCOMPARE(rc, 0);
        QCOMPARE(folder, QString());
        QCOMPARE(dialogs.folderRequests[1].folder, startDir_);
    }

    void font_data() {
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<bool>("strike");
        QTest::addColumn<QString>("style");
        QTest::newRow("plain") << false << false << false << false << "";
        QTest::newRow("bold italic") << true << true << false << false << "BI";
        QTest::newRow("all, in order") << true << true << true << true << "BIUS";
        QTest::newRow("underline strike") << false << false << true << true << "US";
    }
    // The style string holds only the letters of the set flags, always in the order B, I, U, S;
    // for example bold and italic give "BI".
    void font() {
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(bool, strike);
        QFETCH(QString, style);
        Dialogs::ScriptedChooser dialogs;
        dialogs.fonts.push_back(
            Choice<Dialogs::FontChoice>::chosen({"Carlito", 10.5, bold, italic, underline, strike}));
        QString name, gotStyle;
        float size = 0;
        QCOMPARE(QZCMDDLG_MOD::SelectFont(name, size, gotStyle), 1);
        QCOMPARE(name, QStringLiteral("Carlito"));
        QCOMPARE(size, 10.5f);
        QCOMPARE(gotStyle, style);
        // A cancel empties every output.
        QCOMPARE(QZCMDDLG_MOD::SelectFont(name, size, gotStyle), 0);
        QCOMPARE(name, QString());
        QCOMPARE(size, 0.0f);
        QCOMPARE(gotStyle, QString());
    }

    void color() {
        Dialogs::ScriptedChooser dialogs;
        dialogs.colors.push_back(Choice<QColor>::chosen(QColor(0, 0, 128)));
        quint32 selected = 7;
        // The request opens on the initial colour QColor(128,0,0). The chosen QColor(0,0,128)
        // comes back packed with red lowest: 128 shifted left 16 bits gives 0x800000.
        QCOMPARE(QZCMDDLG_MOD::SelectColor(selected, Dialogs::rgb(128, 0, 0)), 1);
        QCOMPARE(dialogs.colorRequests[0], QColor(128, 0, 0));
        QCOMPARE(selected, 0x800000u); // blue in the high byte
        // Without an initial colour the dialog opens on black, and the cancel (no colour queued)
        // sets the output to 0.
        QCOMPARE(QZCMDDLG_MOD::SelectColor(selected), 0);
        QCOMPARE(selected, 0u);
        QCOMPARE(dialogs.colorRequests[1], QColor(0, 0, 0));
    }

    // A chosen device named QZCANCEL, or one with no name, counts as a cancel and returns 0.
    void printer_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rc");
        QTest::newRow("chosen") << "Oficina" << 1;
        QTest::newRow("cancel name") << "QZCANCEL" << 0;
        QTest::newRow("no name") << "" << 0;
    }
    void printer() {
        QFETCH(QString, name);
        QFETCH(int, rc);
        Msg::Scripted msg;
        Dialogs::ScriptedChooser dialogs;
        Dialogs::PrinterSetup before;
        before.deviceName = "Anterior";
        // A previous printer is set first, so the cancel rows can show it is kept.
        AppPrinter::choose(before);
        Dialogs::PrinterSetup s;
        s.deviceName = name;
        s.copies = 3;
        s.orientation = QPageLayout::Landscape;
        s.pageSize = QPageSize(QPageSize::Legal);
        s.colorMode = QPrinter::GrayScale;
        dialogs.printers.push_back(Choice<Dialogs::PrinterSetup>::chosen(s));
        QString selected = "old";
        int got = -1;
        QCOMPARE(QZCMDDLG_MOD::SelectPrinter(selected, &got), rc);
        QCOMPARE(got, rc);
        QCOMPARE(dialogs.printerRequests, QList<int>{524800});
        QCOMPARE(selected, rc ? name : QString());
        QCOMPARE(AppPrinter::chosen()->deviceName, rc ? name : QStringLiteral("Anterior"));
        QVERIFY(msg.shown.isEmpty());
        // Only when chosen: the stored setup applied to a fresh QPrinter carries the copies,
        // orientation, page size and colour mode given in the choice.
        if (rc) {
            QPrinter p;
            AppPrinter::applyTo(p);
            QCOMPARE(p.copyCount(), 3);
            QCOMPARE(p.pageLayout().orientation(), QPageLayout::Landscape);
            QCOMPARE(p.pageLayout().pageSize().id(), QPageSize::Legal);
            QCOMPARE(p.colorMode(), QPrinter::GrayScale);
        }
    }

    void copyFile() {
        Msg::Scripted msg;
        const QString src = home_.filePath("a.mdb"), dst = home_.filePath("b.mdb");
        // The target already exists with longer content; the copy must replace it entirely.
        writeFile(src, "new");
        writeFile(dst, "old contents");
        int rc = -1;
        QCOMPARE(QZCMDDLG_MOD::CopyFile(src, dst, &rc), 1);
        QCOMPARE(rc, 1);
        QCOMPARE(readFile(dst), QByteArray("new"));
        QVERIFY(msg.shown.isEmpty());
    }

    // A failing copy asks "Retry ?": Yes repeats it (here after the user put the file
    // in place), No gives up and leaves the target as it was.
    void copyFileRetry() {
        const QString src = home_.filePath("late.mdb"), dst = home_.filePath("target.mdb");
        writeFile(dst, "kept");
        struct Service : Msg::Scripted {
            QString src;
            int show(const QString& text, int style, const QString& title) override {
                const int a = Msg::Scripted::show(text, style, title);
                // The source appears only when the second question is shown. The first try and the
                // first retry fail, and the retry after the second Yes succeeds, hence exactly two
                // questions.
                if (shown.size() == 2) writeFile(src, "arrived");
                return a;
            }
        } msg;
        msg.src = src;
        msg.answer(Msg::Yes);
        msg.answer(Msg::Yes);
        QCOMPARE(QZCMDDLG_MOD::CopyFile(src, dst), 1);
        QCOMPARE(msg.shown.size(), 2);
        QVERIFY(msg.shown[0].text.endsWith("\n\nRetry ?"));
        QVERIFY(msg.shown[0].text.contains(src));
        QCOMPARE(msg.shown[0].style, int(Msg::YesNo | Msg::Critical | Msg::DefaultButton2));
        QCOMPARE(msg.shown[0].title, QStringLiteral("Copy File Error"));
        QCOMPARE(readFile(dst), QByteArray("arrived"));

        msg.clear();
        writeFile(dst, "kept");
        int rc = -1;
        QCOMPARE(QZCMDDLG_MOD::CopyFile(home_.filePath("missing.mdb"), dst, &rc), 0); // default answer No
        QCOMPARE(rc, 0);
        QCOMPARE(msg.shown.size(), 1);
        QCOMPARE(readFile(dst), QByteArray("kept"));
    }

    // The disk fills up during the copy: the copy cut short is not kept, and the reason is
    // told in Spanish.
    void copyFileOnAFullDisk() {
        Msg::Scripted msg;
        const QString src = home_.filePath("big.mdb"), dst = home_.filePath("kept.mdb");
        writeFile(src, QByteArray(5000, 'x'));
        writeFile(dst, "kept");
        int rc = -1;
        {
            // While `full` is in scope, the 5000-byte source cannot be written under the 1000
            // limit. The block ends the limit before the target is read back.
            support::FileSizeLimit full(1000);
            QCOMPARE(QZCMDDLG_MOD::CopyFile(src, dst, &rc), 0);
        }
        QCOMPARE(rc, 0);
        // The partial copy is discarded and the old target contents remain.
        QCOMPARE(readFile(dst), QByteArray("kept"));
        QCOMPARE(msg.shown.size(), 1);
        QVERIFY2(msg.texts().first().startsWith(
                     QStringLiteral("No se puede escribir el archivo %1: no hay espacio "
                                    "para el archivo")
                         .arg(dst)),
                 qPrintable(msg.texts().first()));
    }

    // Qt's own dialogs, as the application shows them: title, folder and filters
    // as asked; a choice or a cancel handed back.
    void qtFileDialog_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void qtFileDialog() {
        QFETCH(bool, accept);
        const QString file = home_.path() + "/NOVAL/QZ_DATABKP.MDB";
        writeFile(file, "x");
        QString title, dir;
        QStringList filters;
        // The timer is tied to this object, so if the dialog never opens, the pending lambda is
        // dropped with the frame instead of touching dead locals.
        QObject scope; // the call below goes with this frame, run or not
        // File() blocks in the dialog's modal loop, so a zero timer fires only once the dialog is
        // showing.
        QTimer::singleShot(0, &scope, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            title = d->windowTitle();
            dir = d->directory().absolutePath();
            filters = d->nameFilters();
            if (!accept) return d->reject();
            d->selectFile(file);
            static_cast<QDialog*>(d)->accept(); // as the Open button does
        });
        // An open request, not a save, with no proposed name.
        const auto c = Dialogs::QtChooser().file({"RESTAURACION DE DATOS DEL SISTEMA",
                                                  home_.path() + "/NOVAL",
                                                  Dialogs::fileFilters("MDB"),
                                                  {},
                                                  false});
        QCOMPARE(title, QStringLiteral("RESTAURACION DE DATOS DEL SISTEMA"));
        QCOMPARE(dir, home_.path() + "/NOVAL");
        QCOMPARE(filters, Dialogs::fileFilters("MDB"));
        QCOMPARE(c.status, accept ? Dialogs::Status::Chosen : Dialogs::Status::Cancelled);
        // A cancel yields Status::Cancelled and an empty value.
        QCOMPARE(c.value, accept ? file : QString());
    }

    void qtFolderDialog() {
        QString title;
        QObject scope; // the call below goes with this frame, run or not
        QTimer::singleShot(0, &scope, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            title = d->windowTitle();
            d->selectFile(home_.path() + "/elsewhere");
            static_cast<QDialog*>(d)->accept(); // as the Open button does
        });
        const auto c = Dialogs::QtChooser().folder({"Seleccione Carpeta del Sistema", home_.path()});
        QCOMPARE(title, QStringLiteral("Seleccione Carpeta del Sistema"));
        QCOMPARE(c.status, Dialogs::Status::Chosen);
        QCOMPARE(c.value, home_.path() + "/elsewhere");
    }

    void pictureChoiceShowsNothing() {
        Dialogs::ScriptedChooser dialogs;
        QString selected = "keep";
        int rc = 5;
        // The picture choice returns 0 without touching the selection or rc, and it makes no file
        // request even though a chooser is installed.
        QCOMPARE(CMDDLGS::QzSelPict(selected, "BMP", "x", "y", &rc), 0);
        QCOMPARE(selected, QStringLiteral("keep"));
        QCOMPARE(rc, 5);
        QVERIFY(dialogs.fileRequests.isEmpty());
    }
};

// QTEST_MAIN runs the private slots in the order declared; the .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstCommonDialogs)
#include "tst_common_dialogs.moc"
