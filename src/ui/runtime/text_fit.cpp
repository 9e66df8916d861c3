#include "ui/runtime/text_fit.h"

#include "drawing/layout_key.h"
#include "ui/lists/font_fit.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QtMath>

namespace text_fit {

namespace {

// What of the flags lays a text out: the rest places it in its room.
constexpr int kLayoutFlags = Qt::TextSingleLine | Qt::TextWordWrap | Qt::TextWrapAnywhere |
                             Qt::TextShowMnemonic | Qt::TextHideMnemonic | Qt::TextExpandTabs |
                             Qt::TextIncludeTrailingSpaces;

} // namespace

QString shownText(QString caption) {
    caption.replace(QLatin1String("&&"), QLatin1String("\x01"));
    caption.remove(QLatin1Char('&'));
    caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return caption;
}

bool fits(const QFont& font, const QString& text, const QSize& room, int flags, const QPaintDevice* device) {
    if (text.isEmpty()) return true;
    const QFontMetricsF metrics(font, device);
    // Laid out as drawn, in the room's width; a line that does not break runs past it.
    const QRectF need = metrics.boundingRect(QRectF(0, 0, room.width(), 1e6), flags & kLayoutFlags, text);
    // One line stands in any height; more take their spacing and the last one's height.
    const qreal line = metrics.lineSpacing();
    const int lines = qMax(1, qRound(need.height() / line));
    return need.width() <= room.width() &&
           (lines == 1 || (lines - 1) * line + metrics.height() <= room.height() + 1);
}

QFont fittedFont(const QFont& font, const QString& text, const QSize& room, int flags,
                 const QPaintDevice* device) {
    if (text.isEmpty() || room.width() <= 0) return font;
    TextLayoutKey key;
    key.text = text;
    key.font = font;
    key.dpi = device ? device->logicalDpiY() : 0;
    key.room = room;
    key.flags = flags & kLayoutFlags;
    return font_fit::fitted(key, [&](const QFont& f) { return fits(f, text, room, flags, device); });
}

} // namespace text_fit
