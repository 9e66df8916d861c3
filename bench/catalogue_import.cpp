// The catalogue import (catalogue::importCatalogueFile) of files of 10,000 and 100,000
// records into OPERA, beside libsqlite3 alone doing the same work: the file read and every
// record split and read (texts from Windows-1252, numbers to ten-thousandths), each code's
// last record kept, then in one transaction the codes up to 9000 removed and the file's
// codes written through one prepared insert. Each run starts from an empty catalogue and is
// checked: every record read, every code stored.
//
//   build-rel/bench/bench_catalogue_import [-n pairs]

#include "catalogue/catalogue_import.h"
#include "harness/harness.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringEncoder>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

namespace {

catalogue::CatalogueEntry entry(int record) {
    const int code = 1 + record % 9999; // codes of four digits: a file of 100,000 records repeats them
    catalogue::CatalogueEntry e;
    e.code = qint16(code);
    e.conceptText = QStringLiteral("COMPRAVENTA DE INMUEBLES %1").arg(record);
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

QString writeFile(const QString& folder, int records) {
    QByteArray bytes;
    QStringEncoder encode("windows-1252");
    for (int r = 0; r < records; ++r)
        bytes += QByteArray(encode(catalogue::recordLine(entry(r)))) + "\r\n";
    const QString path = QStringLiteral("%1/NOMENCLADOR-%2.TXT").arg(folder).arg(records);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return {};
    return path;
}

// The plain import: the whole file read and split, then written in one transaction.
class PlainImport {
public:
    explicit PlainImport(sqlite3* handle) : p_(handle) {
        for (const catalogue::FieldInfo& f : catalogue::fields()) {
            names_ += (names_.empty() ? "" : ", ") + f.name.toStdString();
            marks_ += marks_.empty() ? "?" : ", ?";
            widths_.push_back(f.width);
        }
        insert_ = "INSERT OR REPLACE INTO OPERA (" + names_ + ") VALUES (" + marks_ + ")";
    }

    int run(const QString& path) {
        const std::string bytes = bench::readFile(path);
        // First pass: every record split and checked; each code's last record kept.
        std::vector<std::string_view> lastOf(65536);
        std::vector<int> order;
        std::array<std::string_view, catalogue::kFieldCount> fields;
        long long number = 0;
        for (const std::string_view line : bench::linesOf(bytes)) {
            if (!split(line, fields)) return -1;
            for (int f = 0; f < catalogue::kFieldCount; ++f)
                if (widths_[size_t(f)] == 0 &&
                    !bench::tenThousandths(fields[size_t(f)].data(), fields[size_t(f)].size(), number))
                    return -1;
            bench::tenThousandths(fields[0].data(), fields[0].size(), number);
            const long long code = number / 10000;
            if (code < -32768 || code > 32767) return -1;
            std::string_view& last = lastOf[size_t(code + 32768)];
            if (last.empty()) order.push_back(int(code));
            last = line;
        }
        // Then one transaction: the codes up to 9000 removed, each code's record written.
        p_.exec("BEGIN IMMEDIATE");
        p_.exec("DELETE FROM OPERA WHERE OperaNro <= 9000");
        for (int code : order) {
            split(lastOf[size_t(code + 32768)], fields);
            sqlite3_stmt* st = p_(insert_.c_str());
            std::array<std::string, catalogue::kFieldCount> texts;
            for (int f = 0; f < catalogue::kFieldCount; ++f) {
                const std::string_view field = fields[size_t(f)];
                if (widths_[size_t(f)] > 0) {
                    std::string& t = texts[size_t(f)];
                    bench::appendWindows1252(t, field.data(), field.size(), widths_[size_t(f)]);
                    sqlite3_bind_text(st, f + 1, t.data(), int(t.size()), SQLITE_STATIC);
                } else {
                    bench::tenThousandths(field.data(), field.size(), number);
                    const bool whole = f == 0 || f == 7 || f == catalogue::kFieldCount - 1;
                    sqlite3_bind_int64(st, f + 1, whole ? number / 10000 : number);
                }
            }
            bench::check(p_.handle(), sqlite3_step(st), SQLITE_DONE, "catalogue insert");
        }
        p_.exec("COMMIT");
        return int(order.size());
    }

private:
    // The 39 fields of a record (a trailing "|" allowed); false when it has fewer.
    static bool split(std::string_view line, std::array<std::string_view, catalogue::kFieldCount>& fields) {
        size_t from = 0;
        for (int f = 0; f < catalogue::kFieldCount; ++f) {
            if (from > line.size()) return false;
            size_t bar = line.find('|', from);
            if (bar == std::string_view::npos) bar = line.size();
            fields[size_t(f)] = line.substr(from, bar - from);
            from = bar + 1;
        }
        return true;
    }

    bench::Plain p_;
    std::string names_, marks_, insert_;
    std::vector<int> widths_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::start(argc, argv, "Catalogue import, beside libsqlite3 alone");
    bench::DataFolder data;
    PlainImport plain(data.plain());
    for (int records : {10000, 100000}) {
        const QString path = writeFile(data.folder(), records);
        bench::require(!path.isEmpty(),
                       QStringLiteral("the file of %1 records was not written").arg(records));
        // Codes of four digits: the catalogue holds each once.
        const int codes = std::min(records, 9999);
        const auto stored = [&](const QString& who) {
            const qint64 rows = data.count("SELECT count(*) FROM OPERA");
            bench::require(rows == codes,
                           QStringLiteral("%1 stored %2 codes of %3").arg(who).arg(rows).arg(codes));
        };
        catalogue::ImportOutcome outcome;
        int written = 0;
        bench::pairedTimed(
            QStringLiteral("catalogue, %1 records").arg(records),
            bench::checkedRun([&] { outcome = catalogue::importCatalogueFile(path); },
                              [&] {
                                  bench::require(outcome.ok() && outcome.records == records,
                                                 QStringLiteral("the import read %1 records: %2")
                                                     .arg(outcome.records)
                                                     .arg(outcome.message()));
                                  stored(QStringLiteral("the import"));
                              }),
            bench::checkedRun([&] { written = plain.run(path); },
                              [&] {
                                  bench::require(
                                      written == codes,
                                      QStringLiteral("the plain import wrote %1 codes").arg(written));
                                  stored(QStringLiteral("the plain import"));
                              }),
            [&] { data.exec("DELETE FROM OPERA"); });
    }
    return 0;
}
