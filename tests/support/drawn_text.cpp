#include "support/drawn_text.h"

#include "support/panel_driving.h"

#include "ui/lists/work_grid.h"
#include "ui/runtime/controls.h"

#include <QAbstractItemDelegate>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMdiSubWindow>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTextItem>
#include <algorithm>

namespace support::drawn {

namespace {

// A paint engine that draws nothing and keeps every text it is given, with the transform
// and the clip in force.
class RecordingEngine : public QPaintEngine {
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    QList<Text> texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform) transform_ = state.transform();
        if (dirty & DirtyClipEnabled) clipOn_ = state.isClipEnabled();
        if (dirty & (DirtyClipRegion | DirtyClipPath)) {
            const QRectF area = (dirty & DirtyClipRegion) ? QRectF(state.clipRegion().boundingRect())
                                                          : state.clipPath().boundingRect();
            // Clips come in the coordinates in force when they are set.
            const QRectF mapped = state.transform().mapRect(area);
            switch (state.clipOperation()) {
            case Qt::NoClip:
                clip_ = QRectF();
                clipOn_ = false;
                break;
            case Qt::ReplaceClip:
                clip_ = mapped;
                clipOn_ = true;
                break;
            case Qt::IntersectClip:
                clip_ = clipOn_ && !clip_.isNull() ? clip_.intersected(mapped) : mapped;
                clipOn_ = true;
                break;
            }
        }
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        Text t;
        t.text = item.text();
        t.font = item.font();
        const QPointF from = transform_.map(p);
        const QPointF to = transform_.map(p + QPointF(item.width(), 0));
        t.left = std::min(from.x(), to.x());
        t.right = std::max(from.x(), to.x());
        t.baseline = from.y();
        t.clip = clipOn_ ? clip_ : QRectF();
        texts.append(t);
    }

    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}

private:
    QTransform transform_;
    QRectF clip_;
    bool clipOn_ = false;
};

// A device of the screen's resolution that paints through the recording engine.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(const QWidget* like) : dpiX_(like->logicalDpiX()), dpiY_(like->logicalDpiY()) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    QList<Text> texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 4000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 4000 * 254 / (10 * dpiX_);
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return dpiX_;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return dpiY_;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    int dpiX_, dpiY_;
    mutable RecordingEngine engine_;
};

// The widest amount a line reaches: its base, 15 characters with two decimals.
constexpr qint64 kWidestAmountUnits = 999999999999LL;

qint64 nines(int digits) {
    qint64 n = 0;
    for (int i = 0; i < digits && i < 18; ++i)
        n = n * 10 + 9;
    return n;
}

// The digits a number of the column writes before its point and after it: those of its
// picture's section (the negative one for a negative number), else those of its length.
std::pair<int, int> digitsOf(const WorkColumn& c, bool negative) {
    if (!c.picture.isEmpty()) {
        const QStringList sections = c.picture.split(u';');
        const QString section = negative && sections.size() > 1 ? sections[1] : sections[0];
        int whole = 0, decimals = 0;
        bool point = false;
        for (QChar ch : section) {
            if (ch == u'.') point = true;
            if (ch == u'0' || ch == u'#') ++(point ? decimals : whole);
        }
        if (negative && sections.size() == 1) --whole;
        return {whole, decimals};
    }
    const int decimals = c.type == WorkType::Money ? std::clamp(c.decimals, 0, 4) : 0;
    const int whole = decimals > 0 ? c.length - decimals - 1 : c.length;
    return {negative ? whole - 1 : whole, decimals};
}

// The widest value of a column, or its widest negative one.
WorkValue widestOf(const WorkColumn& c, bool negative) {
    const int sign = negative ? -1 : 1;
    if (c.check || (c.length <= 0 && c.picture.isEmpty())) return {};
    const auto [whole, decimals] = digitsOf(c, negative);
    switch (c.type) {
    case WorkType::Int16:
    case WorkType::Int32: {
        const qint64 most = c.type == WorkType::Int16 ? 32767 : 2147483647;
        return sign * std::min(most, nines(whole));
    }
    case WorkType::Money: {
        qint64 units = nines(whole);
        if (decimals == 2) units = std::max(units, negative ? kWidestAmountUnits / 10 : kWidestAmountUnits);
        qint64 raw = units * 10000;
        for (int i = 0, step = 1000; i < decimals && i < 4; ++i, step /= 10)
            raw += 9 * step;
        return Money::fromRaw(sign * raw);
    }
    case WorkType::Date:
        return QzDate::fromYmd(2088, 8, 28);
    default:
        return {};
    }
}

bool isNumber(const QString& text) {
    static const QString allowed = QStringLiteral("0123456789.,-+/: ");
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }) &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return allowed.contains(c); });
}

// The drawn pieces of `texts` make `whole`, each inside `place`.
bool drawnWhole(const QList<Text>& texts, const QString& whole, const QRectF& place) {
    QString shown;
    for (const Text& t : texts) {
        if (!t.inside(place)) return false;
        shown += t.text;
    }
    return shown.trimmed() == whole.trimmed() && !texts.isEmpty();
}

} // namespace

bool Text::inside(const QRectF& place) const {
    const auto within = [this](const QRectF& r) {
        return left >= r.left() - 0.5 && right <= r.right() + 1.5;
    };
    return within(place) && (clip.isNull() || within(clip));
}

QList<Text> cellTexts(WorkGrid* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row, column);
    QStyleOptionViewItem option;
    // As the view gives its delegate a cell to paint.
    option.initFrom(grid->viewport());
    option.widget = grid;
    option.font = grid->font();
    option.textElideMode = grid->textElideMode();
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.showDecorationSelected =
        grid->style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, grid);
    option.rect = grid->visualRect(index);
    if (grid->currentIndex() == index) option.state |= QStyle::State_HasFocus;
    RecordingDevice device(grid);
    {
        QPainter painter(&device);
        grid->itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    return device.texts();
}

QList<Text> widgetTexts(QWidget* widget, bool children) {
    // Its children too, unless told not to: a scrolled view draws in its viewport.
    RecordingDevice device(widget);
    {
        QPainter painter(&device);
        widget->render(&painter, QPoint(), QRegion(),
                       children ? QWidget::DrawWindowBackground | QWidget::DrawChildren
                                : QWidget::DrawWindowBackground);
    }
    return device.texts();
}

namespace {
// The header's own painting of one section, reached from outside the header.
struct SectionPainter : QHeaderView {
    static void paint(const QHeaderView& header, QPainter& painter, const QRect& rect, int column) {
        (header.*&SectionPainter::paintSection)(&painter, rect, column);
    }
};
} // namespace

QList<HeaderSection> headerSections(WorkGrid* grid) {
    QList<HeaderSection> sections;
    const QHeaderView* header = grid->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (header->isSectionHidden(column)) continue;
        HeaderSection s;
        s.column = column;
        s.caption = header->model()->headerData(column, Qt::Horizontal).toString();
        s.width = header->sectionSize(column);
        // Each section in a place of its own width, as the header paints the sections it
        // shows (the whole section, however little of it the grid's width lets be seen).
        const QRect place(0, 0, s.width, header->height());
        RecordingDevice device(header);
        {
            QPainter painter(&device);
            painter.setFont(header->font());
            SectionPainter::paint(*header, painter, place, column);
        }
        const QList<Text> texts = device.texts();
        for (const Text& t : texts)
            s.drawn += t.text;
        s.whole = drawnWhole(texts, s.caption, QRectF(place)) && s.drawn == s.caption;
        sections << s;
    }
    return sections;
}

QStringList cutCaptions(QWidget* root) {
    QStringList cut;
    for (WorkGrid* grid : root->findChildren<WorkGrid*>()) {
        if (!grid->isVisibleTo(root)) continue;
        for (const HeaderSection& s : headerSections(grid))
            if (!s.whole) cut << QStringLiteral("%1: %2 as %3").arg(grid->objectName(), s.caption, s.drawn);
    }
    return cut;
}

QStringList cutCells(WorkGrid* grid) {
    QStringList cut;
    QAbstractItemModel* model = grid->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c)) continue;
        for (int r = 0; r < model->rowCount(); ++r) {
            const QString text = model->index(r, c).data().toString();
            if (!isNumber(text)) continue;
            const QRectF cell = grid->visualRect(model->index(r, c));
            if (!drawnWhole(cellTexts(grid, r, c), text, cell))
                cut << QStringLiteral("%1 %2: %3")
                           .arg(model->headerData(c, Qt::Horizontal).toString())
                           .arg(r)
                           .arg(text);
        }
    }
    return cut;
}

QString cutField(QLineEdit* field) {
    const QString text = field->text();
    if (!isNumber(text)) return {};
    const QList<Text> texts = widgetTexts(field);
    // A field draws its text in pieces without their letters: each piece runs inside the
    // field and inside its clip.
    const bool whole = !texts.isEmpty() && std::all_of(texts.begin(), texts.end(), [&](const Text& t) {
        return t.inside(QRectF(field->rect()));
    });
    return whole ? QString() : field->objectName() + QStringLiteral(": ") + text;
}

QString cutText(QLineEdit* field) {
    QStringList lines;
    bool inside = true;
    for (const Text& t : widgetTexts(field)) {
        lines << t.text;
        inside = inside && t.inside(QRectF(field->rect()));
    }
    const auto letters = [](QString t) { return t.remove(u' '); };
    if (inside && letters(lines.join(QString())) == letters(field->text()) &&
        lines.size() * field->fontMetrics().lineSpacing() <= field->height())
        return {};
    return field->objectName() + QStringLiteral(": ") + lines.join(u'|');
}

namespace {

// A combo's own style option, reached from outside the combo.
struct ComboOption : QComboBox {
    static QStyleOptionComboBox of(const QComboBox& combo) {
        QStyleOptionComboBox option;
        (combo.*&ComboOption::initStyleOption)(&option);
        return option;
    }
};

// A view's own option for its items, reached from outside the view.
struct ItemOption : QAbstractItemView {
    static QStyleOptionViewItem of(const QAbstractItemView& view) {
        QStyleOptionViewItem option;
        (view.*&ItemOption::initViewItemOption)(&option);
        return option;
    }
};

// The letters of a text as shown: without blanks, line breaks and shortcut marks.
QString lettersOf(QString text) {
    text.remove(u'&');
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

QString joined(const QList<Text>& texts) {
    QString shown;
    for (const Text& t : texts)
        shown += t.text;
    return shown;
}

// "«text» runs past its place" when it is drawn as it is, else "«text» drawn as «pieces»".
QString asDrawn(const QString& text, const QList<Text>& texts) {
    QStringList pieces;
    for (const Text& t : texts)
        pieces << t.text;
    if (lettersOf(pieces.join(QString())) == lettersOf(text))
        return QStringLiteral("«%1» runs past its place").arg(text);
    return QStringLiteral("«%1» drawn as «%2»").arg(text, pieces.join(u'|'));
}

// drawnWhole, also for a greyed text drawn twice, the second time a pixel off (etched).
bool drawnWholeOnceOrTwice(const QList<Text>& texts, const QString& whole, const QRectF& place) {
    if (drawnWhole(texts, whole, place)) return true;
    const qsizetype half = texts.size() / 2;
    return half > 0 && texts.size() % 2 == 0 && drawnWhole(texts.mid(0, half), whole, place) &&
           drawnWhole(texts.mid(half), whole, place);
}

// "name: entry as drawn" for each entry of the list that is not drawn whole inside the
// list's width (its scroll bar aside).
QStringList cutItems(QListView* view, const QString& name) {
    QStringList cut;
    const QRect shown = view->viewport()->rect();
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QModelIndex index = view->model()->index(row, view->modelColumn());
        const QString entry = index.data().toString();
        if (entry.trimmed().isEmpty() || view->isRowHidden(row)) continue;
        const QList<Text> texts = entryTexts(view, row);
        const QRect place = view->visualRect(index);
        const QRectF room(shown.left(), place.top(), shown.width(), place.height());
        if (!drawnWholeOnceOrTwice(texts, entry, room))
            cut << name + QStringLiteral(": ") + asDrawn(entry, texts) + QStringLiteral(" in its list");
    }
    return cut;
}

// The offscreen platform tells, at every list that drops down, what it cannot do for a
// pop-up window (raise it, grab the keyboard): nothing a test reads. Left out while it lives.
class QuietPlatform {
public:
    QuietPlatform() { previous() = qInstallMessageHandler(&pass); }
    ~QuietPlatform() { qInstallMessageHandler(previous()); }
    QuietPlatform(const QuietPlatform&) = delete;
    QuietPlatform& operator=(const QuietPlatform&) = delete;

private:
    static QtMessageHandler& previous() {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
    static void pass(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support"))) return;
        if (previous()) previous()(type, context, text);
    }
};

// True when the list view belongs to a combo box (its drop-down).
bool inCombo(const QObject* view) {
    for (const QObject* o = view; o; o = o->parent())
        if (qobject_cast<const QComboBox*>(o)) return true;
    return false;
}

// Where the texts run, from the top of their first line to the foot of their last, in the
// coordinates of `w`, which drew them.
QRectF textArea(const QWidget* w, const QList<Text>& texts) {
    QRectF area;
    for (const Text& t : texts) {
        const QFontMetricsF metrics(t.font, w);
        area |= QRectF(QPointF(t.left, t.baseline - metrics.ascent()),
                       QPointF(t.right, t.baseline + metrics.descent()));
    }
    return area;
}

// What the texts' letters cover (their ink), in the coordinates of `w`, which drew them.
QRectF inkArea(const QWidget* w, const QList<Text>& texts) {
    QRectF area;
    for (const Text& t : texts)
        area |= QFontMetricsF(t.font, w).tightBoundingRect(t.text).translated(t.left, t.baseline);
    return area;
}

// What of its place a control hides from those beneath it: nothing for a label that does not
// fill its place (a frame drawn as a border, or a text: its letters), else all of it.
QRectF hidden(QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label || label->autoFillBackground() || !label->styleSheet().isEmpty() || !label->pixmap().isNull())
        return QRectF(w->geometry());
    if (label->text().isEmpty()) return {};
    return inkArea(w, widgetTexts(w, false)).translated(w->pos());
}

// The first control shown above `control` (stacked later among its siblings) that hides part
// of `drawn` (in the control's coordinates: where its letters are); null when none does.
const QWidget* coveredBy(const QWidget* control, const QRectF& drawn) {
    const QWidget* parent = control->parentWidget();
    if (!parent || drawn.isEmpty()) return nullptr;
    const QRectF area = drawn.translated(control->pos()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QObjectList& siblings = parent->children();
    for (qsizetype i = siblings.indexOf(control) + 1; i < siblings.size(); ++i) {
        auto* w = qobject_cast<QWidget*>(siblings[i]);
        if (!w || w->isWindow() || w->isHidden() || !QRectF(w->geometry()).intersects(area)) continue;
        if (hidden(w).intersects(area)) return w;
    }
    return nullptr;
}

} // namespace

QString cutCaption(QWidget* control) {
    QString caption;
    QRectF room = QRectF(control->rect());
    if (auto* label = qobject_cast<QLabel*>(control)) {
        caption = label->text();
        room = QRectF(label->contentsRect());
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        caption = button->text();
    } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        caption = frame->title();
    }
    const QString wanted = lettersOf(caption);
    if (wanted.isEmpty()) return {};
    const QString name = control->objectName() + QStringLiteral(": ");
    const QList<Text> texts = widgetTexts(control, false);
    const QString letters = lettersOf(joined(texts));
    // A greyed caption may be drawn twice, the second a pixel off (etched): the first counts.
    const bool twice = letters == wanted + wanted;
    const QList<Text> once = twice ? texts.mid(0, texts.size() / 2) : texts;
    bool whole = !texts.isEmpty() && (letters == wanted || twice);
    const QRectF drawn = textArea(control, once);
    int lines = 0;
    double lastBaseline = -1e9;
    for (const Text& t : once) {
        whole = whole && t.inside(room);
        if (qAbs(t.baseline - lastBaseline) >= 1) ++lines, lastBaseline = t.baseline;
    }
    // A caption of several lines holds them all inside its height.
    if (whole && lines > 1) whole = drawn.top() >= room.top() - 1 && drawn.bottom() <= room.bottom() + 1;
    if (!whole) return name + asDrawn(caption, texts);
    if (const QWidget* over = coveredBy(control, inkArea(control, once)))
        return name + QStringLiteral("«%1» lies under %2").arg(caption, over->objectName());
    return {};
}

QStringList cutEntries(QComboBox* combo) {
    QStringList cut;
    const QString name = combo->objectName();
    {
        // Each entry in turn, as the closed combo shows it; nothing of the panel's runs.
        const QSignalBlocker quiet(combo);
        const int was = combo->currentIndex();
        for (int i = 0; i < combo->count(); ++i) {
            const QString entry = combo->itemText(i);
            if (entry.trimmed().isEmpty()) continue;
            combo->setCurrentIndex(i);
            if (combo->isEditable() && combo->lineEdit()) {
                if (const QString c = cutText(combo->lineEdit()); !c.isEmpty())
                    cut << QStringLiteral("%1: %2 typed as %3").arg(name, entry, c);
                continue;
            }
            const QStyleOptionComboBox option = ComboOption::of(*combo);
            const QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                              QStyle::SC_ComboBoxEditField, combo);
            const QList<Text> texts = widgetTexts(combo, false);
            if (!drawnWholeOnceOrTwice(texts, entry, QRectF(room)))
                cut << name + QStringLiteral(": ") + asDrawn(entry, texts);
        }
        combo->setCurrentIndex(was);
    }
    if (combo->count() == 0) return cut;
    // As its drop-down list draws them.
    const QuietPlatform quiet;
    combo->showPopup();
    auto* view = qobject_cast<QListView*>(combo->view());
    if (view && QTest::qWaitForWindowExposed(view->window())) {
        drive::settle();
        cut << cutItems(view, name);
    } else {
        cut << name + QStringLiteral(": its list did not drop down");
    }
    combo->hidePopup();
    drive::settle();
    return cut;
}

QList<Text> entryTexts(QListView* list, int row) {
    // As the list gives the entry's delegate its place.
    const QModelIndex index = list->model()->index(row, list->modelColumn());
    QStyleOptionViewItem option = ItemOption::of(*list);
    option.rect = list->visualRect(index);
    RecordingDevice device(list->viewport());
    {
        QPainter painter(&device);
        list->itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    return device.texts();
}

QStringList cutEntries(QListView* list) {
    return cutItems(list, list->objectName());
}

QStringList cutControlTexts(QWidget* root) {
    QStringList cut;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            cut << cutEntries(combo);
        } else if (auto* list = qobject_cast<QListView*>(w)) {
            if (!inCombo(list)) cut << cutEntries(list);
        } else if (const QString c = cutCaption(w); !c.isEmpty()) {
            cut << c;
        }
    }
    return cut;
}

void fillWidest(QWidget* root) {
    for (WorkGrid* grid : root->findChildren<WorkGrid*>()) {
        if (!grid->isVisibleTo(root) || !grid->list()) continue;
        WorkList* list = grid->list();
        for (bool negative : {false, true}) {
            WorkRow row;
            for (const WorkColumn& c : list->columns())
                row.push_back(c.display ? WorkValue() : widestOf(c, negative));
            list->addRow(row);
        }
        emit list->rowsAppended();
        grid->workModel()->exposeTo(list->lastLine());
    }
    for (QLineEdit* field : root->findChildren<QLineEdit*>()) {
        if (!field->isVisibleTo(root)) continue;
        const ControlKind kind = controlKind(field);
        if (kind == ControlKind::DateEdit)
            field->setText(QStringLiteral("28/08/2088"));
        else if (kind == ControlKind::NumericEdit && fieldLength(field) > 0)
            field->setText(QString(fieldLength(field), u'9'));
    }
}

QStringList cutNumbers(QWidget* root) {
    QStringList cut;
    for (WorkGrid* grid : root->findChildren<WorkGrid*>())
        if (grid->isVisibleTo(root)) cut << cutCells(grid);
    for (QLineEdit* field : root->findChildren<QLineEdit*>()) {
        if (!field->isVisibleTo(root)) continue;
        if (const QString c = cutField(field); !c.isEmpty()) cut << c;
    }
    return cut;
}

QString fontDiffers(const QFont& font, const FontSpec& wanted) {
    const auto described = [](const QString& family, double points, bool bold) {
        return QStringLiteral("%1 %2%3").arg(family).arg(points).arg(bold ? QStringLiteral(" bold")
                                                                          : QString());
    };
    const QString shown = described(font.family(), font.pointSizeF(), font.bold());
    const QString want = described(mapFontFamily(wanted.family), wanted.points, wanted.bold);
    return shown == want ? QString() : shown + QStringLiteral(" against ") + want;
}

QImage screenshot(QWidget* widget, const QString& name) {
    if (!widget) return {};
    // A panel with its frame, or the window.
    QWidget* shown = widget->window();
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w)) shown = w;
    if (!shown->isVisible()) {
        shown->show();
        if (!QTest::qWaitForWindowExposed(shown)) return {};
    }
    drive::settle();
    const QImage picture = shown->grab().toImage();
    const QString folder = qEnvironmentVariable("NOVAL_SCREENSHOTS");
    if (!folder.isEmpty()) {
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        [&] { QVERIFY2(picture.save(file), qPrintable(file)); }();
    }
    return picture;
}

} // namespace support::drawn
