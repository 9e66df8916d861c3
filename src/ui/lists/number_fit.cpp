#include "ui/lists/number_fit.h"

#include "drawing/layout_key.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHash>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>
#include <algorithm>

namespace number_fit {

namespace {

// The smallest size a number is drawn with, then the narrowest stretch.
constexpr double kSmallestPoints = 5;
constexpr int kSmallestPixels = 7;
constexpr int kNarrowestStretch = 50;

bool isNumberChar(QChar c) {
    return c.isDigit() || c == u'.' || c == u',' || c == u'-' || c == u'+' || c == u'/' || c == u':' ||
           c == u' ';
}

// The text's shape: every digit written as `digit`.
QString shapeOf(QStringView text, QChar digit) {
    QString shape = text.toString();
    for (QChar& c : shape)
        if (c.isDigit()) c = digit;
    return shape;
}

// How wide a text of that shape can be with `font`: its digits as the widest digit.
qreal widestWidth(const QFont& font, const QString& shape, const QPaintDevice* device) {
    const QFontMetricsF metrics(font, device);
    QChar widest = u'0';
    qreal most = 0;
    for (char16_t d = u'0'; d <= u'9'; ++d) {
        const qreal advance = metrics.horizontalAdvance(QChar(d));
        if (advance > most) most = advance, widest = QChar(d);
    }
    QString text = shape;
    for (QChar& c : text)
        if (c == u'0') c = widest;
    return metrics.horizontalAdvance(text);
}

QFont narrowed(QFont font, const QString& shape, int room, const QPaintDevice* device) {
    const auto fits = [&](const QFont& f, qreal* need) {
        *need = widestWidth(f, shape, device);
        return qCeil(*need) <= room;
    };
    qreal need = 0;
    if (fits(font, &need)) return font;
    const bool points = font.pointSizeF() > 0;
    // Down in proportion to what is over, then step by step: hinting keeps widths from
    // following the size exactly.
    for (int tries = 0; tries < 40; ++tries) {
        const double ratio = std::min(0.98, room / need);
        if (points) {
            if (font.pointSizeF() <= kSmallestPoints) break;
            font.setPointSizeF(std::max(kSmallestPoints, font.pointSizeF() * ratio));
        } else {
            if (font.pixelSize() <= kSmallestPixels) break;
            font.setPixelSize(
                std::max(kSmallestPixels, std::min(font.pixelSize() - 1, int(font.pixelSize() * ratio))));
        }
        if (fits(font, &need)) return font;
    }
    for (int stretch = 95; stretch >= kNarrowestStretch; stretch -= 5) {
        font.setStretch(stretch);
        if (fits(font, &need)) break;
    }
    return font;
}

// Follows the text, place, style and font of one line edit.
class NumberKeeper : public QObject {
public:
    explicit NumberKeeper(QLineEdit* edit) : QObject(edit), edit_(edit), font_(edit->font()) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, &NumberKeeper::refit);
        refit();
    }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::FontChange:
            if (applying_) return false;
            font_ = edit_->font(); // the panel gave the field another font
            refit();
            break;
        case QEvent::Resize:
        case QEvent::StyleChange:
        case QEvent::Polish:
        case QEvent::ReadOnlyChange:
            refit();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void refit() {
        const QString text = edit_->text();
        const QFont want = isNumberText(text) ? fittedFont(font_, text, lineEditRoom(edit_), edit_) : font_;
        if (want == edit_->font()) return;
        applying_ = true;
        edit_->setFont(want);
        applying_ = false;
    }

    QLineEdit* edit_;
    QFont font_; // the font the field was given
    bool applying_ = false;
};

} // namespace

bool isNumberText(QStringView text) {
    bool digit = false;
    for (QChar c : text) {
        if (!isNumberChar(c)) return false;
        digit = digit || c.isDigit();
    }
    return digit;
}

QFont fittedFont(const QFont& font, QStringView text, int room, const QPaintDevice* device) {
    if (room <= 0) return font;
    TextLayoutKey key;
    key.text = shapeOf(text, u'0');
    key.font = font;
    key.dpi = device ? device->logicalDpiX() : 0;
    key.room = QSize(room, 0);
    static QHash<TextLayoutKey, QFont> fitted;
    if (const auto found = fitted.constFind(key); found != fitted.constEnd()) return *found;
    const QFont result = narrowed(font, key.text, room, device);
    fitted.insert(key, result);
    return result;
}

int lineEditRoom(const QLineEdit* edit) {
    // As the line edit lays its text out: the style's text place, less the text margins
    // and the edit's own two pixels on each side; its text takes one pixel past its advance.
    QStyleOptionFrame panel;
    panel.initFrom(edit);
    panel.rect = edit->contentsRect();
    panel.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &panel, edit) : 0;
    panel.midLineWidth = 0;
    panel.state |= QStyle::State_Sunken;
    if (edit->isReadOnly()) panel.state |= QStyle::State_ReadOnly;
    panel.features = QStyleOptionFrame::None;
    const QRect r = edit->style()
                        ->subElementRect(QStyle::SE_LineEditContents, &panel, edit)
                        .marginsRemoved(edit->textMargins());
    return r.width() - 2 * 2 - 1;
}

void keepNumbersWhole(QLineEdit* edit) {
    if (edit) new NumberKeeper(edit);
}

} // namespace number_fit
