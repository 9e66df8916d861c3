/*
 * Builds a panel's widgets from a ControlTable. Each spec becomes a Qt widget placed by twips
 * converted to pixels, with its font and picture. The spec's kind is stored on the widget, and
 * controlKind reads it back later. Frames and images are lowered under the other controls, and the
 * tab chain follows tabIndex. Picture buttons keep their caption in the tooltip so that
 * loadControlPicture can fall back to it.
 */
#include "framework/runtime/controls.h"

#include "framework/base/font_faces.h"
#include "framework/runtime/app_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <algorithm>

namespace {
// The name of the dynamic property written by buildControls and read by controlKind.
const char* const KindProperty = "qzControlKind";

// A kind not handled in the switch yields a plain QWidget.
QWidget* makeWidget(const ControlSpec& spec, QWidget* parent) {
    switch (spec.kind) {
    case ControlKind::Label: {
        auto* w = new QLabel(spec.caption, parent);
        w->setWordWrap(true);
        return w;
    }
    case ControlKind::Edit:
    case ControlKind::NumericEdit: {
        auto* w = new QLineEdit(parent);
        w->setText(spec.caption);
        w->setReadOnly(spec.readOnly);
        // The limit is on typing; a read-only field takes none, and the toolkit's limit would
        // also cut the texts the panel writes into it.
        if (spec.maxLength > 0 && !spec.readOnly) w->setMaxLength(spec.maxLength);
        if (spec.kind == ControlKind::NumericEdit) w->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return w;
    }
    case ControlKind::Combo: {
        auto* w = new QComboBox(parent);
        w->setEnabled(!spec.readOnly);
        return w;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(spec.caption, parent);
    case ControlKind::OptionButton:
        return new QRadioButton(spec.caption, parent);
    case ControlKind::Button:
    case ControlKind::PictureButton: {
        auto* w = new QPushButton(spec.caption, parent);
        // autoDefault is off, so a button that merely has focus does not take Enter. Only the
        // spec's default button does.
        w->setAutoDefault(false);
        w->setDefault(spec.isDefault);
        // The caption is stored in the tooltip so loadControlPicture can restore it as text when
        // the picture cannot be loaded.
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
    case ControlKind::Grid: {
        auto* w = new QTableView(parent);
        // The row height is 255 twips, which is (255+7)/15 = 17 pixels.
        w->verticalHeader()->setDefaultSectionSize(QZ_AXFUN::toPixels(255));
        return w;
    }
    }
    return new QWidget(parent);
}

} // namespace

// The installed families are queried on every call.
QString mapFontFamily(const QString& family) {
    return FontFaces::family(family, QFontDatabase::families());
}

// The family and size replace base's only when given. Bold and italic are always taken from the
// spec, so a spec with neither clears a bold base.
QFont makeFont(const FontSpec& spec, const QFont& base) {
    QFont font = base;
    if (!spec.family.isEmpty()) font.setFamily(mapFontFamily(spec.family));
    if (spec.points > 0) font.setPointSizeF(spec.points);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}

// An empty path leaves the pixmap null. The icon is sized to the button's current size minus 8
// pixels each way, so the button must already have its geometry, as buildControls gives it before
// calling here.
bool loadControlPicture(QWidget* control, const QString& name) {
    const QString file = qz_stdfu_mod::ImagePath(name);
    QPixmap pixmap;
    if (!file.isEmpty()) pixmap.load(file);
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        if (pixmap.isNull()) {
            button->setIcon(QIcon());
            button->setText(button->toolTip()); // the caption of its action stands in
            return false;
        }
        button->setText(QString());
        button->setIcon(QIcon(pixmap));
        button->setIconSize(button->size() - QSize(8, 8));
        return true;
    }
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // The label gets the pixmap even when it is null, which clears any earlier picture.
        label->setPixmap(pixmap);
        return !pixmap.isNull();
    }
    return false;
}

// A null widget, or one not made by buildControls, reads as Label.
ControlKind controlKind(const QWidget* control) {
    const QVariant v = control ? control->property(KindProperty) : QVariant();
    return v.isValid() ? static_cast<ControlKind>(v.toInt()) : ControlKind::Label;
}

QList<QWidget*> buildControls(QWidget* parent, const ControlTable& table) {
    QList<QWidget*> built;
    QList<QPair<int, QWidget*>> order;
    for (const ControlSpec& spec : table) {
        QWidget* w = makeWidget(spec, parent);
        w->setObjectName(spec.name);
        w->setProperty(KindProperty, static_cast<int>(spec.kind));
        w->setProperty("qzTabIndex", spec.tabIndex);
        // Twips are rounded to the nearest pixel. For example, 157 twips gives (157+7)/15 = 10,
        // and -8 gives (-8-7)/15 = -1.
        w->setGeometry(QZ_AXFUN::toPixels(spec.left), QZ_AXFUN::toPixels(spec.top),
                       QZ_AXFUN::toPixels(spec.width), QZ_AXFUN::toPixels(spec.height));
        // A font is only set when the spec differs from the defaults. Otherwise the widget
        // inherits the parent's font.
        if (!spec.font.family.isEmpty() || spec.font.points > 0 || spec.font.bold || spec.font.italic)
            w->setFont(makeFont(spec.font, parent->font()));
        if (spec.kind == ControlKind::PictureButton || spec.kind == ControlKind::Image)
            loadControlPicture(w, spec.picture);
        if (spec.tabIndex >= 0) {
            order.append({spec.tabIndex, w});
        } else if (spec.kind == ControlKind::Label || spec.kind == ControlKind::Image ||
                   spec.kind == ControlKind::Frame) {
            // Other kinds with no tab index keep Qt's default focus policy.
            w->setFocusPolicy(Qt::NoFocus);
        }
        built.append(w);
    }
    // Frames are drawn under the controls placed on them.
    for (QWidget* w : built) {
        // Each lower() sends the widget to the bottom, so among frames and images the later one in
        // the table ends up beneath the earlier ones.
        if (controlKind(w) == ControlKind::Frame || controlKind(w) == ControlKind::Image) w->lower();
    }
    // stable_sort keeps table order among controls that share a tabIndex. Each neighbouring pair
    // is then chained.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1].second, order[i].second);
    return built;
}
