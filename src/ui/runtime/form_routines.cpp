#include "ui/runtime/form_routines.h"

#include "core/numbers.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/controls.h"
#include "ui/runtime/main_form.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPalette>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QSysInfo>
#include <QTabBar>
#include <QTimer>

#include <optional>

namespace QZ_AXFUN {
namespace {

// The window that is moved for a panel: its MDI child window when it has one.
QWidget* windowOf(QWidget* panel) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(panel->parentWidget())) return sub;
    return panel;
}

int tabPlace(const QWidget* w) {
    const QVariant v = w->property("qzTabIndex");
    return v.isValid() ? v.toInt() : -1;
}

bool canTakeFocus(QWidget* form, QWidget* w) {
    return w && w->isVisibleTo(form) && w->isEnabled();
}

bool isEntryControl(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QCheckBox*>(w);
}

bool isChosen(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isChecked();
    return false;
}

// The controls placed directly on the form (not the windows it owns).
QList<QWidget*> controlsOf(QWidget* form) {
    QList<QWidget*> out;
    for (QWidget* w : form->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow()) out << w;
    return out;
}

// A frame holding controls of its own: a group box, or a plain frame or widget that only
// holds what was put in it (a control made of parts, such as a combo box or a grid, is none).
bool isFrame(const QWidget* w) {
    if (qobject_cast<const QGroupBox*>(w)) return true;
    const char* kind = w->metaObject()->className();
    return qstrcmp(kind, "QWidget") == 0 || qstrcmp(kind, "QFrame") == 0;
}

// Every control of the form: those on it and, inside each frame, those of the frame.
QList<QWidget*> everyControlOf(QWidget* form) {
    QList<QWidget*> out;
    for (QWidget* w : controlsOf(form)) {
        out << w;
        if (isFrame(w)) out << everyControlOf(w);
    }
    return out;
}

// A fraction kept in a Tag: five characters, the local decimal separator and four digits.
QString keptFraction(double fraction) {
    return qz_stdfu_mod::FormatNumberLocal(QzValue(fraction), QStringLiteral(".0000"));
}

std::optional<double> readFraction(QStringView field) {
    if (field.size() != 5 || field.left(1) != qz_stdfu_mod::DecimalSeparator()) return std::nullopt;
    int tenThousandths = 0;
    for (QChar c : field.mid(1)) {
        if (!c.isDigit()) return std::nullopt;
        tenThousandths = tenThousandths * 10 + c.digitValue();
    }
    return tenThousandths / 10000.0;
}

// Grows (or shrinks) the form's window by `pixels` in height.
void growHeight(QWidget* form, int pixels) {
    QWidget* window = windowOf(form);
    window->resize(window->width(), window->height() + pixels);
}

// A caption kept for a hidden tab, by the strip's name and the tab's number.
QHash<QString, QString>& keptTabCaptions() {
    static QHash<QString, QString> kept;
    return kept;
}

QString tabKey(const QTabBar* strip, int number) {
    return strip->objectName() + QString::number(number);
}

// The index of the tab whose Tag is `number`, or -1.
int tabWithTag(const QTabBar* strip, int number) {
    for (int i = 0; i < strip->count(); ++i) {
        const QVariant tag = strip->tabData(i);
        if (tag.isValid() && qz_stdfu_mod::LeadingNumber(tag.toString()) == number) return i;
    }
    return -1;
}

// The palette colour of each system colour number (0 to 24).
QColor paletteColour(int number) {
    const QPalette palette = QApplication::palette();
    using R = QPalette::ColorRole;
    switch (number) {
    case 0:  // scroll bars
    case 4:  // menus
    case 10: // active border
    case 11: // inactive border
        return palette.color(R::Window);
    case 1:  // desktop
    case 12: // the workspace behind child windows
    case 16: // button shadow
        return palette.color(R::Dark);
    case 2:  // active title bar
    case 13: // highlight
        return palette.color(QPalette::Active, R::Highlight);
    case 3: // inactive title bar
        return palette.color(QPalette::Inactive, R::Highlight);
    case 5: // window background
        return palette.color(R::Base);
    case 6:  // window frame
    case 21: // dark 3-D shadow
        return palette.color(R::Shadow);
    case 7: // menu text
        return palette.color(R::WindowText);
    case 8: // window text
        return palette.color(R::Text);
    case 9:  // title bar text
    case 14: // highlighted text
        return palette.color(QPalette::Active, R::HighlightedText);
    case 15: // button face
        return palette.color(R::Button);
    case 17: // grey text
        return palette.color(QPalette::Disabled, R::Text);
    case 18: // button text
        return palette.color(R::ButtonText);
    case 19: // inactive title bar text
        return palette.color(QPalette::Inactive, R::HighlightedText);
    case 20: // button highlight
        return palette.color(R::Light);
    case 22: // light 3-D edge
        return palette.color(R::Midlight);
    case 23: // tooltip text
        return palette.color(R::ToolTipText);
    case 24: // tooltip background
        return palette.color(R::ToolTipBase);
    default:
        return QColor(Qt::black);
    }
}

// Ends a wait when the watched control is hidden.
class HiddenWatch : public QObject {
public:
    explicit HiddenWatch(QEventLoop& loop) : loop_(loop) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::HideToParent) loop_.quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& loop_;
};

void pressKey(int key, Qt::KeyboardModifiers mods) {
    QWidget* target = QApplication::focusWidget();
    if (!target) return;
    QKeyEvent press(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods);
    if (QWidget* now = QApplication::focusWidget()) QApplication::sendEvent(now, &release);
}

} // namespace

void PlaceForm(QWidget* panel, int left, int top, int width, int height) {
    QWidget* window = windowOf(panel);
    const QMargins frame = window == panel ? QMargins() : window->contentsMargins();
    window->move(toPixels(left), toPixels(top));
    window->resize(toPixels(width) + frame.left() + frame.right(),
                   toPixels(height) + frame.top() + frame.bottom());
}

void CenterForm(QWidget* panel, QWidget* container) {
    QWidget* window = windowOf(panel);
    QSize area;
    if (auto* main = qobject_cast<MainForm*>(container)) container = main->mdiArea();
    if (auto* mdi = qobject_cast<QMdiArea*>(container)) {
        area = mdi->viewport()->size();
    } else if (container) {
        area = container->contentsRect().size();
    } else if (QScreen* screen = window->screen()) {
        area = screen->size();
    }
    window->move((area.width() - window->width()) / 2, (area.height() - window->height()) / 2);
}

void SetFocusTo(QWidget* form, QWidget* control) {
    if (!control) return;
    if (canTakeFocus(form, control)) {
        control->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The last entry control in creation order stands in, when it comes no later in the
    // tab order than the control that cannot take the focus.
    const QList<QWidget*> all = form->findChildren<QWidget*>();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (!isEntryControl(*it)) continue;
        if (canTakeFocus(form, *it) && tabPlace(*it) <= tabPlace(control))
            (*it)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A form without entry controls: a visible control takes the focus for a moment and is
    // disabled again, which hands the focus on to the control that follows it.
    if (!control->isVisibleTo(form)) return;
    control->setEnabled(true);
    control->setFocus(Qt::OtherFocusReason);
    control->setEnabled(false);
}

bool FocusFirst(QWidget* form, const QStringList& names) {
    for (const QString& name : names) {
        if (auto* single = form->findChild<QWidget*>(name)) {
            if (canTakeFocus(form, single)) {
                single->setFocus(Qt::OtherFocusReason);
                return true;
            }
            continue;
        }
        for (int i = 0;; ++i) {
            QWidget* member = form->findChild<QWidget*>(name + u'_' + QString::number(i));
            if (!member) break;
            if (isChosen(member) && canTakeFocus(form, member)) {
                member->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    return false;
}

bool HasActiveControl(const QWidget* control) {
    return control != nullptr;
}

void LockControl(QWidget* control) {
    if (auto* c = qobject_cast<QComboBox*>(control)) {
        // A locked combo box keeps its look but takes no choice and, unlike a locked entry
        // field, no focus: leaving it would run its exit on a choice that can no longer change.
        c->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        c->setProperty("qzLocked", true);
        c->setFocusPolicy(Qt::NoFocus);
        if (c->isEditable() && c->lineEdit()) c->lineEdit()->setReadOnly(true);
        // One that has the focus hands it on to the next control, as a disabled one does.
        if (c->hasFocus()) {
            c->setEnabled(false);
            c->setEnabled(true);
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(control)) {
        e->setReadOnly(true);
    }
}

void LockControls(QWidget* form) {
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
        if (!qobject_cast<QComboBox*>(e->parentWidget())) LockControl(e);
    }
    for (QComboBox* c : form->findChildren<QComboBox*>())
        LockControl(c);
}

void SendTab() {
    pressKey(Qt::Key_Tab, Qt::NoModifier);
}

void SendShiftTab() {
    pressKey(Qt::Key_Backtab, Qt::ShiftModifier);
}

void ScaleControls(QWidget* form, int mode) {
    const double width = form->width(), height = form->height();
    if (width <= 0 || height <= 0) return;
    for (QWidget* c : everyControlOf(form)) {
        const QRect g = c->geometry();
        if (mode == -1) {
            c->setProperty("Tag", keptFraction(g.left() / width) + keptFraction(g.top() / height) +
                                      keptFraction(g.width() / width) + keptFraction(g.height() / height));
            continue;
        }
        const QString tag = c->property("Tag").toString();
        if (tag.size() != 20) continue;
        const auto left = readFraction(QStringView(tag).mid(0, 5)),
                   top = readFraction(QStringView(tag).mid(5, 5)),
                   w = readFraction(QStringView(tag).mid(10, 5)),
                   h = readFraction(QStringView(tag).mid(15, 5));
        if (!left || !top || !w || !h) continue;
        c->setGeometry(qRound(*left * width), qRound(*top * height), qRound(*w * width), qRound(*h * height));
    }
}

bool FitToolbar(int grow, QWidget* form) {
    QWidget* toolbar = form->findChild<QWidget*>(QStringLiteral("qztbr"));
    if (!toolbar) return false;
    const int h = grow ? toolbar->height() : -toolbar->height();
    growHeight(form, h);
    for (QWidget* c : controlsOf(form)) {
        if (c == toolbar || qobject_cast<QMenuBar*>(c) || qobject_cast<QStatusBar*>(c)) continue;
        c->move(c->x(), c->y() + h);
    }
    return true;
}

bool FitStatusBar(int grow, QWidget* form) {
    QWidget* bar = form->findChild<QWidget*>(QStringLiteral("QzStatusBar"));
    if (!bar) return false;
    growHeight(form, grow ? bar->height() : -bar->height());
    return true;
}

void SetTopmost(QWidget* window, int flag) {
    QWidget* w = window->window();
    const bool onTop = flag == -1;
    if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) return;
    const QRect place = w->geometry();
    const bool shown = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, onTop); // hides a shown window
    w->setGeometry(place);
    if (shown) w->show();
}

bool PauseMessage(QWidget* form, const QString& text, int& disabled) {
    QPointer<QWidget> pause = form->findChild<QWidget*>(QStringLiteral("PauseMsg"));
    if (!pause) return false;
    pause->setEnabled(true);
    pause->show();
    if (auto* label = qobject_cast<QLabel*>(pause.data())) {
        label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(pause.data())) {
        button->setText(text);
    } else if (auto* frame = qobject_cast<QGroupBox*>(pause.data())) {
        frame->setTitle(text);
    }
    QEventLoop loop;
    HiddenWatch watch(loop);
    pause->installEventFilter(&watch);
    QObject::connect(pause.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    while (pause && !pause->isHidden() && !QZ_DISP_MOD::ended())
        loop.exec();
    if (!pause) {
        disabled = 0;
        return true;
    }
    pause->removeEventFilter(&watch);
    disabled = pause->isEnabled() ? 0 : -1;
    return true;
}

qint16 HasTabWithTag(const QTabBar* strip, int number) {
    return tabWithTag(strip, number) >= 0 ? 1 : 0;
}

void ShowTab(QTabBar* strip, int number, int show) {
    const QString key = tabKey(strip, number);
    if (show) {
        if (HasTabWithTag(strip, number)) return;
        // In its place by number: before the first tab shown whose number is higher.
        int at = 0;
        while (at < strip->count() && qz_stdfu_mod::LeadingNumber(strip->tabData(at).toString()) < number)
            ++at;
        at = strip->insertTab(at, keptTabCaptions().take(key));
        strip->setTabData(at, QString::number(number));
        return;
    }
    const int at = tabWithTag(strip, number);
    if (at < 0) return;
    if (!keptTabCaptions().contains(key)) keptTabCaptions().insert(key, strip->tabText(at));
    strip->removeTab(at);
}

QColor SystemColor(int index) {
    static const int numbers[27] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                                    14, 15, 16, 17, 18, 19, 20, 21, 22, 15, 16, 23, 24};
    if (index < 0 || index > 26) return QColor(Qt::black);
    return paletteColour(numbers[index]);
}

void WindowsVersion(qint16& minor, qint16& major, qint16& buildHigh, qint16& buildLow, QString* name) {
    // The leading numbers of the kernel release ("6.1.0-18-amd64": 6, 1, 0).
    QList<int> parts;
    const QString release = QSysInfo::kernelVersion();
    for (const QString& digits : release.section(u'-', 0, 0).split(u'.')) {
        bool ok = false;
        const int n = digits.toInt(&ok);
        if (!ok) break;
        parts << n;
    }
    while (parts.size() < 3)
        parts << 0;
    major = qint16(parts[0] & 0xFF);
    minor = qint16(parts[1] & 0xFF);
    buildHigh = qint16((parts[2] >> 8) & 0xFF);
    buildLow = qint16(parts[2] & 0xFF);
    if (name) *name = QSysInfo::prettyProductName();
}

int ScanTextBoxes(QWidget* form) {
    qint16 minor = 0, major = 0, high = 0, low = 0;
    WindowsVersion(minor, major, high, low);
    if (major < 3 || minor <= 11) return 0;
    int visited = 0;
    for (const QLineEdit* box : form->findChildren<QLineEdit*>())
        if (!qobject_cast<const QComboBox*>(box->parentWidget())) ++visited;
    return visited;
}

void EmptyHook(const QVariant& argument) {
    Q_UNUSED(argument);
}

namespace {
// Selects its field's whole text when the field gets the focus after a change made while
// it had none.
class WholeSelection : public QObject {
public:
    explicit WholeSelection(QLineEdit* field) : QObject(field), field_(field) {
        field->installEventFilter(this);
        QObject::connect(field, &QLineEdit::textChanged, this, [this] { changed(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::FocusIn || !pending_) return false;
        pending_ = false;
        // A click puts the cursor where it falls, as on a field that was never selected.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) return false;
        QTimer::singleShot(0, field_, [field = field_] {
            if (field->hasFocus()) field->selectAll();
        });
        return false;
    }

private:
    void changed() {
        if (field_->hasFocus()) {
            field_->selectAll();
            return;
        }
        field_->deselect();
        pending_ = true;
    }

    QLineEdit* field_;
    bool pending_ = false;
};
} // namespace

void SelectWholeOnEveryChange(QLineEdit* field) {
    if (field) new WholeSelection(field);
}

} // namespace QZ_AXFUN
