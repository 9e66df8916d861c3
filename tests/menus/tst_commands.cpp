#include "framework/menus/command_target.h"

#include <QtTest>

class TestCommands : public QObject {
    Q_OBJECT
private slots:
    void standardIds_data();
    void standardIds();
};

void TestCommands::standardIds_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("standard");
    QTest::newRow("exit") << "Qz_exit" << true;
    QTest::newRow("small") << "qz_exit" << true;
    QTest::newRow("mixed") << "qZ_exit" << true;
    QTest::newRow("upper") << "QZ" << true;
    QTest::newRow("panel") << "Agentes" << false;
    QTest::newRow("one letter") << "Q" << false;
    QTest::newRow("empty") << "" << false;
}

void TestCommands::standardIds() {
    QFETCH(QString, id);
    QFETCH(bool, standard);
    QCOMPARE(Commands::isStandardId(id), standard);
}

QTEST_MAIN(TestCommands)
#include "tst_commands.moc"
