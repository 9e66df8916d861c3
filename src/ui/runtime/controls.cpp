#include "ui/runtime/controls.h"

#include "drawing/font_lookup.h"
#include "drawing/layout_key.h"
#include "ui/lists/font_fit.h"
#include "ui/lists/number_fit.h"
#include "ui/lists/work_grid.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/multi_line_field.h"
#include "ui/runtime/text_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPixmapCache>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtMath>
#include <algorithm>
#include <functional>

namespace {
const char* const KindProperty = "qzControlKind";
const char* const CaptionProperty = "qzCaption"; // what a picture button shows without its picture
const char* const DatePictureProperty = "qzDatePicture";
const char* const LengthProperty = "qzLength"; // an entry field's length in the design

const char* const LockedOffTabProperty = "qzLockedOffTab";

// A locked field takes the focus as any field does, by a click and by Tab, and leaving it
// runs its exit; only typing changes nothing. On a panel that keeps its locked fields off
// the Tab key (keepLockedFieldsOffTab) a locked field takes a click only.
void followLock(QLineEdit* field) {
    const bool offTab = field->isReadOnly() && field->property(LockedOffTabProperty).toBool();
    field->setFocusPolicy(offTab ? Qt::ClickFocus : Qt::StrongFocus);
}

// Follows the lock when a panel sets or lifts it later.
class LockFollower : public QObject {
public:
    explicit LockFollower(QLineEdit* field) : QObject(field) {
        followLock(field);
        field->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ReadOnlyChange) followLock(static_cast<QLineEdit*>(watched));
        return false;
    }
};

// A combo whose font changes before it is first shown leaves its pop-up alone: the pop-up,
// a window with a list, is made when first needed and takes the combo's font then. Made
// at every font change, it was the dearest part of building a panel's combos.
class BuiltCombo final : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange && !testAttribute(Qt::WA_WState_Polished))
            QWidget::changeEvent(event);
        else
            QComboBox::changeEvent(event);
    }
};

QWidget* makeWidget(const ControlSpec& spec, QWidget* parent) {
    switch (spec.kind) {
    case ControlKind::Label: {
        auto* w = new QLabel(spec.caption, parent);
        w->setWordWrap(true);
        return w;
    }
    case ControlKind::Box:
        return new QLabel(parent);
    case ControlKind::Edit:
    case ControlKind::NumericEdit:
    case ControlKind::DateEdit: {
        auto* w = spec.isMultiLine ? new MultiLineField(parent) : new QLineEdit(parent);
        w->setText(spec.caption);
        w->setReadOnly(spec.isReadOnly);
        // The limit is on typing; a read-only field takes none, and the toolkit's limit would
        // also cut the texts the panel writes into it.
        if (spec.maxChars > 0 && !spec.isReadOnly) w->setMaxLength(spec.maxChars);
        if (spec.maxChars > 0) w->setProperty(LengthProperty, spec.maxChars);
        if (spec.kind == ControlKind::NumericEdit) w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        new LockFollower(w);
        number_fit::keepNumbersWhole(w);
        return w;
    }
    case ControlKind::Combo: {
        auto* w = new BuiltCombo(parent);
        w->setEnabled(!spec.isReadOnly);
        return w;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(spec.caption, parent);
    case ControlKind::OptionButton:
        return new QRadioButton(spec.caption, parent);
    case ControlKind::Button:
    case ControlKind::PictureButton: {
        auto* w = new QPushButton(spec.caption, parent);
        w->setAutoDefault(false);
        w->setDefault(spec.isDefault);
        w->setToolTip(spec.kind == ControlKind::PictureButton ? spec.caption : QString());
        return w;
    }
    case ControlKind::Image: {
        auto* w = new QLabel(parent);
        w->setScaledContents(true);
        return w;
    }
    case ControlKind::Frame:
        return new QGroupBox(spec.caption, parent);
    case ControlKind::Grid:
        return new WorkGrid(parent);
    }
    return new QWidget(parent);
}

ControlSpec make(ControlKind kind, const QString& name, Place at, const QString& caption = QString()) {
    ControlSpec c;
    c.kind = kind;
    c.name = name;
    c.place = at;
    c.caption = caption;
    return c;
}

using text_fit::shownText;

// True when the control's text is shown whole in its place with `font`: a label across
// and, when it breaks into lines, in the lines its height holds; a check box, option
// button, button or frame caption across.
bool textFits(const QWidget* w, const QFont& font) {
    const QFontMetricsF metrics(font);
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->textFormat() == Qt::RichText) return true;
        const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        return text_fit::fits(font, shownText(label->text()), label->contentsRect().size(), flags, label);
    }
    QString text;
    int room = w->width();
    if (const auto* box = qobject_cast<const QAbstractButton*>(w)) {
        if (!box->icon().isNull()) return true;
        text = shownText(box->text());
        const bool check = qobject_cast<const QCheckBox*>(w);
        if (check || qobject_cast<const QRadioButton*>(w)) {
            // The caption after the tick box, as the style lays the control out.
            QStyleOptionButton option;
            option.initFrom(w);
            option.text = text;
            const QSize caption(qCeil(metrics.horizontalAdvance(text)), qCeil(metrics.height()));
            return w->style()
                       ->sizeFromContents(check ? QStyle::CT_CheckBox : QStyle::CT_RadioButton, &option,
                                          caption, w)
                       .width() <= room;
        }
        room -= 6; // the button's frame and a little air
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
        text = frame->title();
        room -= 16; // the frame's line before and after its caption
    }
    return metrics.horizontalAdvance(shownText(text)) <= room;
}

// `font`, or the font font_fit makes of it, for the control's text. Every panel
// builds the same controls at each opening, so the answer is kept, by all that textFits
// reads of the control: its kind, text, size, font, style and the screen's resolution.
QFont fittedFont(const QWidget* w, const QFont& font) {
    TextLayoutKey key;
    key.font = font;
    key.style = w->style();
    key.dpi = w->logicalDpiY();
    key.room = QSize(w->width(), 0);
    key.kind = w->metaObject()->className();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        key.text = label->text();
        key.room = label->contentsRect().size();
        key.flags =
            qint64(label->alignment()) | qint64(label->textFormat()) << 16 | qint64(label->wordWrap()) << 20;
    } else if (const auto* box = qobject_cast<const QAbstractButton*>(w)) {
        key.text = box->text();
        key.flags = box->icon().isNull() ? 0 : 1;
    } else if (const auto* frame = qobject_cast<const QGroupBox*>(w)) {
        key.text = frame->title();
    }
    return font_fit::fitted(key, [w](const QFont& f) { return textFits(w, f); });
}

// Whatever face stands in for the one the design names, a text keeps to its place: its font
// is made smaller until the text fits.
void shrinkToFit(QWidget* w) {
    if (w->font().pointSizeF() <= 0) return;
    const QFont font = fittedFont(w, w->font());
    if (font != w->font()) w->setFont(font);
}

// The caption of a missing picture: small, as every button of a column of pictures, and
// smaller still until it fits.
void fitCaption(QPushButton* button) {
    QFont f = button->font();
    f.setPointSizeF(std::min(f.pointSizeF(), 7.0));
    f.setStretch(QFont::AnyStretch);
    button->setFont(fittedFont(button, f));
}

// The picture in a file, decoded once while the file stays as it was: panels show the same
// few pictures at every opening.
QPixmap pictureFile(const QString& file) {
    if (file.isEmpty()) return {};
    const QFileInfo info(file);
    const QString key = QStringLiteral("noval-picture:%1:%2:%3")
                            .arg(file)
                            .arg(info.lastModified().toMSecsSinceEpoch())
                            .arg(info.size());
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    if (pixmap.load(file)) QPixmapCache::insert(key, pixmap);
    return pixmap;
}

// One line of text: the label keeps its height and takes the width of its text.
void fitLabel(QLabel* label, bool centred) {
    const int need = label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin() + 6;
    const int extra = need - label->width();
    if (extra <= 0) return;
    label->setWordWrap(false);
    const int left = centred ? label->x() - extra / 2 : label->x();
    label->setGeometry(left, label->y(), need, label->height());
}

// The controls a label's text must not run under: those the user reads or works in (not the
// pictures, boxes and frames drawn behind the texts, nor other labels).
bool takesRoom(const QWidget* w) {
    switch (controlKind(w)) {
    case ControlKind::Label:
    case ControlKind::Image:
    case ControlKind::Frame:
    case ControlKind::Box:
        return false;
    default:
        return true;
    }
}

// A label grown to its text (fitLabel) stops short of the controls it would run under that
// its designed place kept clear of; what then does not fit is made smaller, as any caption.
void keepClear(QLabel* label, const QRect& designed) {
    QRect place = label->geometry();
    if (place == designed) return;
    for (QObject* o : label->parentWidget()->children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w == label || w->isWindow() || !takesRoom(w)) continue;
        const QRect other = w->geometry();
        if (!other.intersects(place) || other.intersects(designed)) continue;
        if (other.left() >= designed.center().x())
            place.setRight(std::min(place.right(), other.left() - 1));
        else
            place.setLeft(std::max(place.left(), other.right() + 1));
    }
    if (place == label->geometry()) return;
    label->setGeometry(place);
    shrinkToFit(label);
}

} // namespace

void keepLockedFieldsOffTab(QWidget* panel) {
    for (QLineEdit* field : panel->findChildren<QLineEdit*>()) {
        field->setProperty(LockedOffTabProperty, true);
        followLock(field);
    }
}

namespace ctl {
ControlSpec label(const QString& name, Place at, const QString& caption) {
    return make(ControlKind::Label, name, at, caption);
}
ControlSpec field(const QString& name, Place at) {
    return make(ControlKind::Edit, name, at);
}
ControlSpec numberField(const QString& name, Place at) {
    return make(ControlKind::NumericEdit, name, at);
}
ControlSpec dateField(const QString& name, Place at, const QString& picture) {
    ControlSpec c = make(ControlKind::DateEdit, name, at);
    c.datePicture = picture;
    return c;
}
ControlSpec combo(const QString& name, Place at) {
    return make(ControlKind::Combo, name, at);
}
ControlSpec checkBox(const QString& name, Place at, const QString& caption) {
    return make(ControlKind::CheckBox, name, at, caption);
}
ControlSpec optionButton(const QString& name, Place at, const QString& caption) {
    return make(ControlKind::OptionButton, name, at, caption);
}
ControlSpec button(const QString& name, Place at, const QString& caption) {
    return make(ControlKind::Button, name, at, caption);
}
ControlSpec pictureButton(const QString& name, Place at, const QString& picture, const QString& caption) {
    ControlSpec c = make(ControlKind::PictureButton, name, at, caption);
    c.picture = picture;
    return c;
}
ControlSpec columnButton(const QString& name, int left, int top, const QString& picture,
                         const QString& caption, const QString& tip) {
    return pictureButton(name, {left, top, 645, 645}, picture, caption).tip(tip);
}
ControlSpec image(const QString& name, Place at, const QString& picture) {
    ControlSpec c = make(ControlKind::Image, name, at);
    c.picture = picture;
    return c;
}
ControlSpec frame(const QString& name, Place at, const QString& caption) {
    return make(ControlKind::Frame, name, at, caption);
}
ControlSpec box(const QString& name, Place at) {
    return make(ControlKind::Box, name, at);
}
ControlSpec swatch(const QString& name, int left, int top, const QColor& colour) {
    return box(name, {left, top, 465, 345}).fill(colour).border(colour);
}
ControlSpec grid(const QString& name, Place at) {
    return make(ControlKind::Grid, name, at);
}
} // namespace ctl

QString mapFontFamily(const QString& family) {
    return FontLookup::family(family);
}

QFont makeFont(const FontSpec& spec, const QFont& base) {
    QFont font = base;
    if (!spec.family.isEmpty()) font.setFamily(mapFontFamily(spec.family));
    if (spec.points > 0) font.setPointSizeF(spec.points);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    return font;
}

void paintControl(QWidget* control, const QColor& text, const QColor& fill, const QColor& border) {
    if (!control) return;
    // A label or box draws its own fill and border from its palette, which costs far less to
    // build and to paint than a style sheet. Its frame takes the colour of its text, so a
    // label framed in another colour than its text needs the sheet; a box has no text.
    auto* label = qobject_cast<QLabel*>(control);
    const bool frameAsText =
        !border.isValid() || border == text || (!text.isValid() && controlKind(control) == ControlKind::Box);
    if (label && control->styleSheet().isEmpty() && frameAsText) {
        QPalette palette = label->palette();
        if (text.isValid() || border.isValid())
            palette.setColor(QPalette::WindowText, text.isValid() ? text : border);
        if (fill.isValid()) palette.setColor(QPalette::Window, fill);
        label->setPalette(palette);
        label->setAutoFillBackground(fill.isValid());
        label->setFrameStyle(border.isValid() ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
        label->setLineWidth(1);
        return;
    }
    const auto css = [](const QColor& c) { return c.isValid() ? c.name() : QStringLiteral("transparent"); };
    const QString line =
        border.isValid() ? QStringLiteral("1px solid ") + border.name() : QStringLiteral("none");
    const QString ink = text.isValid() ? QStringLiteral("color: %1; ").arg(text.name()) : QString();
    control->setStyleSheet(QStringLiteral("%1#%2 { %3background-color: %4; border: %5; margin: 0; }")
                               .arg(QString::fromLatin1(control->metaObject()->className()),
                                    control->objectName(), ink, css(fill), line));
}

bool loadControlPicture(QWidget* control, const QString& name) {
    const QPixmap pixmap = pictureFile(qz_stdfu_mod::ImagePath(name));
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        if (pixmap.isNull()) {
            button->setIcon(QIcon());
            // The caption of its action stands in.
            const QVariant caption = button->property(CaptionProperty);
            button->setText(caption.isValid() ? caption.toString() : button->toolTip());
            fitCaption(button);
            return false;
        }
        button->setText(QString());
        button->setIcon(QIcon(pixmap));
        button->setIconSize(button->size() - QSize(8, 8));
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setPixmap(pixmap);
        return !pixmap.isNull();
    }
    return false;
}

ControlKind controlKind(const QWidget* control) {
    const QVariant v = control ? control->property(KindProperty) : QVariant();
    return v.isValid() ? static_cast<ControlKind>(v.toInt()) : ControlKind::Label;
}

int fieldLength(const QWidget* control) {
    return control ? control->property(LengthProperty).toInt() : 0;
}

QString datePictureOf(const QWidget* control) {
    return control ? control->property(DatePictureProperty).toString() : QString();
}

void setDatePicture(QWidget* control, const QString& picture) {
    if (control) control->setProperty(DatePictureProperty, picture);
}

QList<QWidget*> buildControls(QWidget* parent, const ControlTable& table) {
    QList<QWidget*> built;
    QList<QPair<int, QWidget*>> order;
    QList<QPair<QLabel*, QRect>> grown; // labels grown to their texts, with their designed places
    for (const ControlSpec& spec : table) {
        QWidget* w = makeWidget(spec, parent);
        w->setObjectName(spec.name);
        w->setProperty(KindProperty, static_cast<int>(spec.kind));
        w->setProperty("qzTabIndex", spec.tabIndex);
        if (spec.kind == ControlKind::PictureButton) w->setProperty(CaptionProperty, spec.caption);
        if (spec.kind == ControlKind::DateEdit) setDatePicture(w, spec.datePicture);
        w->setGeometry(QZ_AXFUN::toPixels(spec.place.left), QZ_AXFUN::toPixels(spec.place.top),
                       QZ_AXFUN::toPixels(spec.place.width), QZ_AXFUN::toPixels(spec.place.height));
        if (!spec.fontSpec.isEmpty()) w->setFont(makeFont(spec.fontSpec, parent->font()));
        if (auto* grid = qobject_cast<WorkGrid*>(w); grid && !spec.headingFontSpec.isEmpty())
            grid->horizontalHeader()->setFont(makeFont(spec.headingFontSpec, grid->font()));
        if (!spec.toolTip.isEmpty()) w->setToolTip(spec.toolTip);
        if (spec.kind == ControlKind::PictureButton || spec.kind == ControlKind::Image)
            loadControlPicture(w, spec.picture);
        if (spec.withoutToolTip) w->setToolTip(QString());
        // Labels and boxes are transparent unless filled; other controls keep their own
        // colours unless the table gives some.
        // A label or box is built transparent and without a border: only given colours need a
        // style of its own (each one costs the control a style sheet to build and to paint).
        const bool plain = spec.kind == ControlKind::Label || spec.kind == ControlKind::Box;
        if (spec.inkColour.isValid() || spec.fillColour.isValid() || spec.borderColour.isValid())
            paintControl(w, spec.inkColour, spec.fillColour, spec.borderColour);
        if (spec.alignment) {
            if (auto* label = qobject_cast<QLabel*>(w)) label->setAlignment(spec.alignment);
            if (auto* edit = qobject_cast<QLineEdit*>(w)) edit->setAlignment(spec.alignment);
        }
        if (spec.fit > 0) {
            if (auto* label = qobject_cast<QLabel*>(w)) {
                grown.append({label, label->geometry()});
                fitLabel(label, spec.fit == 2);
            }
        } else if (spec.kind != ControlKind::PictureButton) {
            shrinkToFit(w);
        }
        if (spec.tabIndex >= 0) {
            order.append({spec.tabIndex, w});
        } else if (plain || spec.kind == ControlKind::Image || spec.kind == ControlKind::Frame) {
            w->setFocusPolicy(Qt::NoFocus);
        }
        if (spec.isHidden) w->hide();
        w->raise(); // table order is stacking order: later controls lie above earlier ones
        built.append(w);
    }
    for (const auto& [label, designed] : grown)
        keepClear(label, designed);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The chain takes every control of the order, those that take no focus now (a locked
    // field) too: Qt leaves a control without focus out of setTabOrder, and the controls
    // around it would keep the order in which they were made.
    QList<Qt::FocusPolicy> policies;
    for (const auto& [index, w] : order) {
        policies.append(w->focusPolicy());
        if (w->focusPolicy() == Qt::NoFocus) w->setFocusPolicy(Qt::TabFocus);
    }
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    for (int i = 0; i < order.size(); ++i)
        order[i].second->setFocusPolicy(policies[i]);
    return built;
}
