#pragma once
// The toolbar of the main window and its image list.
//
// The menu modules fill the toolbar with buttons keyed by command id; a button shows the
// picture of the image list keyed by its picture file name. Pictures are looked up in the
// pictures folder and then in the program's folder; none ship with the program, so a
// button whose picture is missing shows a short Spanish caption of its action instead.
// Choosing a button emits buttonClicked(id) from the event loop, once the button has
// handled the click (Commands::deliverClick).

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QToolBar;

// Pictures keyed by their file name, loaded once and shared by every toolbar build.
class QZImageList {
public:
    static QZImageList& shared();
    bool contains(const QString& key) const { return images_.contains(key); }
    QPixmap image(const QString& key) const { return images_.value(key); }
    // The first picture under a key stays.
    void add(const QString& key, const QPixmap& picture);
    int count() const { return int(images_.size()); }
    void clear() { images_.clear(); }

private:
    QHash<QString, QPixmap> images_;
};

class QZToolBar : public QObject {
    Q_OBJECT
public:
    explicit QZToolBar(QObject* parent = nullptr);

    // The one toolbar object of the run, created on first use.
    static QZToolBar& shared();
    // The main window's toolbar "qztbr", made (hidden, at the top) when it has none yet.
    static QToolBar* toolBarOf(QMainWindow* form);
    // Resolves a picture name to the full name of an existing file in the pictures
    // folder, or an empty text. Installed by start-up once the folder is known.
    using ImageResolver = std::function<QString(const QString&)>;
    static void setImageResolver(ImageResolver resolver);

    // Stores the toolbar and removes all its buttons.
    void TBar(QToolBar* toolbar);
    QToolBar* TBar() const;
    void IList(QZImageList* images) { images_ = images; }
    // Sets the count and puts the three grip placeholders "qzgrip0" to "qzgrip2" first.
    void ItemCount(int n);
    int ItemCount() const { return itemCount_; }
    // A count of fixed buttons, kept for the caller; the toolbar itself never reads it.
    void ItemTotal(int n) { itemTotal_ = n; }
    int ItemTotal() const { return itemTotal_; }
    // Adds a button keyed by `id` (or a separator). The position, popup, visible, enabled
    // and check-mark arguments have no effect; with `picturesLoaded` the picture is taken
    // from the image list without loading it again. `shortCaption` is shown when there is
    // no picture; without one, the tooltip without its "&" is shown.
    void AddBtn(int position, const QString& id, const QString& toolTip, const QString& picture, bool isSep,
                bool isPopup, bool isVisible, bool isEnabled, bool isChecked, bool picturesLoaded,
                const QString& shortCaption = QString());
    void Enabled(const QString& id, bool flag);
    void SetToolTip(const QString& id, const QString& text);
    void ClearToolBar();
    void Refresh() {}
    void ChangeToolbar();

    // The button keyed by `id`; nullptr when none.
    QAction* button(const QString& id) const;

signals:
    void buttonClicked(const QString& id);

private:
    QPointer<QToolBar> bar_;
    QPointer<QObject> form_;
    QZImageList* images_ = nullptr;
    int itemCount_ = 0;
    int itemTotal_ = 0;
};
