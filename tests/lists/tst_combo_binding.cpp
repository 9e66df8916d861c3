// The combo binding: fill from a table in reading order or with fixed entries, key and
// description translation, and program selections that never look like the user's.
#include "core/messages.h"
#include "ui/lists/qzdcjet.h"

#include <QComboBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <QtTest>

// Shares one temporary database across all slots; initTestCase creates and fills it before any
// test runs.
class TstComboBinding : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;
    db::Database db_;

    // Collects the combo's visible texts in display order, for comparison against expected lists.
    static QStringList items(const QComboBox& c) {
        QStringList l;
        for (int i = 0; i < c.count(); ++i)
            l << c.itemText(i);
        return l;
    }
    // A binding of a combo box filled from a table.
    void fill(QZDCJET& b, QComboBox& combo, const QString& table, const QString& key, const QString& field) {
        b.SourceControl(&combo);
        b.SecondaryControl(nullptr);
        b.Sorted(true);
        b.SourceDB(db_);
        b.SourceTbl(table);
        b.SourceKey(key);
        b.SourceField(field);
        // FillControl returns 0 on success; a failed fill returns -100 instead, as
        // fillFailuresAreReported shows.
        QCOMPARE(b.FillControl(), 0);
    }
    // A binding with three fixed entries 1 "uno", 2 "dos", 3 "tres".
    static void fixed(QZDCJET& b, QObject* control) {
        b.SourceControl(control);
        // Clear empties the binding first, so the three entries are the only ones whatever was
        // there before.
        b.Clear();
        b.AddItem(1, QStringLiteral("uno"));
        b.AddItem(2, QStringLiteral("dos"));
        b.AddItem(3, QStringLiteral("tres"));
    }

private slots:
    void initTestCase() {
        QVERIFY(db_.open(dir_.filePath(QStringLiteral("combo.db")), db::Database::Mode::Create));
        QVERIFY(db_.exec(QStringLiteral("CREATE TABLE LOCALIDAD (LocCod INTEGER, LocDes TEXT)")));
        QVERIFY(db_.exec(QStringLiteral("CREATE TABLE MAESTRO (MaeAgente TEXT, MaeNombre TEXT)")));
        QVERIFY(db_.exec(QStringLiteral("CREATE TABLE VACIA (K INTEGER, D TEXT)")));
        // The null description for key 8 and the accented and lowercase names test where empty
        // text and reading order place them.
        const QList<QVariantList> places{{5, "Zárate"},         {7, "ñorquín"}, {3, "Azul"},
                                         {9, "nueve de julio"}, {4, "Álvarez"}, {8, QVariant()}};
        for (const QVariantList& p : places)
            QVERIFY(db_.exec(QStringLiteral("INSERT INTO LOCALIDAD VALUES (?1, ?2)"), p));
        // The trailing blanks and the lowercase twin below test that key matching ignores trailing
        // blanks but not case.
        QVERIFY(db_.exec(QStringLiteral("INSERT INTO MAESTRO VALUES (?1, ?2)"), {"S-12   ", "Pérez"}));
        QVERIFY(db_.exec(QStringLiteral("INSERT INTO MAESTRO VALUES (?1, ?2)"), {"s-12", "Gómez"}));
    }

    void fillSortsInReadingOrder() {
        QComboBox combo;
        QZDCJET b;
        fill(b, combo, QStringLiteral("LOCALIDAD"), QStringLiteral("LocCod"), QStringLiteral("LocDes"));
        // Sorting puts the null description first and ignores accents and case, so Álvarez
        // precedes Azul and ñorquín follows nueve.
        QCOMPARE(items(combo), (QStringList{"", "Álvarez", "Azul", "nueve de julio", "ñorquín", "Zárate"}));
        QCOMPARE(b.Count(), 6);
        // GetIdx takes a 0-based position: position 1 is Álvarez, key 4.
        QCOMPARE(b.GetIdx(1), QVariant(qint64(4)));
        // iText counts from 1, so iText(1) is the empty first entry, iText(6) is Zárate, and 0 or
        // 7 fall outside and give empty text.
        QCOMPARE(b.iText(1), QString());
        QCOMPARE(b.iText(6), QStringLiteral("Zárate"));
        QCOMPARE(b.iText(0), QString());
        QCOMPARE(b.iText(7), QString());
    }

    void keyLookups_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QVariant>("key");
        QTest::addColumn<int>("position");
        // After sorting, key 5 (Zárate) is at position 5 and key 3 (Azul) at position 2.
        QTest::newRow("16-bit key by a 32-bit number") << "LOCALIDAD" << QVariant(qint32(5)) << 5;
        QTest::newRow("by a 16-bit number") << "LOCALIDAD" << QVariant::fromValue<qint16>(3) << 2;
        QTest::newRow("a text never matches a number") << "LOCALIDAD" << QVariant(QStringLiteral("5")) << -1;
        QTest::newRow("absent key") << "LOCALIDAD" << QVariant(99) << -1;
        // Sorted by description, Gómez (s-12) is at position 0 and Pérez (S-12 with trailing
        // blanks) at position 1.
        QTest::newRow("text key without its trailing blanks")
            << "MAESTRO" << QVariant(QStringLiteral("S-12")) << 1;
        QTest::newRow("text key with other trailing blanks")
            << "MAESTRO" << QVariant(QStringLiteral("S-12 ")) << 1;
        QTest::newRow("case counts") << "MAESTRO" << QVariant(QStringLiteral("s-12")) << 0;
        QTest::newRow("empty table") << "VACIA" << QVariant(1) << -1;
    }
    void keyLookups() {
        QFETCH(QString, table);
        QFETCH(QVariant, key);
        QFETCH(int, position);
        QComboBox combo;
        QZDCJET b;
        const bool loc = table == QLatin1String("LOCALIDAD"), mae = table == QLatin1String("MAESTRO");
        fill(b, combo, table,
             loc   ? QStringLiteral("LocCod")
             : mae ? QStringLiteral("MaeAgente")
                   : QStringLiteral("K"),
             loc   ? QStringLiteral("LocDes")
             : mae ? QStringLiteral("MaeNombre")
                   : QStringLiteral("D"));
        QCOMPARE(b.GetOrd(key), position);
        // A missing key leaves the combo with no selection (-1), and Value is then null.
        b.SetIdx(key);
        QCOMPARE(combo.currentIndex(), position);
        QCOMPARE(b.Value(), position < 0 ? QVariant() : b.GetIdx(position));
        if (position < 0) QCOMPARE(b.GetText(key), QString());
    }

    void descriptionLookups() {
        QComboBox combo;
        QZDCJET b;
        fixed(b, &combo);
        // Trailing blanks in the description are ignored, so "dos  " finds key 2.
        QCOMPARE(b.GetValue(QStringLiteral("dos  ")), QVariant(2));
        const QVariant none = b.GetValue(QStringLiteral("cuatro"));
        // A missing description gives a Short 0 rather than an invalid value, so isNull cannot
        // detect the miss.
        QCOMPARE(none.typeId(), int(QMetaType::Short)); // 0, not an empty value
        QCOMPARE(none.toInt(), 0);
        QCOMPARE(b.GetOrdText(QStringLiteral("tres")), 2);
        QCOMPARE(b.GetText(3), QStringLiteral("tres"));
        // iValue counts from 1 like iText: position 0 is outside and gives an empty string.
        QCOMPARE(b.iValue(0), QVariant(QString()));
        QCOMPARE(b.iValue(2), QVariant(2));
        b.SetIdx(2);
        QCOMPARE(b.Text(), QStringLiteral("dos"));
        // Setting Text renames the selected entry in both the control and the binding's table.
        b.Text(QStringLiteral("DOS"));
        QCOMPARE(combo.itemText(1), QStringLiteral("DOS"));
        QCOMPARE(b.GetText(2), QStringLiteral("DOS"));
    }

    void addAndRemoveKeepControlAndTablesInStep() {
        QListWidget list;
        QZDCJET b;
        fixed(b, &list);
        // The third argument is a 1-based insert position, so "cero" goes first and the others
        // shift down one.
        b.AddItem(0, QStringLiteral("cero"), 1);
        QCOMPARE(list.item(0)->text(), QStringLiteral("cero"));
        QCOMPARE(b.GetIdx(0), QVariant(0));
        QCOMPARE(b.GetIdx(3), QVariant(3));
        QCOMPARE(list.item(3)->text(), QStringLiteral("tres"));
        // Collects the messages shown while it exists, so the test can read them.
        Msg::Scripted msgs;
        // An unknown key only produces the message; the count stays at 4.
        b.RemoveItem(42);
        QCOMPARE(msgs.texts(), QStringList{QStringLiteral("Invalid Combo Key")});
        QCOMPARE(b.Count(), 4);
        // RemoveItem works by key, so removing keys 0 to 3 empties everything.
        for (int k : {0, 1, 2, 3})
            b.RemoveItem(k);
        QCOMPARE(b.Count(), 0);
        QCOMPARE(list.count(), 0);
        QCOMPARE(b.GetOrd(1), -1);
        QVERIFY(b.GetIdx(0).isNull());
    }

    void programSelectionsAreMarked() {
        QComboBox combo;
        QZDCJET b;
        fixed(b, &combo);
        QList<bool> seen;
        // Records InSet at each index change, so each change shows whether the program or the user
        // made it.
        connect(&combo, &QComboBox::currentIndexChanged, this, [&] { seen << b.InSet; });
        b.SetIdx(3);
        QCOMPARE(seen, QList<bool>{true});
        // InSet is true only while SetIdx's own change is being signalled.
        QVERIFY(!b.InSet);
        combo.setCurrentIndex(0); // the user's choice
        QCOMPARE(seen, (QList<bool>{true, false}));
    }

    void gridColumnValueList() {
        GridColumnList column;
        QZDCJET b;
        fixed(b, &column);
        QCOMPARE(column.items, (QStringList{"uno", "dos", "tres"}));
        b.SetIdx(2);
        // The grid column holds the description text, not the key, while Value still reports the
        // key.
        QCOMPARE(column.value, QVariant(QStringLiteral("dos")));
        QCOMPARE(b.Value(), QVariant(2));
        QCOMPARE(b.Text(), QStringLiteral("dos"));
        column.value = QStringLiteral("cuatro"); // a value not in the list: nothing selected
        QCOMPARE(b.Text(), QString());
        QVERIFY(b.Value().isNull());
        // Selecting an absent key clears the column's value.
        b.SetIdx(9);
        QVERIFY(column.value.isNull());
    }

    void fillFailuresAreReported() {
        QComboBox combo;
        combo.addItem(QStringLiteral("previo"));
        Msg::Scripted msgs;
        QZDCJET b;
        b.SourceControl(&combo);
        b.SourceDB(db_);
        b.SourceTbl(QStringLiteral("NOEXISTE"));
        b.SourceKey(QStringLiteral("K"));
        b.SourceField(QStringLiteral("D"));
        QCOMPARE(b.FillControl(), -100);
        QCOMPARE(msgs.shown.size(), 1);
        // The error's number, a blank and its description.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+ .*NOEXISTE")).match(msgs.shown[0].text).hasMatch());
        // The combo still holds only its earlier entry.
        QCOMPARE(combo.count(), 1); // a query that cannot be opened leaves the control as it was
        // A table name containing a bracket and a second statement also fails with -100.
        b.SourceTbl(QStringLiteral("LOCALIDAD] ; DROP TABLE MAESTRO"));
        QCOMPARE(b.FillControl(), -100);
        QObject plain;
        QZDCJET unknown;
        unknown.SourceControl(&plain);
        // A control whose type the binding does not handle also yields -100.
        QCOMPARE(unknown.FillControl(), -100);
    }
};

// Creates the application and runs the private slots in order, starting with initTestCase.
QTEST_MAIN(TstComboBinding)
#include "tst_combo_binding.moc"
