// Catalogue import: a 10,000-record file read, checked and written into OPERA, beside
// SQLite alone loading the same rows into the same table (one transaction, one prepared
// insert) in the same run. Each figure is the best of five runs on an emptied table.

#include "catalogue/catalogue_import.h"
#include "data/app_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace {

constexpr int kRecords = 10000;
constexpr int kRuns = 5;

catalogue::CatalogueEntry entry(int code) {
    catalogue::CatalogueEntry e;
    e.code = qint16(code);
    e.conceptText = QStringLiteral("COMPRAVENTA DE INMUEBLES %1").arg(code);
    e.description =
        QStringLiteral("Transmisión de dominio a título oneroso de inmuebles urbanos y rurales, %1")
            .arg(code);
    e.norm1 = QStringLiteral("Ley Impositiva Anual art. %1 inc. b").arg(code % 97);
    e.norm2 = QStringLiteral("Código Fiscal art. %1, texto ordenado vigente").arg(code % 89);
    e.calculation = QStringLiteral("Valor mayor entre precio y valuación fiscal por la alícuota del año; "
                                   "no menor que el mínimo. ")
                        .repeated(2)
                        .left(190);
    e.baseShare = Money::fromInt(100);
    e.type = 1;
    e.base = {Money::fromRaw(120), Money(), Money::fromInt(15)};
    for (int y = catalogue::kFirstYear; y <= catalogue::kLastYear; ++y)
        e.yearRates(y) = {Money::fromRaw(100 + y - 2000), Money(), Money::fromRaw(1234567 + y)};
    e.realEstate = qint16(code % 2);
    return e;
}

// SQLite alone: the rows already in memory, bound to one prepared insert in one transaction.
bool loadWithSqlite(sqlite3* h, const std::vector<catalogue::CatalogueEntry>& entries) {
    QStringList names, marks;
    for (int i = 0; i < catalogue::kFieldCount; ++i) {
        names << catalogue::fields()[size_t(i)].name;
        marks << QStringLiteral("?");
    }
    const QByteArray sql =
        QStringLiteral("INSERT INTO OPERA (%1) VALUES (%2)").arg(names.join(u','), marks.join(u',')).toUtf8();
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(h, "DELETE FROM OPERA WHERE OperaNro <= 9000", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(h, sql.constData(), -1, &st, nullptr) == SQLITE_OK;
    for (const auto& e : entries) {
        if (!ok) break;
        catalogue::visitFields(e, [&](int i, const auto& member) {
            using T = std::decay_t<decltype(member)>;
            if constexpr (std::is_same_v<T, qint16>) {
                sqlite3_bind_int(st, i + 1, member);
            } else if constexpr (std::is_same_v<T, Money>) {
                sqlite3_bind_int64(st, i + 1, member.raw());
            } else {
                const QByteArray text = member.toUtf8();
                sqlite3_bind_text(st, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            }
        });
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return sqlite3_exec(h, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QString message;
    const QString dbPath = db::dataFilePath(dir.path());
    if (!db::createDatabaseFile(dbPath, message)) {
        std::printf("cannot create the database: %s\n", qPrintable(message));
        return 1;
    }
    db::Database d;
    if (!d.open(dbPath)) return 1;
    db::setAppDb(&d);

    std::vector<catalogue::CatalogueEntry> entries;
    QByteArray bytes;
    QStringEncoder encode("windows-1252");
    // Codes have four digits: the records take -4999 to 5000.
    for (int c = 1; c <= kRecords; ++c) {
        entries.push_back(entry(c - kRecords / 2));
        bytes += QByteArray(encode(catalogue::recordLine(entries.back()))) + "\r\n";
    }
    const QString path = dir.filePath("NOMENCLADOR.TXT");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return 1;
    file.close();

    qint64 bestImport = -1, bestRead = -1, bestWrite = -1, bestSqlite = -1;
    for (int run = 0; run < kRuns; ++run) {
        d.exec(QStringLiteral("DELETE FROM OPERA"));
        QElapsedTimer t;
        t.start();
        const auto outcome = catalogue::importCatalogueFile(path);
        const qint64 import = t.nsecsElapsed();
        if (!outcome.ok() || outcome.records != kRecords) {
            std::printf("import failed: %s\n", qPrintable(outcome.message()));
            return 1;
        }
        std::vector<catalogue::CatalogueEntry> read;
        t.restart();
        catalogue::readCatalogueFile(path, read);
        const qint64 readOnly = t.nsecsElapsed();

        d.exec(QStringLiteral("DELETE FROM OPERA"));
        t.restart();
        catalogue::applyEntries(d, read);
        const qint64 writeOnly = t.nsecsElapsed();

        d.exec(QStringLiteral("DELETE FROM OPERA"));
        t.restart();
        if (!loadWithSqlite(d.handle(), entries)) {
            std::printf("sqlite load failed: %s\n", sqlite3_errmsg(d.handle()));
            return 1;
        }
        const qint64 sqlite = t.nsecsElapsed();
        bestImport = bestImport < 0 ? import : std::min(bestImport, import);
        bestRead = bestRead < 0 ? readOnly : std::min(bestRead, readOnly);
        bestWrite = bestWrite < 0 ? writeOnly : std::min(bestWrite, writeOnly);
        bestSqlite = bestSqlite < 0 ? sqlite : std::min(bestSqlite, sqlite);
    }
    std::printf("catalogue import of %d records (%lld KB file), best of %d runs:\n", kRecords,
                qlonglong(bytes.size() / 1024), kRuns);
    std::printf("  import (read, check, write):  %7.1f ms\n", bestImport / 1e6);
    std::printf("    of which read and check:    %7.1f ms\n", bestRead / 1e6);
    std::printf("    of which write:             %7.1f ms\n", bestWrite / 1e6);
    std::printf("  SQLite alone, same rows:      %7.1f ms\n", bestSqlite / 1e6);
    std::printf("  ratio import / SQLite:        %7.2f (goal: 2 or less)\n", double(bestImport) / bestSqlite);
    return 0;
}
