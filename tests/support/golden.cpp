#include "support/golden.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace support {

namespace {

QString edges(const QRect& r) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(r.left())
        .arg(r.top())
        .arg(r.left() + r.width())
        .arg(r.top() + r.height());
}

QString colour(const QColor& c) {
    return QStringLiteral("#%1%2%3")
        .arg(c.red(), 2, 16, QLatin1Char('0'))
        .arg(c.green(), 2, 16, QLatin1Char('0'))
        .arg(c.blue(), 2, 16, QLatin1Char('0'));
}

QString alignWord(int align) {
    const int h = align & (Report::AlignCentre | Report::AlignRight);
    QString word = h == Report::AlignRight    ? QStringLiteral("right")
                   : h == Report::AlignCentre ? QStringLiteral("centre")
                                              : QStringLiteral("left");
    if (align & ~(Report::AlignCentre | Report::AlignRight | Report::AlignNoClip))
        word += QStringLiteral("/%1").arg(align);
    return word;
}

QString listOp(const Report::DrawOp& op) {
    using namespace Report;
    if (const auto* t = std::get_if<TextOp>(&op)) {
        QString font = QStringLiteral("%1 %2").arg(t->fontName).arg(t->fontSize);
        if (t->bold) font += QStringLiteral(" bold");
        if (t->italic) font += QStringLiteral(" italic");
        if (t->underline) font += QStringLiteral(" underline");
        if (t->strike) font += QStringLiteral(" strike");
        if (t->fore != Qt::black) font += QLatin1Char(' ') + colour(t->fore);
        if (t->backMode) font += QStringLiteral(" on ") + colour(t->back);
        return QStringLiteral("text %1 [%2] %3 \"%4\"")
            .arg(edges(t->box), font, alignWord(t->align), t->text);
    }
    if (const auto* l = std::get_if<LineOp>(&op)) {
        QString s = QStringLiteral("line %1,%2,%3,%4")
                        .arg(l->from.x())
                        .arg(l->from.y())
                        .arg(l->to.x())
                        .arg(l->to.y());
        if (l->pen != 1) s += QStringLiteral(" pen %1").arg(l->pen);
        if (l->colour != Qt::black) s += QLatin1Char(' ') + colour(l->colour);
        return s;
    }
    if (const auto* r = std::get_if<RectOp>(&op)) {
        QString s = QStringLiteral("rect %1").arg(edges(r->box));
        if (r->pen != 1) s += QStringLiteral(" pen %1").arg(r->pen);
        if (r->colour != Qt::black) s += QLatin1Char(' ') + colour(r->colour);
        if (r->backMode) s += QStringLiteral(" filled ") + colour(r->back);
        return s;
    }
    const auto& p = std::get<PictureOp>(op);
    return QStringLiteral("picture %1 \"%2\"").arg(edges(p.box), p.name);
}

} // namespace

QString pageListing(const Report::PageDocument& doc) {
    QString out;
    QTextStream s(&out);
    s << "document \"" << doc.name << "\", " << doc.pages.size() << " page(s), " << doc.areaWidth() << " x "
      << doc.areaHeight() << " units\n";
    for (int p = 0; p < doc.pages.size(); ++p) {
        s << "page " << (p + 1) << '\n';
        for (const Report::DrawOp& op : doc.pages[p].ops)
            s << "  " << listOp(op) << '\n';
    }
    return out;
}

QString compareWithGolden(const QString& actual, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    if (!qEnvironmentVariableIsEmpty("NOVAL_UPDATE_GOLDEN")) {
        QDir().mkpath(folder);
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QStringLiteral("cannot write ") + path;
        out.write(actual.toUtf8());
        return QString();
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("no golden file %1 (run with NOVAL_UPDATE_GOLDEN=1 to write it)").arg(path);
    const QString expected = QString::fromUtf8(in.readAll());
    if (expected == actual) return QString();
    const QStringList e = expected.split(QLatin1Char('\n')), a = actual.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < qMax(e.size(), a.size()); ++i)
        if (e.value(i) != a.value(i))
            return QStringLiteral("%1 differs at line %2:\n  expected: %3\n  actual:   %4")
                .arg(name)
                .arg(i + 1)
                .arg(e.value(i, QStringLiteral("<end>")), a.value(i, QStringLiteral("<end>")));
    return QString();
}

} // namespace support
