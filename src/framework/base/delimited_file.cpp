#include "framework/base/delimited_file.h"

#include "framework/base/dates.h"
#include "framework/base/decimal_text.h"
#include "framework/base/messages.h"

#include <QFile>
#include <QStringDecoder>

#include <cmath>

int DelimitedReader::open(const QString& path, QChar separator) {
    close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return CannotOpen;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return CannotOpen;
    if (bytes.contains('\0')) return NotText;
    QStringDecoder decode("windows-1252");
    if (!decode.isValid()) return NotText;
    QString text = decode(bytes);
    lines_ = text.split(u'\n');
    for (QString& l : lines_)
        if (l.endsWith(u'\r')) l.chop(1);
    separator_ = separator;
    open_ = true;
    return Opened;
}

void DelimitedReader::close() {
    open_ = false;
    lines_.clear();
    nextLine_ = 0;
    line_ = 0;
    fields_.clear();
    error_.clear();
}

bool DelimitedReader::next() {
    fields_.clear();
    error_.clear();
    if (!open_) return false;
    while (nextLine_ < lines_.size()) {
        const QString& l = lines_[nextLine_++];
        if (QStringView(l).trimmed().isEmpty()) continue;
        line_ = nextLine_;
        fields_ = l.split(separator_);
        return true;
    }
    line_ = 0;
    return false;
}

void DelimitedReader::rewind() {
    nextLine_ = 0;
    line_ = 0;
    fields_.clear();
    error_.clear();
}

const QString* DelimitedReader::field(int index) {
    if (index >= 0 && index < fields_.size()) return &fields_[index];
    fail(index, QStringLiteral("falta el campo"));
    return nullptr;
}

void DelimitedReader::fail(int index, const QString& what) {
    if (error_.isEmpty())
        error_ = QStringLiteral("Línea %1, campo %2: %3").arg(line_).arg(index + 1).arg(what);
}

QString DelimitedReader::text(int index, int maxLength) {
    const QString* f = field(index);
    if (!f) return {};
    return maxLength >= 0 ? f->left(maxLength) : *f;
}

namespace {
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
std::optional<qz_decimal::Decimal> readNumber(const QString& text) {
    QString t = text.trimmed();
    if (t.isEmpty()) return qz_decimal::Decimal();
    if (!t.contains(u'.') && t.count(u',') == 1) t.replace(u',', u'.');
    return qz_decimal::parse(t, u'.', QChar(0xFFFF));
}
} // namespace

double DelimitedReader::number(int index) {
    const QString* f = field(index);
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
    const QString* f = field(index);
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
    const QString* f = field(index);
    if (!f) return 0;
    qint64 plain = 0;
    if (readPlainNumber(*f, 0, plain)) return plain;
    const auto d = readNumber(*f);
    const auto v = d ? d->toInteger(-999999999999999999LL, 999999999999999999LL) : std::nullopt;
    if (!v) {
        fail(index, QStringLiteral("no es un número"));
        return 0;
    }
    return *v;
}

QzDate DelimitedReader::date(int index, const QString& order, QChar separator) {
    const QString* f = field(index);
    if (!f) return QzDate();
    const QString t = f->trimmed();
    if (t.isEmpty()) return QzDate();
    const QStringList parts = t.split(separator);
    QzDate result;
    if (parts.size() == 3 && order.size() == 3) {
        int y = -1, m = 0, d = 0;
        bool allOk = true;
        for (int i = 0; i < 3; ++i) {
            bool ok = false;
            const QString p = parts[i].trimmed();
            const int v = p.toInt(&ok);
            allOk = allOk && ok && !p.startsWith(u'-') && !p.startsWith(u'+');
            const QChar which = order[i].toLower();
            if (which == u'y')
                y = v;
            else if (which == u'm')
                m = v;
            else if (which == u'd')
                d = v;
        }
        if (allOk && y >= 0) result = qzdtfun_mod::YmdToDate(y, m, d);
        // The calendar carries a surplus day forward (29/02 of a common year would give
        // 1 March): only a day the month really has is a date of the file.
        if (!result.isEmpty() && (result.month() != m || result.day() != d)) result = QzDate();
    }
    if (result.isEmpty()) fail(index, QStringLiteral("no es una fecha válida"));
    return result;
}

bool openForImport(DelimitedReader& reader, const QString& path, QChar separator) {
    const int status = reader.open(path, separator);
    if (status >= 0) return true;
    Msg::box(status == DelimitedReader::CannotOpen ? QStringLiteral("Error de Apertura")
                                                   : QStringLiteral("Error de Importación"),
             Msg::OkOnly | Msg::Information);
    return false;
}
