/*
 * Shrinks a font step by step until a caller's test accepts it, and memoizes each result in a
 * static table keyed by its layout key.
 */
#include "ui/lists/font_fit.h"

#include <QHash>

#include <algorithm>

namespace font_fit {

namespace {
// The smallest size a text is drawn with, then the narrowest stretch.
constexpr double kSmallestPoints = 5;
constexpr int kSmallestPixels = 7;
constexpr int kNarrowestStretch = QFont::UltraCondensed;
} // namespace

QFont narrowedUntil(QFont font, const Fits& fits) {
    if (font.pointSizeF() > 0) {
        while (!fits(font) && font.pointSizeF() > kSmallestPoints)
            font.setPointSizeF(std::max(kSmallestPoints, font.pointSizeF() - 0.25));
    } else {
        while (!fits(font) && font.pixelSize() > kSmallestPixels)
            font.setPixelSize(font.pixelSize() - 1);
    }
    // Stretch is tried at 95, 90 and so on down to QFont::UltraCondensed (50), with `fits` checked
    // before each step, so a font that fits after the size loop comes back unstretched.
    for (int stretch = 95; !fits(font) && stretch >= kNarrowestStretch; stretch -= 5)
        font.setStretch(stretch);
    return font;
}

QFont fitted(const TextLayoutKey& key, const Fits& fits) {
    static QHash<TextLayoutKey, QFont> kept;
    if (const auto found = kept.constFind(key); found != kept.constEnd()) return *found;
    const QFont result = narrowedUntil(key.font, fits);
    kept.insert(key, result);
    return result;
}

} // namespace font_fit
