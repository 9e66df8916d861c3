#include "ui/runtime/main_form.h"

#include "data/error_mapper.h"
#include "ui/lists/work_grid.h"
#include "ui/menus/command_target.h"
#include "ui/menus/menu_bar.h"
#include "ui/menus/tool_bar.h"
#include "ui/runtime/app_state.h"
#include "ui/runtime/controls.h"
#include "ui/runtime/panel.h"
#include "ui/runtime/text_fit.h"

#include "core/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmapCache>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyleOptionSlider>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <map>

namespace {

// What the standard commands need of the application.
class RuntimeHost : public CommandHost {
public:
    QMainWindow* mainWindow() const override { return MainForm::instance(); }
    CommandTarget* activePanel() const override {
        return MainForm::instance() ? MainForm::instance()->activePanel() : nullptr;
    }
    void exitProgram() override { QZ_DISP_MOD::ExitOrHelp(0); }
    void showAbout() override { QZ_DISP_MOD::CallObject(QStringLiteral("WQZABOUT")); }
};

// The application's style, with the standard icons it draws made once: every panel's window
// asks for the same six for its window menu, and the style would decode them each time.
class PanelStyle : public QProxyStyle {
public:
    explicit PanelStyle(const QString& base) : QProxyStyle(base) {}
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (option) return QProxyStyle::standardIcon(icon, option, widget);
        const Qt::LayoutDirection direction =
            widget ? widget->layoutDirection() : QGuiApplication::layoutDirection();
        const auto key = std::pair(int(icon), int(direction));
        auto it = icons_.find(key);
        if (it == icons_.end())
            it = icons_.emplace(key, QProxyStyle::standardIcon(icon, option, widget)).first;
        return it->second;
    }

    // No text is cut: a caption, a status text or the closed list's entry that would not fit
    // its place is drawn smaller, then narrower, until it fits (text_fit.h); the control
    // keeps its own font. Every control draws its text through here whenever it paints, so
    // a text the program sets while it runs is fitted too.
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role) const override {
        const QFont font = painter->font();
        const QFont fitted = text_fit::fittedFont(font, text, rect.size(), flags, painter->device());
        if (fitted == font)
            return QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
        painter->setFont(fitted);
        QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, role);
        painter->setFont(font);
    }

    // An entry of a list box, or of a drop-down list drawn as one, takes no more than the
    // list's width (the list does not scroll across for it)...
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        QSize need = QProxyStyle::sizeFromContents(type, option, size, widget);
        const auto* list = qobject_cast<const QListView*>(widget);
        if (type == CT_ItemViewItem && list && list->flow() == QListView::TopToBottom && !list->isWrapping())
            need.setWidth(std::min(need.width(), entryRoom(list)));
        return need;
    }

    // ... less its scroll bar where it may show one: the list lays its entries out before it
    // knows whether it needs the bar, and does not lay them out again when the bar takes its
    // place (an entry as wide as the list would then run under the bar).
    static int entryRoom(const QListView* list) {
        int room = list->maximumViewportSize().width();
        if (list->verticalScrollBarPolicy() == Qt::ScrollBarAsNeeded)
            room -= list->verticalScrollBar()->sizeHint().width();
        return std::max(room, 1);
    }

    // ... and one that would not fit its line there is drawn smaller, then narrower, as a
    // caption; the others keep the list's font. (A grid's cells are the grid's own.)
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        if (element != CE_ItemViewItem || !item || item->text.isEmpty() ||
            !qobject_cast<const QListView*>(widget))
            return QProxyStyle::drawControl(element, option, painter, widget);
        // As the style lays the entry out: its text place less a margin on each side.
        const int margin = pixelMetric(PM_FocusFrameHMargin, option, widget) + 1;
        const QRect room = subElementRect(SE_ItemViewItemText, item, widget).adjusted(margin, 0, -margin, 0);
        const int flags = item->features & QStyleOptionViewItem::WrapText ? Qt::TextWordWrap : 0;
        const QFont fitted = text_fit::fittedFont(item->font, item->text, room.size(), flags, widget);
        if (fitted == item->font) return QProxyStyle::drawControl(element, option, painter, widget);
        QStyleOptionViewItem smaller = *item;
        smaller.font = fitted;
        smaller.fontMetrics = QFontMetrics(fitted);
        QProxyStyle::drawControl(element, &smaller, painter, widget);
    }

    // A scroll bar is drawn once for each look it takes (its size, state, range and colours)
    // and copied afterwards: the style fills its groove line by line, which costs as much as
    // the rest of a list's page, and the lists show the same bars at every opening.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !painter->device() || bar->rect.isEmpty() ||
            painter->transform().type() > QTransform::TxTranslate) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const qreal ratio = painter->device()->devicePixelRatio();
        const QString key = scrollBarKey(*bar, ratio);
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            picture = QPixmap(bar->rect.size() * ratio);
            picture.setDevicePixelRatio(ratio);
            picture.fill(Qt::transparent);
            QStyleOptionSlider atOrigin = *bar;
            atOrigin.rect.moveTo(0, 0);
            QPainter onPicture(&picture);
            QProxyStyle::drawComplexControl(control, &atOrigin, &onPicture, widget);
            onPicture.end();
            picture = withoutUnusedAlpha(picture);
            QPixmapCache::insert(key, picture);
        }
        painter->drawPixmap(bar->rect.topLeft(), picture);
    }

private:
    // A picture without a transparent pixel is kept without its alpha channel: it is then
    // copied as it stands, where one with an alpha channel would be blended pixel by pixel
    // (the same colours on the screen, at a fraction of the cost).
    static QPixmap withoutUnusedAlpha(const QPixmap& picture) {
        const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            if (std::any_of(line, line + image.width(), [](QRgb pixel) { return qAlpha(pixel) != 255; }))
                return picture;
        }
        QPixmap opaque = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
        opaque.setDevicePixelRatio(picture.devicePixelRatio());
        return opaque;
    }

    static QString scrollBarKey(const QStyleOptionSlider& bar, qreal ratio) {
        QString key = QStringLiteral("noval-scrollbar");
        for (const qint64 v :
             {qint64(bar.rect.width()), qint64(bar.rect.height()), qint64(ratio * 100), qint64(bar.state),
              qint64(bar.subControls), qint64(bar.activeSubControls), qint64(bar.orientation),
              qint64(bar.minimum), qint64(bar.maximum), qint64(bar.sliderPosition), qint64(bar.sliderValue),
              qint64(bar.pageStep), qint64(bar.singleStep), qint64(bar.upsideDown), qint64(bar.direction)})
            key += u':' + QString::number(v);
        for (int group = 0; group < QPalette::NColorGroups; ++group)
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const QBrush& brush =
                    bar.palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
                key += u':' + QString::number(brush.color().rgba64(), 16) + QString::number(brush.style());
            }
        return key;
    }

    mutable std::map<std::pair<int, int>, QIcon> icons_;
};

void usePanelStyle() {
    if (!dynamic_cast<PanelStyle*>(QApplication::style()))
        QApplication::setStyle(new PanelStyle(QApplication::style()->name()));
}

// The work area. Ctrl+Tab and Ctrl+Shift+Tab go from panel to panel, except in a grid,
// where they leave the grid for the panel's next or previous control (the grid's own Tab
// moves from cell to cell).
class PanelArea : public QMdiArea {
public:
    using QMdiArea::QMdiArea;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (WorkGrid::leavesGrid(*key) && inGrid(object)) return false;
        }
        return QMdiArea::eventFilter(object, event);
    }

private:
    static bool inGrid(QObject* object) {
        for (auto* w = qobject_cast<QWidget*>(object); w; w = w->parentWidget())
            if (qobject_cast<WorkGrid*>(w)) return true;
        return false;
    }
};

QPointer<MainForm>& theMainForm() {
    static QPointer<MainForm> form;
    return form;
}

} // namespace

MainForm::MainForm() {
    usePanelStyle();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(Msg::appTitle());
    mdi_ = new PanelArea(this);
    mdi_->setObjectName(QStringLiteral("MDIClient"));
    mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdi_);

    // The toolbar: hidden at start, docked at the top, movable to any edge or left floating.
    toolBar_ = QZToolBar::toolBarOf(this);
    toolBar_->setWindowTitle(QStringLiteral("Barra de Botones"));
    toolBar_->setAllowedAreas(Qt::AllToolBarAreas);
    toolBar_->setMovable(true);
    toolBar_->setFloatable(true);
    QZToolBar::setImageResolver([](const QString& name) { return qz_stdfu_mod::ImagePath(name); });
    // Menu items and toolbar buttons arrive here as command ids.
    QZMenuBar::anchorOf(this);
    connect(&QZMenuBar::shared(), &QZMenuBar::itemClicked, this,
            [this](int k) { routeCommand(QZMenuBar::shared().QZMnuId(k)); });
    connect(&QZToolBar::shared(), &QZToolBar::buttonClicked, this,
            [this](const QString& id) { routeCommand(id); });

    auto* status = statusBar();
    status->setObjectName(QStringLiteral("QzStatusBar"));
    status->setSizeGripEnabled(true);
    status->setMinimumHeight(QZ_AXFUN::toPixels(270));
    const int stretch[3] = {4, 2, 1};
    for (int i = 0; i < 3; ++i) {
        status_[i] = new QLabel(status);
        status_[i]->setObjectName(QStringLiteral("QzStatusPanel%1").arg(i + 1));
        status_[i]->setFrameShape(QFrame::StyledPanel);
        status_[i]->setFrameShadow(QFrame::Sunken);
        status->addWidget(status_[i], stretch[i]);
    }
    // Takes what room the panels leave; the whole note is in its tooltip.
    note_ = new QLabel(status);
    note_->setObjectName(QStringLiteral("QzStatusNote"));
    note_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    note_->hide();
    status->addPermanentWidget(note_, 10);
    menuBar()->setObjectName(QStringLiteral("QzMenuBar"));
    // Every menu of the bar, however it closes, leaves the focus where the user works.
    menuBar()->installEventFilter(this);

    // The active panel follows the active child window.
    connect(mdi_, &QMdiArea::subWindowActivated, this,
            [this, previous = QPointer<QzPanel>()](QMdiSubWindow* w) mutable {
                auto* panel = w ? qobject_cast<QzPanel*>(w->widget()) : nullptr;
                if (panel == previous) return;
                if (previous) previous->Form_Deactivate();
                previous = panel;
                if (panel) panel->Form_Activate();
            });
    theMainForm() = this;
    static RuntimeHost host;
    Commands::setHost(&host);
}

MainForm::~MainForm() {
    if (theMainForm() == this) theMainForm() = nullptr;
}

MainForm* MainForm::instance() {
    return theMainForm();
}

void MainForm::setStatusText(int panel, const QString& text) {
    if (panel >= 1 && panel <= 3) status_[panel - 1]->setText(text);
}

QString MainForm::statusText(int panel) const {
    return panel >= 1 && panel <= 3 ? status_[panel - 1]->text() : QString();
}

void MainForm::setStartNote(const QString& text) {
    note_->setText(text);
    note_->setToolTip(text);
    note_->setVisible(!text.isEmpty());
}

QString MainForm::startNote() const {
    return note_->text();
}

void MainForm::clearStatusTexts() {
    for (QLabel* l : status_)
        l->clear();
}

QzPanel* MainForm::activePanel() const {
    QMdiSubWindow* w = mdi_->currentSubWindow();
    return w ? qobject_cast<QzPanel*>(w->widget()) : nullptr;
}

void MainForm::reportError(const std::exception& e) {
    const auto* numbered = dynamic_cast<const CommandError*>(&e);
    int outCode = 0;
    QZ_LOCFU_MOD::HandleError(outCode, numbered ? numbered->number : 5, QString::fromUtf8(e.what()));
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
    // A menu is polished before it first shows: from then on its closing is watched.
    if (watched == menuBar() && event->type() == QEvent::ChildPolished) {
        if (auto* menu = qobject_cast<QMenu*>(static_cast<QChildEvent*>(event)->child()))
            connect(menu, &QMenu::aboutToHide, this, &MainForm::returnFocusLater, Qt::UniqueConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::returnFocusLater() {
    QTimer::singleShot(0, this, &MainForm::returnFocus);
}

void MainForm::returnFocus() {
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus->isVisible() && !qobject_cast<const QMenu*>(focus)) return; // it is where it went
    QzPanel* panel = activePanel();
    if (!panel || !panel->isVisible() || !panel->isEnabled() || QApplication::activeModalWidget()) return;
    QWidget* target = panel->focusWidget();
    const auto takes = [panel](const QWidget* w) {
        return w && w != panel && panel->isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(panel) &&
               (w->focusPolicy() & Qt::TabFocus);
    };
    if (!takes(target)) {
        target = nullptr;
        for (QWidget* w = panel->nextInFocusChain(); w && w != panel; w = w->nextInFocusChain()) {
            if (takes(w)) {
                target = w;
                break;
            }
        }
    }
    activateWindow();
    if (target) {
        target->setFocus(Qt::OtherFocusReason);
    } else {
        panel->setFocus(Qt::OtherFocusReason);
    }
}

void MainForm::routeCommand(const QString& id) {
    try {
        CommandResult result = CommandResult::Done;
        if (Commands::isStandardId(id)) {
            result = QzPanel::runStandardCommand(id);
        } else if (QzPanel* panel = activePanel()) {
            result = panel->QZDspMnu(QZMenuBar::shared(), id);
        }
        if (result == CommandResult::NotAvailable) Msg::box(QStringLiteral("Opcion no disponible"));
    } catch (const std::exception& e) {
        reportError(e);
    } catch (...) {
        reportError(std::runtime_error("Error inesperado"));
    }
    returnFocusLater(); // a command that did nothing, or told something, leaves none behind
}

void MainForm::closeEvent(QCloseEvent* event) {
    if (QZ_DISP_MOD::ended()) {
        event->accept();
        return;
    }
    closing_ = true;
    // Every panel is asked first, the newest first; one refusal keeps everything open.
    QList<QzPanel*> panels = QzPanel::loadedPanels();
    std::reverse(panels.begin(), panels.end());
    for (int i = 0; i < panels.size(); ++i) {
        if (!panels[i]->Form_QueryUnload(CloseReason::MainWindow)) {
            // The panels that had agreed stay open as they were.
            for (int j = 0; j < i; ++j)
                panels[j]->cancelClose();
            closing_ = false;
            event->ignore();
            return;
        }
    }
    // The unload that brings the count to 0 ends the program.
    for (QzPanel* p : panels) {
        if (p->isLoaded()) p->Form_Unload();
    }
    closing_ = false;
    // The main window unloads with panels still counted (the start-up's own count).
    if (!QZ_DISP_MOD::ended()) QZ_DISP_MOD::endNow();
    event->accept();
}

namespace QZ_DISP_MOD {

void ExitOrHelp(int code) {
    if (code == 0) {
        if (MainForm* main = MainForm::instance()) main->close();
    } else if (code >= 50) {
        if (QWidget* w = QApplication::focusWidget()) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
        }
    }
}

} // namespace QZ_DISP_MOD
