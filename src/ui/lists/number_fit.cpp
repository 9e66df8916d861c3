#include "ui/lists/number_fit.h"

#include "drawing/layout_key.h"
#include "ui/lists/font_fit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtMath>

namespace number_fit {

namespace {

// What tells the numbers' answers apart from other texts' among the fitted fonts kept.
constexpr char kNumberKind[] = "number";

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
    key.kind = kNumberKind;
    return font_fit::fitted(key,
                            [&](const QFont& f) { return qCeil(widestWidth(f, key.text, device)) <= room; });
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
