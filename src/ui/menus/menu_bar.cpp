/*
 * Keeps the menu bar's entries in a table indexed from 1 by QZIndex and builds Qt menus for them
 * on the target window's menu bar. ItemCount sizes the table, then TargetForm binds the window and
 * places a disabled anchor menu, and only after it does AddMnu create entries. Titles go in before
 * the last non-empty action on the bar, child popups and items into their parent entry's menu, and
 * each plain item gets a control index in creation order whose click comes back as itemClicked
 * from the event loop. DelMnu, ClearMenu and ClearOptions undo entries; SaveStatus and LoadStatus
 * copy captions, marks and enabled flags per panel name.
 */
#include "ui/menus/menu_bar.h"

#include "core/messages.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <cmath>

namespace {
// Object name of the placeholder menu that titles are inserted in front of.
const char* const anchorName = "mnuQZ";
// Popup coordinates arrive in twips: x 1500 maps to 100 pixels.
constexpr double twipsPerPixel = 15.0;
} // namespace

// get returns nullptr once widget_ reads null although a widget was recorded, while a panel set
// without a widget is still returned.
void QZMenuBar::PanelRef::set(CommandTarget* form) {
    form_ = form;
    QWidget* w = form ? form->panelWidget() : nullptr;
    widget_ = w;
    hadWidget_ = w != nullptr;
}

CommandTarget* QZMenuBar::PanelRef::get() const {
    if (hadWidget_ && !widget_) return nullptr;
    return form_;
}

QZMenuBar::QZMenuBar(QObject* parent) : QObject(parent) {}

QZMenuBar::~QZMenuBar() = default;

QZMenuBar& QZMenuBar::shared() {
    // Lives for the whole run, like the main window it serves.
    static QZMenuBar* bar = new QZMenuBar;
    return *bar;
}

// Looks the anchor up by name and creates it only when absent, so one window gets one anchor; its
// single-space title makes LastMenu count it as a title, and it is disabled so it cannot open.
QAction* QZMenuBar::anchorOf(QMainWindow* form) {
    if (!form) return nullptr;
    QMenuBar* bar = form->menuBar();
    for (QAction* a : bar->actions())
        if (a->objectName() == QLatin1String(anchorName)) return a;
    auto* menu = new QMenu(QStringLiteral(" "), bar);
    menu->setObjectName(anchorName);
    QAction* a = bar->addMenu(menu);
    a->setObjectName(anchorName);
    a->setEnabled(false);
    return a;
}

// Resizes without clearing, keeping entries below n; a negative n counts as 0 and the fixed count
// is cut to fit, e.g. SetCount(20) leaves 20 of 32.
void QZMenuBar::SetCount(int n) {
    n = qMax(0, n);
    items_.resize(n);
    itemTotal_ = qMin(itemTotal_, n);
}

void QZMenuBar::ItemCount(int n) {
    // A non-empty table is first torn down by ClearMenu, which acts only on a ready bar; clearing
    // ready_ makes AddMnu wait for TargetForm.
    if (!items_.isEmpty()) ClearMenu(true);
    items_.clear();
    items_.resize(qMax(0, n));
    ready_ = false;
}

void QZMenuBar::ItemTotal(int n) {
    // Capped at the table size, so it must follow ItemCount.
    itemTotal_ = qMin(n, ItemCount());
}

void QZMenuBar::TargetForm(QMainWindow* form) {
    ready_ = false;
    if (ItemCount() > 0 && form) {
        target_ = form;
        bar_ = form->menuBar();
        anchorOf(form);
        // Control indexes of plain items start again from 0 on every bind.
        nextControl_ = 0;
        ready_ = true;
    }
}

// LIndex is the last bar action with non-empty text, FIndex the one after the nearest empty-text
// action before it, else 0: actions [File, Edit, "", A, B, anchor] give FIndex 3 and LIndex 5.
// With no bar LIndex stays -1.
void QZMenuBar::LastMenu(int& FIndex, int& LIndex) {
    FIndex = 0;
    LIndex = -1;
    if (target_) bar_ = target_->menuBar();
    if (!bar_) return;
    const QList<QAction*> titles = bar_->actions();
    int i = int(titles.size()) - 1;
    for (; i >= 0; --i)
        if (!titles[i]->text().isEmpty()) break;
    LIndex = i;
    for (--i; i >= 0; --i) {
        if (titles[i]->text().isEmpty()) {
            FIndex = i + 1;
            return;
        }
    }
}

void QZMenuBar::Refresh() {
    if (ItemCount() > 0 && ready_ && bar_) bar_->update();
}

void QZMenuBar::creationFailed() {
    Msg::box(QStringLiteral("Error While Creating Menubar Entry "), Msg::OkOnly | Msg::Exclamation,
             QStringLiteral("Windows API Error"));
}

void QZMenuBar::AddMnu(int Level, int QZIndex, const QString& Caption, const QString& QZId, bool IsPopUp,
                       bool IsVisible, bool IsEnabled, bool IsChecked, bool IsSep, const QString& sKey) {
    // Skips invalid indexes, a bar not bound by TargetForm, and an index already created, so
    // adding the same index twice keeps the first.
    if (!valid(QZIndex) || !ready_ || at(QZIndex).state == 2) return;
    // The shortcut lives only in the text after a tab; no shortcut is set on the action here.
    const QString shown = sKey.isEmpty() ? Caption : Caption + QLatin1Char('\t') + sKey;
    int FIndex = 0, LIndex = -1;
    LastMenu(FIndex, LIndex);

    Entry e;
    e.caption = shown;
    e.id = QZId;
    e.visible = IsVisible;
    e.enabled = IsEnabled;
    e.checked = IsChecked;
    e.separator = IsSep;
    if (Level == 0) {
        // A title: a new popup before the anchor, after the titles added before it.
        const QList<QAction*> titles = bar_ ? bar_->actions() : QList<QAction*>();
        // Fails when LastMenu found no action with text, e.g. an empty bar.
        if (LIndex < 0 || LIndex >= titles.size()) return creationFailed();
        auto* menu = new QMenu(shown, bar_);
        bar_->insertMenu(titles[LIndex], menu);
        menu->menuAction()->setEnabled(IsEnabled);
        e.popup = true;
        // With FIndex 3 and LIndex 5, place is 2.
        e.place = LIndex - FIndex;
        e.submenu = menu;
        e.parent = bar_.data();
        e.action = menu->menuAction();
    } else {
        const Entry* parent = valid(Level) ? &at(Level) : nullptr;
        // The parent entry must already be a created popup; a plain item has no submenu, so
        // nesting under it fails.
        QMenu* holder = parent && parent->state == 2 ? parent->submenu.data() : nullptr;
        if (!holder) return creationFailed();
        e.parent = holder;
        if (IsPopUp) {
            // Owned by the bar, so that removing the outer popup first leaves this one to
            // be removed on its own.
            auto* menu = new QMenu(shown, bar_);
            e.place = int(holder->actions().size());
            holder->addMenu(menu);
            menu->menuAction()->setEnabled(IsEnabled);
            e.popup = true;
            e.submenu = menu;
            e.action = menu->menuAction();
        } else {
            const int k = nextControl_;
            // An index k already held by a created entry, as can follow DelMnu lowering
            // nextControl_, brings up a message, but the item is still added with k.
            if (k > 0 && this->Level(k) > 0)
                Msg::box(QStringLiteral("Error loading menu entry \"%1\"").arg(Caption));
            auto* item = new QAction(IsSep ? QStringLiteral("-") : shown, bar_);
            item->setSeparator(IsSep);
            item->setEnabled(IsEnabled);
            if (IsChecked) {
                item->setCheckable(true);
                item->setChecked(true);
            }
            // The click carries k, not the entry; a listener maps it back with QZMnuId(k).
            connect(item, &QAction::triggered, this,
                    [this, item, k] { Commands::deliverClick(item, [this, k] { emit itemClicked(k); }); });
            holder->addAction(item);
            e.place = k;
            e.controlIndex = k;
            e.action = item;
            nextControl_ = k + 1;
        }
    }
    e.state = 2;
    at(QZIndex) = e;
}

void QZMenuBar::DelMnu(int index, int firstPosition) {
    Q_UNUSED(firstPosition) // items are addressed directly, never by their position on the bar
    if (!valid(index) || !ready_ || at(index).state != 2) return;
    Entry& e = at(index);
    // With the target window gone its menu has gone too: nothing is left to delete.
    bool deleted = !bar_;
    if (e.popup) {
        if (e.submenu) {
            delete e.submenu.data();
            deleted = true;
        }
    } else {
        if (e.action) {
            delete e.action.data();
            deleted = true;
        }
        // Lowered on each item removed, so removing items from the highest entry down hands their
        // indexes back in order.
        --nextControl_;
    }
    if (!deleted) {
        Msg::box(QStringLiteral("Error Deleting Menu Entry"));
        return;
    }
    // Back to state 0, so AddMnu may create this index again.
    e.state = 0;
    e.popup = false;
    e.place = 0;
    e.controlIndex = -1;
    e.submenu = nullptr;
    e.action = nullptr;
}

void QZMenuBar::ClearMenu(bool redraw) {
    if (ItemCount() == 0 || !ready_) return;
    int FIndex = 0, LIndex = -1;
    LastMenu(FIndex, LIndex);
    // Leaves first, from the highest entry down: control indexes go back in the
    // reverse order of their binding.
    for (int j = ItemCount(); j >= 1; --j)
        if (!at(j).popup) DelMnu(j, 0);
    for (int j = ItemCount(); j >= 1; --j)
        if (at(j).popup) DelMnu(j, FIndex);
    if (redraw && bar_) bar_->update();
    // Ends unbound: TargetForm is needed again before new entries, and DelMnu needed ready_ during
    // the loops above.
    items_.clear();
    itemTotal_ = 0;
    nextControl_ = 0;
    ready_ = false;
    target_ = nullptr;
}

// Removes only items above itemTotal_; popups there stay, and the table keeps its size.
void QZMenuBar::ClearOptions() {
    if (ItemCount() == 0 || !ready_) return;
    for (int j = ItemCount(); j > itemTotal_; --j)
        if (!at(j).popup) DelMnu(j, 0);
}

// x and y are twips relative to the target window: (3000, 1500) opens at its pixel (200, 100),
// mapped to the screen.
void QZMenuBar::showPopup(const QString& id, double x, double y) {
    QMenu* menu = GetHandle(id);
    if (!menu || !target_) return;
    const QPoint at(int(std::lround(x / twipsPerPixel)), int(std::lround(y / twipsPerPixel)));
    menu->popup(target_->mapToGlobal(at));
}

QMenu* QZMenuBar::GetHandle(const QString& id) const {
    // Returns null for a plain item, which has no submenu.
    const int j = GetLevel(id);
    return j > 0 && entry(j).popup ? entry(j).submenu.data() : nullptr;
}

// The first entry with the id wins; every separator has Qz_sep, so only the first is found by id.
int QZMenuBar::GetLevel(const QString& id) const {
    for (int j = 1; j <= ItemCount(); ++j)
        if (entry(j).id == id) return j;
    return 0;
}

// Only created entries count; DelMnu also resets controlIndex to -1.
int QZMenuBar::Level(int controlIndex) const {
    for (int j = 1; j <= ItemCount(); ++j)
        if (entry(j).state == 2 && entry(j).controlIndex == controlIndex) return j;
    return 0;
}

QString QZMenuBar::QZMnuId(int controlIndex) const {
    const int j = Level(controlIndex);
    return j > 0 ? entry(j).id : QString();
}

// The whole text is replaced, including any tab-and-shortcut suffix AddMnu appended; a separator
// keeps its "-".
void QZMenuBar::SetCaption(const QString& id, const QString& caption) {
    const int j = GetLevel(id);
    if (j == 0 || at(j).state != 2) return;
    Entry& e = at(j);
    e.caption = caption;
    if (e.popup && e.submenu)
        e.submenu->setTitle(caption);
    else if (e.action && !e.separator)
        e.action->setText(caption);
}

void QZMenuBar::Check(const QString& id, bool flag) {
    const int j = GetLevel(id);
    if (j == 0 || at(j).state != 2) return;
    Entry& e = at(j);
    if (!e.popup && e.action) {
        // Only a checked item shows the mark; an unchecked one shows nothing.
        e.action->setCheckable(flag);
        e.action->setChecked(flag);
    }
    e.checked = flag;
}

void QZMenuBar::Enable(const QString& id, bool flag) {
    const int j = GetLevel(id);
    if (j == 0 || at(j).state != 2) return;
    Entry& e = at(j);
    // For a title the action is its popup's menu action, so disabling it greys out the whole
    // popup.
    if (e.action) e.action->setEnabled(flag);
    e.enabled = flag;
}

// Each saved list is at least as wide as the largest table saved so far: saving 37 entries and
// later 34 leaves entries 35 to 37 with their earlier values.
void QZMenuBar::SaveStatus(const QString& panelName) {
    if (panelName.isEmpty()) return;
    auto it =
        std::find_if(saved_.begin(), saved_.end(), [&](const SavedState& s) { return s.name == panelName; });
    if (it == saved_.end()) it = saved_.insert(saved_.end(), SavedState{panelName, {}});
    savedWidth_ = qMax(savedWidth_, ItemCount());
    if (it->items.size() < savedWidth_) it->items.resize(savedWidth_);
    for (int j = 1; j <= ItemCount(); ++j) {
        const Entry& e = entry(j);
        it->items[j - 1] = Saved{e.id, e.caption, e.enabled, e.checked, e.visible, e.separator};
    }
}

void QZMenuBar::LoadStatus(const QString& panelName) {
    // Nothing is restored while the panel's window is maximised.
    if (panelName.isEmpty() || userFormMaximized()) return;
    auto it = std::find_if(saved_.cbegin(), saved_.cend(),
                           [&](const SavedState& s) { return s.name == panelName; });
    if (it == saved_.cend()) return;
    const SavedState state = *it;
    for (int j = 1; j <= ItemCount(); ++j) {
        const Saved s = j <= state.items.size() ? state.items[j - 1] : Saved{};
        // Position j must hold the same id as when saved, else a message shows and that entry is
        // skipped, e.g. after the panel's actions changed.
        if (s.id != entry(j).id) {
            Msg::box(QStringLiteral("Menu Bar exception: No matching data"));
            continue;
        }
        SetCaption(s.id, s.caption);
        Check(s.id, s.checked);
        Enable(s.id, s.enabled);
        // visible and separator are kept only in the table; no Qt object changes.
        at(j).visible = s.visible;
        at(j).separator = s.separator;
    }
}

// Climbs from the panel widget to its enclosing QMdiSubWindow and reports that child's state;
// outside any child the widget's own state counts, and no panel counts as not maximised.
bool QZMenuBar::userFormMaximized() const {
    CommandTarget* form = UserForm();
    QWidget* w = form ? form->panelWidget() : nullptr;
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(p)) return sub->isMaximized();
    return w && w->isMaximized();
}

QMainWindow* QZMenuBar::targetForm() const {
    return target_;
}
