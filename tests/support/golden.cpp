/*
 * Turns a recorded page document into a text listing of one line per operation, and compares bytes
 * with a golden file or rewrites that file. The helpers in the unnamed namespace each format one
 * attribute (colour, box, quoted text), and operation() builds the line for each kind of drawing
 * operation. pageListing() joins a header line, a "page N" line for each page and that page's
 * indented operations. matchesGolden() writes the file when NOVAL_UPDATE_GOLDEN is set; otherwise
 * it reports the first differing byte, its line number and both versions of that line.
 */
#include "support/golden.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace support {

namespace {

// Opaque colours print as #rrggbb; any other alpha puts its byte in front, as #aarrggbb, so a
// half-transparent colour differs in the listing.
QString colour(const QColor& c) {
    return c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb);
}

// Left,top then width x height: a rect at (10,20) sized 30 by 5 prints "10,20 30x5".
QString box(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

// Backslashes are escaped first, so those added before quotes are not doubled again; newlines and
// returns become \n and \r so each operation stays on one listing line.
QString quoted(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    t.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// A text, line or rectangle operation is tried in turn; whatever is left is read as a picture with
// std::get.
QString operation(const Report::DrawOp& op) {
    using namespace Report;
    if (const auto* t = std::get_if<TextOp>(&op)) {
        QStringList style;
        if (t->bold) style << QStringLiteral("bold");
        if (t->italic) style << QStringLiteral("italic");
        if (t->underline) style << QStringLiteral("underline");
        if (t->strike) style << QStringLiteral("strike");
        // Each style word follows the point size after a space, as in "font "Arial" 10 bold
        // italic"; with no style nothing follows the size.
        QString line = QStringLiteral("text %1 box %2 font %3 %4%5 align %6 pen %7 fore %8")
                           .arg(quoted(t->text), box(t->box), quoted(t->fontName))
                           .arg(t->fontSize)
                           .arg(style.isEmpty() ? QString() : QLatin1Char(' ') + style.join(QLatin1Char(' ')))
                           .arg(t->align)
                           .arg(t->pen)
                           .arg(colour(t->fore));
        // The back colour is listed only when backMode is non-zero, so whatever it holds otherwise
        // leaves no trace.
        if (t->backMode != 0) line += QStringLiteral(" back %1").arg(colour(t->back));
        return line;
    }
    if (const auto* l = std::get_if<LineOp>(&op))
        return QStringLiteral("line %1,%2 - %3,%4 pen %5 %6")
            .arg(l->from.x())
            .arg(l->from.y())
            .arg(l->to.x())
            .arg(l->to.y())
            .arg(l->pen)
            .arg(colour(l->colour));
    if (const auto* r = std::get_if<RectOp>(&op)) {
        QString line =
            QStringLiteral("rect %1 pen %2 %3").arg(box(r->box)).arg(r->pen).arg(colour(r->colour));
        if (r->backMode != 0) line += QStringLiteral(" fill %1").arg(colour(r->back));
        return line;
    }
    // Only whether the picture's file exists is listed, not its path, so the listing does not
    // depend on where the files lie.
    const auto& p = std::get<PictureOp>(op);
    return QStringLiteral("picture %1 box %2 %3")
        .arg(quoted(p.name), box(p.box),
             QFileInfo::exists(p.file) ? QStringLiteral("found") : QStringLiteral("missing"));
}

} // namespace

QString pageListing(const Report::PageDocument& doc) {
    QStringList lines;
    lines << QStringLiteral("document %1 units %2 paper %3x%4 margins %5,%6,%7,%8 pages %9")
                 .arg(quoted(doc.name))
                 .arg(doc.unitsPerInch)
                 .arg(doc.paper.width(), 0, 'f', 1)
                 .arg(doc.paper.height(), 0, 'f', 1)
                 .arg(doc.margins.left(), 0, 'f', 1)
                 .arg(doc.margins.top(), 0, 'f', 1)
                 .arg(doc.margins.right(), 0, 'f', 1)
                 .arg(doc.margins.bottom(), 0, 'f', 1)
                 .arg(doc.pages.size());
    for (int p = 0; p < doc.pages.size(); ++p) {
        lines << QStringLiteral("page %1").arg(p + 1);
        for (const Report::DrawOp& op : doc.pages[p].ops)
            lines << QStringLiteral("  ") + operation(op);
    }
    // A final newline closes the last line, so two listings that differ only there do not compare
    // equal by accident.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// cleanPath folds the ".." steps of a relative source folder, so "bin/../tests/golden/x.txt"
// becomes "tests/golden/x.txt".
QString testSourcePath(const QString& sourceDir, const QString& relative) {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') + sourceDir +
                           QLatin1Char('/') + relative);
}

// A file that cannot be opened gives an empty array, which is then compared like any other
// content.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool matchesGolden(const QString& path, const QByteArray& actual, QString* why) {
    // In update mode nothing is compared: the file and any missing folders are written, and the
    // test passes unless the write fails.
    if (!qEnvironmentVariableIsEmpty("NOVAL_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // A short write also counts as a failure, so a partly written golden file is reported.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(actual) != actual.size()) {
            *why = QStringLiteral("cannot write the golden file %1").arg(path);
            return false;
        }
        qInfo("golden file rewritten: %s", qPrintable(path));
        return true;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *why = QStringLiteral("no golden file %1: run with NOVAL_UPDATE_GOLDEN=1 to write it").arg(path);
        return false;
    }
    const QByteArray expected = f.readAll();
    if (expected == actual) return true;
    // Where they first differ: the line (and its two versions) for a text, the byte offset.
    qsizetype at = 0;
    // Stops at the first differing byte, or at the shorter length when one side is a prefix of the
    // other.
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    const qsizetype line = expected.left(at).count('\n') + 1;
    const auto lineAt = [at](const QByteArray& bytes) {
        // From just after the newline before the byte to the next newline at or after it (or the
        // end), so each side shows its own version of the line.
        const qsizetype start = bytes.lastIndexOf('\n', at - 1) + 1;
        const qsizetype end = bytes.indexOf('\n', at);
        return QString::fromUtf8(bytes.mid(start, end < 0 ? -1 : end - start));
    };
    *why = QStringLiteral("differs from %1 at byte %2 (line %3)\n   golden: %4\n   actual: %5\n"
                          "(NOVAL_UPDATE_GOLDEN=1 rewrites it)")
               .arg(path)
               .arg(at)
               .arg(line)
               .arg(lineAt(expected), lineAt(actual));
    return false;
}

} // namespace support
