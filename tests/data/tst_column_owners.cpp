// Every table has one owner: a column that only one table of the layout has is named in a
// string literal of the program only by that table's store and by the layout itself
// (src/data/layout*). A literal names a column when it holds the column's name as a whole
// word, in any case: the exact name as well as a statement built around it. Comments and
// C++ names are no literals; a grid caption ("Nro Cons") holds no column's name.

#include "data/layout.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QtTest>

namespace {

// The owner of each table: the files (without their ending) of its store, relative to src/.
const QHash<QString, QStringList>& owners() {
    static const QHash<QString, QStringList> map{
        {"SISTEMA", {"data/version"}},
        {"MAESTRO", {"agents/agent_store"}},
        {"PADRON", {"agents/taxpayer_store"}},
        {"OPERA", {"catalogue/catalogue_entry"}},
        {"DECLARA", {"declarations/declaration_store"}},
        {"ARCHIVO", {"declarations/declaration_store"}},
        {"PERCABE", {"deeds/deed_store"}},
        {"PERDETA", {"deeds/line_store"}},
        {"CONSTANCIA", {"deeds/certificate_store"}},
        {"PERPADRON", {"parcels/parcel_store"}},
        {"PERPADRON1", {"parcels/parcel_store"}},
        {"LOCALIDAD", {"reference/localities"}},
        {"FERIADO", {"reference/calendar_store"}},
        {"VENAGENTE", {"reference/calendar_store"}},
    };
    return map;
}

// The string literals of C++ source text, comments and character literals left out.
QStringList literalsOf(const QString& text) {
    QStringList found;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == u'/' && next == u'/') {
            while (i < n && text[i] != u'\n')
                ++i;
        } else if (c == u'/' && next == u'*') {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 1;
        } else if (c == u'\'') {
            if (i > 0 && text[i - 1].isLetterOrNumber()) continue; // a digit separator
            for (++i; i < n && text[i] != u'\''; ++i)
                if (text[i] == u'\\') ++i;
        } else if (c == u'"' && i > 0 && text[i - 1] == u'R') {
            const qsizetype open = text.indexOf(u'(', i);
            const QString close = u')' + text.mid(i + 1, open - i - 1) + u'"';
            const qsizetype end = text.indexOf(close, open);
            found << text.mid(open + 1, (end < 0 ? n : end) - open - 1);
            i = end < 0 ? n : end + close.size() - 1;
        } else if (c == u'"') {
            QString literal;
            for (++i; i < n && text[i] != u'"'; ++i) {
                if (text[i] == u'\\' && i + 1 < n) literal += text[i++];
                literal += text[i];
            }
            found << literal;
        }
    }
    return found;
}

// The words of a text: its runs of letters, digits and underscores.
QStringList wordsOf(const QString& text) {
    QStringList words;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool inWord = i < text.size() && (text[i].isLetterOrNumber() || text[i] == u'_');
        if (inWord && start < 0) start = i;
        if (!inWord && start >= 0) {
            words << text.mid(start, i - start);
            start = -1;
        }
    }
    return words;
}

// Each column that only one table has, with that table.
QHash<QString, QString> singleTableColumns() {
    QHash<QString, QStringList> tables;
    for (const db::TableDef& t : db::appLayout())
        for (const db::FieldDef& f : t.fields)
            tables[f.name.toLower()] << t.name;
    QHash<QString, QString> single;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it)
        if (it.value().size() == 1) single.insert(it.key(), it.value().first());
    return single;
}

bool isOwnedBy(const QString& file, const QString& table) {
    if (file.startsWith(QLatin1String("data/layout"))) return true;
    for (const QString& owner : owners().value(table))
        if (file.section(u'.', 0, 0) == owner) return true;
    return false;
}

} // namespace

class TstColumnOwners : public QObject {
    Q_OBJECT
private slots:
    // Which single-table columns a source text names in its literals.
    void columnsNamed_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("the exact name") << "f(\"PCabFecha\");" << QStringList{"pcabfecha"};
        QTest::newRow("in any case") << "f(\"PCABFECHA\");" << QStringList{"pcabfecha"};
        QTest::newRow("a statement") << "\"SELECT MAX(PCabBoleta) FROM PERCABE\""
                                     << QStringList{"pcabboleta"};
        QTest::newRow("whole words only") << "\"PCabAnoCons\"" << QStringList{"pcabanocons"};
        QTest::newRow("a caption") << "\"Nro Cons\", \"Fecha Pago\"" << QStringList{};
        QTest::newRow("a column of several tables") << "\"MaeAgente\"" << QStringList{};
        QTest::newRow("a C++ name") << "field::kDate; PCabFecha = 1;" << QStringList{};
        QTest::newRow("line comment") << "// \"PCabFecha\"\nx = \"PCabMes\";" << QStringList{"pcabmes"};
        QTest::newRow("block comment") << "/* \"PCabFecha\" */ \"PCabMes\"" << QStringList{"pcabmes"};
        QTest::newRow("escaped quote") << "\"a \\\"PCabMes\\\" b\"" << QStringList{"pcabmes"};
        QTest::newRow("character literals") << "'\"' + \"PCabMes\" + '\\''" << QStringList{"pcabmes"};
        QTest::newRow("digit separator") << "1'000; \"PCabMes\"" << QStringList{"pcabmes"};
        QTest::newRow("raw string") << "R\"x(a \"PCabMes\" b)x\" PCabFecha" << QStringList{"pcabmes"};
        QTest::newRow("comment mark in a literal") << "\"a // PCabMes\"" << QStringList{"pcabmes"};
    }
    void columnsNamed() {
        QFETCH(QString, source);
        QFETCH(QStringList, named);
        const QHash<QString, QString> columns = singleTableColumns();
        QStringList found;
        for (const QString& literal : literalsOf(source))
            for (const QString& word : wordsOf(literal))
                if (columns.contains(word.toLower())) found << word.toLower();
        QCOMPARE(found, named);
    }

    void everyTableHasAnOwner() {
        for (const db::TableDef& t : db::appLayout())
            QVERIFY2(owners().contains(t.name), qPrintable(t.name));
    }

    void onlyTheOwnerNamesAColumn() {
        const QString src =
            QDir::cleanPath(QCoreApplication::applicationDirPath() + u'/' +
                            QStringLiteral(NOVAL_TEST_SOURCE_DIR) + QStringLiteral("/../../src"));
        for (const QStringList& stores : owners())
            for (const QString& store : stores)
                QVERIFY2(QFile::exists(src + u'/' + store + QLatin1String(".h")), qPrintable(store));
        const QHash<QString, QString> columns = singleTableColumns();
        QVERIFY(columns.size() > 150);

        QStringList faults;
        int files = 0;
        QDirIterator it(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString file = QDir(src).relativeFilePath(path);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            ++files;
            for (const QString& literal : literalsOf(QString::fromUtf8(f.readAll())))
                for (const QString& word : wordsOf(literal)) {
                    const auto c = columns.constFind(word.toLower());
                    if (c != columns.cend() && !isOwnedBy(file, c.value()))
                        faults
                            << QStringLiteral("%1 names %2.%3: \"%4\"").arg(file, c.value(), word, literal);
                }
        }
        QVERIFY(files > 300);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TstColumnOwners)
#include "tst_column_owners.moc"
