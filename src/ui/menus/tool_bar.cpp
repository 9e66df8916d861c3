/*
 * Manages the main window's toolbar and fills it with buttons. toolBarOf finds or makes the
 * toolbar, TBar stores and empties it, and ItemCount puts the grip placeholders first. AddBtn then
 * appends separators or buttons, loading each picture into the shared image list on demand.
 * Buttons are found later by object name, which AddBtn sets to the command id. The image resolver
 * is one process-wide static shared by every QZToolBar.
 */
#include "ui/menus/tool_bar.h"

#include "ui/menus/command_target.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMainWindow>
#include <QToolBar>
#include <QWidget>

namespace {
const char* const toolBarName = "qztbr";
// The grip placeholders are 45 twips wide on the main window.
constexpr int gripPixels = 3;

// This is a function-local static, so a resolver object exists before start-up installs one; an
// empty std::function means no lookup.
QZToolBar::ImageResolver& resolver() {
    static QZToolBar::ImageResolver r;
    return r;
}

// Where a picture is loaded from: a name with a drive, a network path or an absolute path
// as it stands, any other name inside the program's folder.
QString loadPath(const QString& name) {
    QString path = name;
    // For example, "C:\pics\a.bmp" and "\\srv\a.bmp" stay as given, while "a.bmp" is placed in the
    // application folder. Backslashes become slashes in every case.
    const bool full = name.contains(QLatin1String(":\\")) || name.contains(QLatin1String("\\\\")) ||
                      QDir::isAbsolutePath(name);
    if (!full) path = QCoreApplication::applicationDirPath() + QLatin1Char('\\') + name;
    return QDir::fromNativeSeparators(path.replace(QLatin1Char('\\'), QLatin1Char('/')));
}

QString withoutAmpersands(QString text) {
    return text.remove(QLatin1Char('&'));
}
} // namespace

QZImageList& QZImageList::shared() {
    static QZImageList images;
    return images;
}

void QZImageList::add(const QString& key, const QPixmap& picture) {
    if (!images_.contains(key)) images_.insert(key, picture);
}

QZToolBar::QZToolBar(QObject* parent) : QObject(parent) {}

QZToolBar& QZToolBar::shared() {
    static QZToolBar* toolbar = new QZToolBar;
    return *toolbar;
}

QToolBar* QZToolBar::toolBarOf(QMainWindow* form) {
    if (!form) return nullptr;
    // Only a direct child with this object name counts, so repeated calls return the same toolbar
    // instead of stacking new ones.
    if (auto* existing = form->findChild<QToolBar*>(toolBarName, Qt::FindDirectChildrenOnly)) return existing;
    auto* bar = new QToolBar(form);
    bar->setObjectName(toolBarName);
    form->addToolBar(Qt::TopToolBarArea, bar);
    bar->hide();
    return bar;
}

void QZToolBar::setImageResolver(ImageResolver r) {
    resolver() = std::move(r);
}

void QZToolBar::TBar(QToolBar* toolbar) {
    bar_ = toolbar;
    // The parent is kept so ItemCount can tell whether the toolbar sits on a QMainWindow.
    form_ = toolbar ? toolbar->parent() : nullptr;
    ClearToolBar();
}

QToolBar* QZToolBar::TBar() const {
    return bar_;
}

void QZToolBar::ItemCount(int n) {
    itemCount_ = n;
    if (!bar_) return;
    const int width = qobject_cast<QMainWindow*>(form_.data()) ? gripPixels : 0;
    // The grips are appended, so ItemCount belongs right after TBar or ClearToolBar, while the
    // toolbar is empty.
    for (int i = 0; i < 3; ++i) {
        auto* grip = new QWidget;
        grip->setFixedWidth(width);
        QAction* a = bar_->addWidget(grip);
        a->setObjectName(QStringLiteral("qzgrip%1").arg(i));
    }
}

void QZToolBar::AddBtn(int position, const QString& id, const QString& toolTip, const QString& picture,
                       bool isSep, bool isPopup, bool isVisible, bool isEnabled, bool isChecked,
                       bool picturesLoaded, const QString& shortCaption) {
    Q_UNUSED(position)
    Q_UNUSED(isPopup)
    Q_UNUSED(isVisible)
    Q_UNUSED(isEnabled)
    Q_UNUSED(isChecked)
    if (!bar_) return;
    if (isSep) {
        bar_->addSeparator()->setObjectName(id);
        return;
    }
    QString name = picture;
    // A resolved name, when found, becomes both the load path and the image-list key; otherwise
    // the raw picture name serves as both.
    if (resolver()) {
        const QString full = resolver()(picture);
        if (!full.isEmpty()) name = full;
    }
    // With picturesLoaded set, no file is read, and the icon appears only if an earlier build
    // already added that key.
    if (!picturesLoaded && images_ && !name.trimmed().isEmpty()) {
        QPixmap pm;
        // A picture that cannot be read is left out without a message.
        if (pm.load(loadPath(name))) images_->add(name, pm);
    }
    // For example, tooltip "&Guardar" with no short caption shows "Guardar"; an empty tooltip
    // falls back to the id.
    QString caption = shortCaption.isEmpty() ? withoutAmpersands(toolTip) : shortCaption;
    if (caption.isEmpty()) caption = id;
    auto* button = new QAction(caption, bar_);
    button->setObjectName(id);
    if (images_ && images_->contains(name)) button->setIcon(QIcon(images_->image(name)));
    button->setToolTip(toolTip);
    connect(button, &QAction::triggered, this,
            [this, button, id] { Commands::deliverClick(button, [this, id] { emit buttonClicked(id); }); });
    bar_->addAction(button);
}

QAction* QZToolBar::button(const QString& id) const {
    if (!bar_) return nullptr;
    // Separators are skipped because AddBtn names them with their id too; the first matching
    // button wins.
    for (QAction* a : bar_->actions())
        if (!a->isSeparator() && a->objectName() == id) return a;
    return nullptr;
}

void QZToolBar::Enabled(const QString& id, bool flag) {
    if (QAction* a = button(id)) a->setEnabled(flag);
}

void QZToolBar::SetToolTip(const QString& id, const QString& text) {
    if (QAction* a = button(id)) a->setToolTip(text);
}

void QZToolBar::ClearToolBar() {
    if (!bar_) return;
    const QList<QAction*> actions = bar_->actions();
    for (QAction* a : actions) {
        bar_->removeAction(a);
        // Only actions owned by the toolbar are deleted, which covers AddBtn's buttons and the
        // grip actions made by addWidget; actions owned elsewhere are only detached.
        if (a->parent() == bar_) delete a;
    }
}

void QZToolBar::ChangeToolbar() {
    // The toolbar's buttons are flat already; nothing to change.
}
