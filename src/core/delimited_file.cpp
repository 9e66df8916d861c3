#include "core/delimited_file.h"

#include "core/dates.h"
#include "core/decimal_text.h"
#include "core/messages.h"

#include <QStringEncoder>

#include <cmath>
#include <cstring>

namespace {

// Bytes read from the file at a time.
constexpr qsizetype kBlockSize = 64 * 1024;

// The form nearly every number of the agency's files has: an optional "-", up to 14
// digits and, after a ".", at most `decimals` digits; nothing else (no blanks, sign "+",
// comma or exponent). Its value in units of 10^-decimals, read without allocating; any
// other text (false) is left to readNumber, which reads these the same.
bool readPlainNumber(QStringView t, int decimals, qint64& value) {
    qsizetype i = 0;
    const bool negative = !t.isEmpty() && t[0] == u'-';
    if (negative) ++i;
    qint64 v = 0;
    int whole = 0, fraction = 0;
    for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
        if (++whole > 14) return false;
        v = v * 10 + (t[i].unicode() - u'0');
    }
    if (whole == 0) return false;
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            if (++fraction > decimals) return false;
            v = v * 10 + (t[i].unicode() - u'0');
        }
        if (fraction == 0) return false;
    }
    if (i != t.size()) return false;
    for (; fraction < decimals; ++fraction)
        v *= 10;
    value = negative ? -v : v;
    return true;
}

// A number field: "." decimal point, or a lone "," when there is no ".".
std::optional<qz_decimal::Decimal> readNumber(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.isEmpty()) return qz_decimal::Decimal();
    QString number = t.toString();
    if (!t.contains(u'.') && t.count(u',') == 1) number.replace(u',', u'.');
    return qz_decimal::parse(number, u'.', QChar(0xFFFF));
}

// The first character no text of the agency's files holds: C0 and C1 controls (CR and
// tab among them; the bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D, which Windows-1252 leaves
// undefined, decode to C1 controls), DEL, and the replacement character.
std::optional<char16_t> firstNonTextCharacter(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xFFFD) return u;
    }
    return std::nullopt;
}

// No byte from 0x80 to 0x9F: the bytes mean the same in Windows-1252 and Latin-1. Eight
// bytes at a time, looking closer only where one of them is above 0x7F.
bool latin1Alike(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const quint8*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 word;
        std::memcpy(&word, p + i, sizeof word);
        if (!(word & 0x8080808080808080ULL)) continue;
        for (int k = 0; k < 8; ++k)
            if (p[i + k] >= 0x80 && p[i + k] <= 0x9F) return false;
    }
    for (; i < n; ++i)
        if (p[i] >= 0x80 && p[i] <= 0x9F) return false;
    return true;
}

// The value of a part of a date: one to four digits; -1 for any other text.
int datePart(QStringView t) {
    if (t.isEmpty() || t.size() > 4) return -1;
    int v = 0;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

// The text without blanks at its ends; most fields have none, which costs one look at each end.
QStringView trimmedView(QStringView t) {
    if (!t.isEmpty() && !t.front().isSpace() && !t.back().isSpace()) return t;
    return t.trimmed();
}

} // namespace

DelimitedReader::DelimitedReader() : decoder_("windows-1252") {}

int DelimitedReader::open(const QString& path, QChar separator) {
    close();
    if (!decoder_.isValid()) return status_ = NotText;
    file_.setFileName(path);
    if (!file_.open(QIODevice::ReadOnly)) return status_ = CannotOpen;
    separator_ = separator;
    open_ = true;
    if (!readBlock()) {
        const int status = status_;
        close();
        return status_ = status;
    }
    return Opened;
}

void DelimitedReader::close() {
    open_ = false;
    if (file_.isOpen()) file_.close();
    startOver();
    record_.clear();
}

void DelimitedReader::startOver() {
    status_ = Opened;
    bytes_.clear();
    taken_ = searched_ = 0;
    endOfFile_ = false;
    linesTaken_ = 0;
    line_ = 0;
    fields_.clear();
    error_.clear();
    decoder_.resetState();
}

// Appends the next block of the file to the bytes not yet taken; false (with the
// status set) when the file cannot be read or the block holds a NUL.
bool DelimitedReader::readBlock() {
    if (taken_ > 0) {
        bytes_.remove(0, taken_);
        searched_ -= taken_;
        taken_ = 0;
    }
    const qsizetype kept = bytes_.size();
    bytes_.resize(kept + kBlockSize);
    const qint64 got = file_.read(bytes_.data() + kept, kBlockSize);
    if (got < 0) {
        bytes_.resize(kept);
        status_ = CannotOpen;
        return false;
    }
    bytes_.resize(kept + got);
    if (got == 0) endOfFile_ = true;
    if (std::memchr(bytes_.constData() + kept, '\0', size_t(got))) {
        status_ = NotText;
        return false;
    }
    return true;
}

// The next line's bytes (without its line end), taken from the file; false at the end
// of the file or where it cannot be read further.
bool DelimitedReader::takeLine(QByteArrayView& line) {
    for (;;) {
        const char* begin = bytes_.constData() + searched_;
        const void* end = std::memchr(begin, '\n', size_t(bytes_.size() - searched_));
        if (end) {
            const qsizetype at = static_cast<const char*>(end) - bytes_.constData();
            line = QByteArrayView(bytes_.constData() + taken_, at - taken_);
            taken_ = searched_ = at + 1;
            break;
        }
        searched_ = bytes_.size();
        if (endOfFile_) {
            if (taken_ == bytes_.size()) return false;
            line = QByteArrayView(bytes_.constData() + taken_, bytes_.size() - taken_);
            taken_ = searched_ = bytes_.size();
            break;
        }
        if (!readBlock()) return false;
    }
    if (line.endsWith('\r')) line.chop(1);
    ++linesTaken_;
    return true;
}

bool DelimitedReader::next() {
    fields_.clear();
    error_.clear();
    line_ = 0;
    if (!open_ || status_ != Opened) return false;
    QByteArrayView bytes;
    while (takeLine(bytes)) {
        // One byte gives one character: the record is decoded into the same buffer each time.
        // Outside 0x80 to 0x9F Windows-1252 is Latin-1, whose conversion needs no table.
        if (latin1Alike(bytes)) {
            record_ = QLatin1StringView(bytes.data(), bytes.size());
        } else {
            record_.resize(decoder_.requiredSpace(bytes.size()));
            const QChar* end = decoder_.appendToBuffer(record_.data(), bytes);
            record_.truncate(end - record_.constData());
        }
        const QStringView record(record_);
        if (record.trimmed().isEmpty()) continue;
        line_ = linesTaken_;
        qsizetype from = 0;
        if (separator_.unicode() < 0x80 && record.size() == bytes.size()) {
            // Each byte gave one character and an ASCII separator is its own byte: the
            // separators are found among the bytes.
            const char separator = char(separator_.unicode());
            const char* const data = bytes.data();
            while (const void* at = std::memchr(data + from, separator, size_t(bytes.size() - from))) {
                const qsizetype i = static_cast<const char*>(at) - data;
                fields_.append(record.sliced(from, i - from));
                from = i + 1;
            }
        } else {
            for (qsizetype at; (at = record.indexOf(separator_, from)) >= 0; from = at + 1)
                fields_.append(record.sliced(from, at - from));
        }
        fields_.append(record.sliced(from));
        return true;
    }
    return false;
}

void DelimitedReader::rewind() {
    if (!open_) return;
    startOver();
    if (!file_.seek(0)) status_ = CannotOpen;
}

QStringView DelimitedReader::rawField(int index) const {
    return index >= 0 && index < fields_.size() ? fields_[index] : QStringView();
}

const QStringView* DelimitedReader::field(int index) {
    if (index >= 0 && index < fields_.size()) return &fields_[index];
    fail(index, QStringLiteral("falta el campo"));
    return nullptr;
}

void DelimitedReader::fail(int index, const QString& what) {
    if (error_.isEmpty())
        error_ = QStringLiteral("Línea %1, campo %2: %3").arg(line_).arg(index + 1).arg(what);
}

QString DelimitedReader::text(int index, int maxLength) {
    const QStringView* f = field(index);
    if (!f) return {};
    if (const auto c = firstNonTextCharacter(*f)) {
        fail(index, QStringLiteral("contiene un carácter no válido (código 0x%1)")
                        .arg(QString::number(*c, 16).toUpper().rightJustified(2, u'0')));
        return {};
    }
    return (maxLength >= 0 ? f->left(maxLength) : *f).toString();
}

double DelimitedReader::number(int index) {
    const QStringView* f = field(index);
    if (!f) return 0;
    const auto d = readNumber(*f);
    // A value beyond every double (a number of hundreds of digits, a huge exponent) is
    // no number of the file: it would read as infinity.
    const double v = d ? d->toDouble() : 0.0;
    if (!d || !std::isfinite(v)) {
        fail(index, QStringLiteral("no es un número"));
        return 0;
    }
    return v;
}

Money DelimitedReader::money(int index) {
    const QStringView* f = field(index);
    if (!f) return Money();
    qint64 raw = 0;
    if (readPlainNumber(*f, 4, raw)) return Money::fromRaw(raw);
    const auto d = readNumber(*f);
    const auto m = d ? d->toMoney() : std::nullopt;
    if (!m) {
        fail(index, QStringLiteral("no es un importe"));
        return Money();
    }
    return *m;
}

qint64 DelimitedReader::integer(int index) {
    const QStringView* f = field(index);
    if (!f) return 0;
    qint64 plain = 0;
    if (readPlainNumber(*f, 0, plain)) return plain;
    auto d = readNumber(*f);
    if (d) {
        d->normalize();
        // Trailing zeros went into the exponent: a negative one is a fraction ("12.5"; "12.0" is 12).
        if (d->exp < 0) {
            fail(index, QStringLiteral("no es un número entero"));
            return 0;
        }
    }
    const auto v = d ? d->toInteger(-999999999999999999LL, 999999999999999999LL) : std::nullopt;
    if (!v) {
        fail(index, QStringLiteral("no es un número"));
        return 0;
    }
    return *v;
}

QzDate DelimitedReader::date(int index, const QString& order, QChar separator) {
    const QStringView* f = field(index);
    if (!f) return QzDate();
    const QStringView t = trimmedView(*f);
    if (t.isEmpty()) return QzDate();
    QzDate result;
    QString fault = QStringLiteral("no es una fecha válida");
    // Where the parts end: at the two separators and at the end of the text.
    qsizetype ends[3] = {};
    int separators = 0;
    for (qsizetype i = 0; i < t.size() && separators < 3; ++i)
        if (t[i] == separator) ends[separators++] = i;
    if (separators == 2 && order.size() == 3) {
        ends[2] = t.size();
        int y = -1, m = 0, d = 0;
        bool allOk = true, fullYear = false;
        qsizetype from = 0;
        for (int i = 0; i < 3; ++i) {
            const QStringView p = trimmedView(t.sliced(from, ends[i] - from));
            from = ends[i] + 1;
            const int v = datePart(p);
            const QChar which = order[i].toLower();
            if (which == u'y') {
                // A year of four digits, or two by the system's rule; one or three digits are
                // a date cut short, "0203" no year of these files.
                if (p.size() == 4 ? p[0] == u'0' : p.size() != 2) {
                    allOk = false;
                    fault += QStringLiteral(": el año debe tener cuatro cifras");
                }
                fullYear = p.size() == 4;
                y = v;
            } else if (which == u'm') {
                m = p.size() <= 2 ? v : -1;
            } else if (which == u'd') {
                d = p.size() <= 2 ? v : -1;
            }
            allOk = allOk && v >= 0;
        }
        if (allOk && y >= 0 && m >= 0 && d >= 0) {
            // A year written whole gives the day itself when the month has it, the empty date
            // otherwise; a year of two digits goes through the system's rule.
            result = fullYear ? QzDate::fromYmd(y, m, d) : qzdtfun_mod::YmdToDate(y, m, d);
        }
        // The calendar carries a surplus day forward (29/02 of a common year would give
        // 1 March): only a day the month really has is a date of the file.
        if (!fullYear && !result.isEmpty() && (result.month() != m || result.day() != d)) result = QzDate();
    }
    if (result.isEmpty()) fail(index, fault);
    return result;
}

void tellUnreadableFile(int status) {
    Msg::box(status == DelimitedReader::CannotOpen ? QStringLiteral("Error de Apertura")
                                                   : QStringLiteral("Error de Importación"),
             Msg::OkOnly | Msg::Information);
}

bool openForImport(DelimitedReader& reader, const QString& path, QChar separator) {
    const int status = reader.open(path, separator);
    if (status >= 0) return true;
    tellUnreadableFile(status);
    return false;
}

int DelimitedWriter::open(const QString& path, QChar separator) {
    close();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) return CannotOpen;
    separator_ = separator;
    return Written;
}

int DelimitedWriter::putDate(const QzDate& date, const QString& order, const QString& separator) {
    if (!isOpen()) return NotOpen;
    const QString letters = order.toLower();
    if (letters.size() != 3 || !letters.contains(u'd') || !letters.contains(u'm') || !letters.contains(u'y'))
        return BadPicture;
    QStringList parts;
    if (!date.isEmpty()) {
        for (const QChar c : letters) {
            const int value = c == u'd' ? date.day() : c == u'm' ? date.month() : date.year();
            parts << QStringLiteral("%1").arg(value, c == u'y' ? 4 : 2, 10, QLatin1Char('0'));
        }
    }
    fields_ << parts.join(separator);
    return Written;
}

int DelimitedWriter::next() {
    if (!isOpen()) return NotOpen;
    QStringEncoder encode("windows-1252");
    const QByteArray line = encode(fields_.join(separator_) + QStringLiteral("\r\n"));
    fields_.clear();
    return file_.write(line) == line.size() ? Written : CannotWrite;
}

int DelimitedWriter::close() {
    if (!isOpen()) return NotOpen;
    const int status = fields_.isEmpty() ? Written : next();
    const bool flushed = file_.flush();
    file_.close();
    return status == Written && !flushed ? CannotWrite : status;
}

namespace qzdfapi_mod {

DelimitedWriter& output() {
    static DelimitedWriter writer;
    return writer;
}

int PutDate(const QzDate& date, const QString& picture, const QString& separator) {
    return output().putDate(date, picture, separator);
}

} // namespace qzdfapi_mod
