/*
 * Turns a message style word into a modal QMessageBox and maps the clicked button back to an
 * answer code. It also sizes windows to their title and provides the fixed two-button form
 * QZ_MsgBox. installWindowServices registers WindowMessages as the Msg service, so every Msg box
 * passes through show. QZ_MsgBox refits and repositions itself whenever its title changes, and it
 * is hidden rather than closed, so its tag can still be read.
 */
#include "ui/runtime/message_window.h"

#include "ui/runtime/controls.h"

#include "core/beep.h"
#include "data/error_mapper.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <algorithm>

namespace {

// The order of a list of these is the order of the box's buttons, and the default-button flags
// index into that order.
struct ButtonOf {
    int answer;
    QMessageBox::StandardButton button;
};

QList<ButtonOf> buttonsOf(int style) {
    using B = QMessageBox;
    // Any other value of the low three bits gets the single Ok button.
    switch (style & 7) {
    case Msg::OkCancel:
        return {{Msg::Ok, B::Ok}, {Msg::Cancel, B::Cancel}};
    case Msg::AbortRetryIgnore:
        return {{Msg::Abort, B::Abort}, {Msg::Retry, B::Retry}, {Msg::Ignore, B::Ignore}};
    case Msg::YesNoCancel:
        return {{Msg::Yes, B::Yes}, {Msg::No, B::No}, {Msg::Cancel, B::Cancel}};
    case Msg::YesNo:
        return {{Msg::Yes, B::Yes}, {Msg::No, B::No}};
    case Msg::RetryCancel:
        return {{Msg::Retry, B::Retry}, {Msg::Cancel, B::Cancel}};
    default:
        return {{Msg::Ok, B::Ok}};
    }
}

QMessageBox::Icon iconOf(int style) {
    // A style without one of these four bits gets no icon.
    switch (style & 0x70) {
    case Msg::Critical:
        return QMessageBox::Critical;
    case Msg::Question:
        return QMessageBox::Question;
    case Msg::Exclamation:
        return QMessageBox::Warning;
    case Msg::Information:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// The form's designed size.
const QSize kMsgBoxSize(QZ_AXFUN::toPixels(3510), QZ_AXFUN::toPixels(960));

} // namespace

int titleBarWidth(const QString& title, const QWidget* window) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QStyle* style = window ? window->style() : QApplication::style();
    // The icon and each of the buttons take about a square of the bar's height.
    const int square = std::max(24, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    constexpr int kSquares = 4, kMargins = 2 * 8;
    return QFontMetrics(font).horizontalAdvance(title) + kSquares * square + kMargins;
}

int WindowMessages::show(const QString& text, int style, const QString& title) {
    QMessageBox box(iconOf(style), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    const QList<ButtonOf> buttons = buttonsOf(style);
    for (const ButtonOf& b : buttons)
        box.addButton(b.button);
    // DefaultButton3 is tested first, so it wins when both flags are set. An index past the list
    // falls back to the first button, so YesNo with DefaultButton3 defaults to Yes.
    const int which = (style & Msg::DefaultButton3) ? 2 : (style & Msg::DefaultButton2) ? 1 : 0;
    box.setDefaultButton(buttons.value(which, buttons.first()).button);
    // Esc: Cancel where there is one, else the box's single or No button.
    QMessageBox::StandardButton escape = buttons.size() == 1 ? buttons.first().button : QMessageBox::NoButton;
    for (const ButtonOf& b : buttons) {
        if (b.answer == Msg::Cancel) escape = b.button;
    }
    if (escape != QMessageBox::NoButton) box.setEscapeButton(escape);
    // At least as wide as its title, whatever the length of its text: the box sizes itself
    // to its layout, so the layout gets a strut across.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        // The margins are taken off so that the whole box, margins included, comes to the title
        // bar's width.
        const int strut = titleBarWidth(title, &box) - margins.left() - margins.right();
        // The spacer goes in a new row below the others and spans every column, so it affects only
        // the width.
        grid->addItem(new QSpacerItem(strut, 0, QSizePolicy::Fixed, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    }
    // The arrow shows over the box even while a busy cursor is set; it is restored once the box
    // closes.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    QGuiApplication::restoreOverrideCursor();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const ButtonOf& b : buttons) {
        if (b.button == clicked) return b.answer;
    }
    // A box closed without one of the listed buttons (nothing clicked) answers Cancel.
    return Msg::Cancel;
}

void installWindowServices() {
    static WindowMessages service;
    Msg::setService(&service);
    Beep::setSound([] { QApplication::beep(); });
    // While another user holds the data a write waits for it, the windows alive meanwhile.
    qz_stdfu_mod::setLockWaitPause(
        [](int ms) { QCoreApplication::processEvents(QEventLoop::AllEvents, ms); });
}

QZ_MsgBox::QZ_MsgBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("QZ_MsgBox"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(Msg::appTitle());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    setFont(makeFont({QStringLiteral("MS Sans Serif"), 8.25, true, false}, font()));
    // Called here directly because setWindowTitle above runs changeEvent before label_ exists, and
    // the label_ check there skips the refit.
    fitTitle();

    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("M"));
    label_->setAlignment(Qt::AlignCenter);
    label_->move(QZ_AXFUN::toPixels(1560), QZ_AXFUN::toPixels(120));
    label_->resize(QZ_AXFUN::toPixels(135), QZ_AXFUN::toPixels(195));
    // Positions in twips: index 1, the default button, sits on the left and index 0 on the right.
    const int left[2] = {1920, 240};
    for (int i = 0; i < 2; ++i) {
        buttons_[i] = new QPushButton(this);
        buttons_[i]->setObjectName(QStringLiteral("CM1_%1").arg(i));
        buttons_[i]->setGeometry(QZ_AXFUN::toPixels(left[i]), QZ_AXFUN::toPixels(480),
                                 QZ_AXFUN::toPixels(1215), QZ_AXFUN::toPixels(375));
        connect(buttons_[i], &QPushButton::clicked, this, [this, i] { CM1_Click(i); });
    }
    buttons_[1]->setDefault(true);
    Form_Load();
}

void QZ_MsgBox::Form_Load() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect s = screen->geometry();
    // Centres the form across the primary screen and places its bottom edge 500 twips, in pixels,
    // above the screen's bottom. Without a primary screen the form stays where it is.
    move(s.left() + (s.width() - width()) / 2, s.top() + s.height() - height() - QZ_AXFUN::toPixels(500));
}

void QZ_MsgBox::fitTitle() {
    setFixedSize(std::max(kMsgBoxSize.width(), titleBarWidth(windowTitle(), this)), kMsgBoxSize.height());
}

void QZ_MsgBox::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // A new title can change the width, so the form is refitted and then re-centred.
    if (event->type() == QEvent::WindowTitleChange && label_) {
        fitTitle();
        Form_Load();
    }
}

void QZ_MsgBox::CM1_Click(int index) {
    // Any index other than 0 stores "1", matching CM1's mapping of indexes.
    tag_ = index == 0 ? QStringLiteral("0") : QStringLiteral("1");
    hide();
}

void QZ_MsgBox::showEvent(QShowEvent* event) {
    // The label keeps its top-left corner from the constructor and grows from its designed size to
    // fit the text.
    label_->adjustSize(); // the label sizes itself to its text
    QDialog::showEvent(event);
}
