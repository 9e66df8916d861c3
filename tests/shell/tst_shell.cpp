/*
 * Tests clsQZShell's document opening and process running through an opener that each test's init
 * replaces with a recorder, so nothing is really launched and every URL handed over lands in
 * `opened`. The cases check which texts QZOpenDoc and QZShellApp pass on, and that QZShellModal
 * returns for a missing program and keeps events running while it waits.
 */
#include "ui/shell/qzshell.h"

#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QtTest>

class TstShell : public QObject {
    Q_OBJECT
    QList<QUrl> opened;

private slots:
    void init() {
        opened.clear();
        // Records each URL and reports success; clearing `opened` first keeps each test's check to
        // its own calls.
        clsQZShell::setOpener([this](const QUrl& u) {
            opened << u;
            return true;
        });
    }
    // Run once after all tests; init installs the recorder again before each test.
    void cleanupTestCase() { clsQZShell::setOpener(nullptr); }

    void openDocLinksAndFiles_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("opens");
        // Schemes match regardless of case, as the HTTPS row shows; result 0 means opened, -1
        // means refused with nothing passed on.
        QTest::newRow("web link, lower case") << "http://example.org" << 0 << true;
        QTest::newRow("secure web link") << "HTTPS://example.org/x" << 0 << true;
        QTest::newRow("missing file") << "no-such-manual.pdf" << -1 << false;
        QTest::newRow("mail link is no document") << "mailto:agente@example.org" << -1 << false;
        QTest::newRow("empty") << "" << -1 << false;
    }
    void openDocLinksAndFiles() {
        QFETCH(QString, text);
        QFETCH(int, result);
        QFETCH(bool, opens);
        clsQZShell shell;
        QCOMPARE(shell.QZOpenDoc(text), result);
        QCOMPARE(!opened.isEmpty(), opens);
    }

    void openExistingFile() {
        QTemporaryDir dir;
        const QString path = dir.filePath("MANUAL.pdf");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        clsQZShell shell;
        QCOMPARE(shell.QZOpenDoc(path), 0);
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    }

    void shellAppWithoutWaiting() {
        clsQZShell shell;
        // A missing document: result 0, nothing shown or opened.
        QCOMPARE(shell.QZShellApp("MANUAL-que-no-existe.pdf", "0"), 0);
        QVERIFY(opened.isEmpty());
        // Unlike QZOpenDoc, QZShellApp passes a mailto link on to the opener.
        QCOMPARE(shell.QZShellApp("mailto:agente@example.org", "0"), 0);
        QCOMPARE(opened, QList<QUrl>{QUrl("mailto:agente@example.org")});
    }

    void modalMissingProgramReturnsAtOnce() {
        clsQZShell shell;
        QElapsedTimer t;
        t.start();
        // 2 is the result for a program that cannot start; the time bound shows the call returns
        // without hanging.
        QCOMPARE(shell.QZShellModal("/no/such/program arg"), 2);
        QVERIFY(t.elapsed() < 5000);
    }

    void modalWaitKeepsEventsFlowing() {
        clsQZShell shell;
        bool ticked = false;
        QObject scope; // the call below goes with this frame, run or not
        // The 50 ms timer can only fire during the 0.4 s wait if QZShellModal processes events
        // while the child runs.
        QTimer::singleShot(50, &scope, [&] { ticked = true; });
        QCOMPARE(shell.QZShellModal("sh -c \"sleep 0.4\""), 0);
        QVERIFY(ticked); // the timer fired while the process ran
        QVERIFY(opened.isEmpty());
    }
};

QTEST_MAIN(TstShell)
#include "tst_shell.moc"
