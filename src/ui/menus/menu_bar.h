#pragma once
// The menu bar of the main window, built at run time from a numbered table of items.
//
// Every item sits at a fixed entry number and carries a text id; the menu modules
// (the default panel menu, the main menu's) fill the table through AddMnu. The bar finds
// items by id, changes their caption, check mark and enabled state, and saves and
// restores the state of the whole table under a panel's name, so that each panel finds
// its menu as it left it.
//
// The titles are inserted before the anchor title "mnuQZ" (one blank, disabled) that
// stays last on the main window's menu bar. Every leaf item is bound to a control index
// (0, 1, 2, ... in order of creation); choosing it emits itemClicked(index) from the
// event loop once the menu has handled the click (Commands::deliverClick), and
// QZMnuId(index) gives back its id.

#include "ui/menus/command_target.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

class QZMenuBar : public QObject {
    Q_OBJECT
public:
    // One entry of the item table.
    struct Entry {
        int state = 0;   // 2 when the item exists in the menu, 0 when the entry is free
        QString caption; // as shown, with a tab and the shortcut text when it has one
        QString id;
        bool enabled = false;
        bool checked = false;
        bool visible = false;
        bool separator = false;
        bool popup = false;
        // A title: its position among the titles of the bar; a popup inside a popup: its
        // position there; a leaf: its control index.
        int place = 0;
        QPointer<QMenu> submenu;  // the popup's own menu; null for a leaf
        QPointer<QObject> parent; // the menu bar or the menu that holds the item
        QPointer<QAction> action; // the item itself
        int controlIndex = -1;    // the leaf's control index; -1 for popups and free entries
    };

    explicit QZMenuBar(QObject* parent = nullptr);
    ~QZMenuBar() override;

    // The one menu bar object of the run, created on first use.
    static QZMenuBar& shared();

    // The name of the panel whose menu state the bar now shows.
    QString CurrentForm;

    // The table gets n entries, keeping the contents of those that remain.
    void SetCount(int n);
    // Clears the menu (redrawn) and makes the table n free entries; not ready.
    void ItemCount(int n);
    int ItemCount() const { return int(items_.size()); }
    int ItemTotal() const { return itemTotal_; }
    // The fixed part of the menu: at most ItemCount.
    void ItemTotal(int n);
    // The panel that receives the commands and the panel that owns the menu. A panel
    // whose window has gone reads back as none.
    CommandTarget* EventsForm() const { return eventsForm_.get(); }
    void EventsForm(CommandTarget* form) { eventsForm_.set(form); }
    CommandTarget* UserForm() const { return userForm_.get(); }
    void UserForm(CommandTarget* form) { userForm_.set(form); }
    // The window whose menu bar is built; ready when the table has entries.
    void TargetForm(QMainWindow* form);
    bool isReady() const { return ready_; }

    // The titled positions of the bar: FIndex the first, LIndex the anchor.
    void LastMenu(int& FIndex, int& LIndex);
    void Refresh();
    // Adds entry `QZIndex` under entry `Level` (0: a title on the bar).
    void AddMnu(int Level, int QZIndex, const QString& Caption, const QString& QZId, bool IsPopUp,
                bool IsVisible, bool IsEnabled, bool IsChecked, bool IsSep, const QString& sKey = QString());
    void ClearMenu(bool redraw);
    // Deletes the leaves above the fixed part (the active panel's actions).
    void ClearOptions();
    void DelMnu(int index, int firstPosition);
    // Shows the popup of `id` at x, y (twips inside the target form).
    void showPopup(const QString& id, double x, double y);
    QMenu* GetHandle(const QString& id) const;
    // The first entry whose id is exactly `id`, whatever its state; 0 when none.
    int GetLevel(const QString& id) const;
    // The first created entry bound to control index `controlIndex`; 0 when none.
    int Level(int controlIndex) const;
    QString QZMnuId(int controlIndex) const;
    void Caption(const QString& id, const QString& caption) { SetCaption(id, caption); }
    void Checked(const QString& id, bool flag) { Check(id, flag); }
    void Enabled(const QString& id, bool flag) { Enable(id, flag); }
    void SetCaption(const QString& id, const QString& caption);
    void Check(const QString& id, bool flag);
    void Enable(const QString& id, bool flag);
    void SaveStatus(const QString& panelName);
    void LoadStatus(const QString& panelName);

    // Entry n (1 to ItemCount) of the table.
    const Entry& entry(int n) const { return items_.at(n - 1); }
    // The next control index to bind.
    int nextControlIndex() const { return nextControl_; }
    QMainWindow* targetForm() const;
    // How many panels have a saved menu state.
    int savedStates() const { return int(saved_.size()); }
    // The anchor title of a main window, made when the window has none yet.
    static QAction* anchorOf(QMainWindow* form);

signals:
    // A leaf item was chosen.
    void itemClicked(int controlIndex);

private:
    struct Saved {
        QString id;
        QString caption;
        bool enabled = false;
        bool checked = false;
        bool visible = false;
        bool separator = false;
    };
    struct SavedState {
        QString name;
        QList<Saved> items;
    };

    bool valid(int n) const { return n >= 1 && n <= ItemCount(); }
    Entry& at(int n) { return items_[n - 1]; }
    bool userFormMaximized() const;
    void creationFailed();

    QList<Entry> items_;
    int itemTotal_ = 0;
    int nextControl_ = 0;
    bool ready_ = false;
    QPointer<QMainWindow> target_;
    QPointer<QMenuBar> bar_;
    // A panel reference that lapses with the panel's window.
    class PanelRef {
    public:
        void set(CommandTarget* form);
        CommandTarget* get() const;

    private:
        CommandTarget* form_ = nullptr;
        QPointer<QObject> widget_;
        bool hadWidget_ = false;
    };
    PanelRef eventsForm_;
    PanelRef userForm_;
    QList<SavedState> saved_;
    int savedWidth_ = 0;
};
