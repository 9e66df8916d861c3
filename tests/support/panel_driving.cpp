/*
 * Drives panels from tests as a user would: clicks, typing, choosing combo entries, tabbing and
 * closing, each followed by settle(), which turns the event loop until queued calls stop coming.
 * The grid helpers read the first WorkGrid found under a panel. whenOpen() polls every 5 ms until
 * a named panel is loaded and open, then runs a test body on it. leftOpen() and through() build on
 * it: they arm the poll before calling the opening function, so when that call runs a modal loop
 * the body runs inside it.
 */
#include "support/panel_driving.h"

#include "ui/lists/work_grid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <memory>

namespace support::drive {

// isVisibleTo the panel, so a control counts as shown even while the panel itself is hidden.
bool shown(QzPanel* p, const char* name) {
    QWidget* w = widget<QWidget>(p, name);
    return w && w->isVisibleTo(p);
}

namespace {
// Counts the queued calls the event loop delivers, the marker of settle() left out.
class QueuedCalls : public QObject {
public:
    // Queued calls to the marker are not counted, so a round whose only call is the marker counts
    // zero.
    QObject marker;
    int seen = 0;
    QueuedCalls() { QCoreApplication::instance()->installEventFilter(this); }
    // Never filters anything: every event still reaches its object.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MetaCall && watched != &marker) ++seen;
        return false;
    }
};
} // namespace

void settle() {
    // Rounds of the loop, each ended by a marker queued behind everything queued before it,
    // until a round runs no other call. A call queuing itself for ever is not waited for.
    QueuedCalls calls;
    // At most 100 rounds, and each waits up to 10 seconds for its marker.
    for (int round = 0; round < 100; ++round) {
        calls.seen = 0;
        bool reached = false;
        QMetaObject::invokeMethod(
            &calls.marker, [&reached] { reached = true; }, Qt::QueuedConnection);
        const QDeadlineTimer bound(10000);
        while (!reached && !bound.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        // Deferred deletes are flushed every round, so objects closed in it are gone before the
        // next round looks again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Not reached: the marker goes with `calls`, unrun.
        if (!reached || calls.seen == 0) return;
    }
}

// Matches exact texts, shortcut ampersands included, among the items of the menu bar's top-level
// menus; items of submenus are not searched.
QAction* menuItem(QMainWindow* main, const QString& title, const QString& caption) {
    for (QAction* t : main->menuBar()->actions()) {
        if (!t->menu() || t->text() != title) continue;
        for (QAction* a : t->menu()->actions())
            if (a->text() == caption) return a;
    }
    return nullptr;
}

void chooseAction(QAction* action) {
    QVERIFY(action);
    action->trigger();
    // Calls queued to the action itself are delivered at once, before settle() waits for the rest.
    QCoreApplication::sendPostedEvents(action, QEvent::MetaCall);
    settle();
}

void click(QWidget* parent, const char* name) {
    QVERIFY2(parent, name);
    // findChild searches all descendants, so the first one with that object name is clicked; a
    // disabled one fails the test.
    auto* w = parent->findChild<QWidget*>(QString::fromLatin1(name));
    QVERIFY2(w, name);
    QVERIFY2(w->isEnabled(), name);
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
    settle();
}

void keys(QWidget* w, const QString& typed) {
    for (const QChar c : typed) {
        // ASCII goes through QTest::keyClicks; any other character is sent as a press and a
        // release that carry the character, with its upper-case code as the key.
        if (c.unicode() < 128) {
            QTest::keyClicks(w, QString(c));
            continue;
        }
        const int key = c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

void typeAndLeave(QzPanel* p, const char* name, const QString& typed, Qt::Key leaveKey) {
    auto* e = widget(p, name);
    QVERIFY2(e, name);
    QVERIFY2(e->isVisibleTo(p), name);
    // The field gets the focus first, with its handlers run, and its old text is selected and
    // deleted so the typed text replaces it; the leave key then runs whatever the field does when
    // left.
    e->setFocus(Qt::TabFocusReason);
    settle();
    e->selectAll();
    e->del();
    keys(e, typed);
    QTest::keyClick(e, leaveKey);
    settle();
}

// True when the combo can be neither moved by keys nor opened by a click: the index stays as it
// was and the list stays closed. A missing or disabled combo gives false.
bool lockedList(QzPanel* p, const char* name) {
    auto* c = widget<QComboBox>(p, name);
    if (!c || !c->isEnabled()) return false;
    const int before = c->currentIndex();
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_End, Qt::Key_F4})
        QTest::keyClick(c, key);
    // The click goes to whatever widget lies at the combo's centre in the panel, so a control
    // covering the combo takes it instead.
    QTest::mouseClick(p->childAt(c->mapTo(p, c->rect().center())), Qt::LeftButton);
    settle();
    const bool open = c->view()->isVisible();
    // A list that did open is closed again, so it is not left open after the check.
    if (open) c->hidePopup();
    return !open && c->currentIndex() == before;
}

void choose(QzPanel* p, const char* name, const QString& entry) {
    auto* c = widget<QComboBox>(p, name);
    QVERIFY2(c, name);
    QVERIFY2(c->isVisibleTo(p) && c->isEnabled(), name);
    c->setFocus(Qt::TabFocusReason);
    settle();
    // Takes the first entry that starts with `entry`, so a prefix is enough; when none does, the
    // failure lists every entry.
    const int i = c->findText(entry, Qt::MatchStartsWith);
    if (i < 0) {
        QStringList all;
        for (int k = 0; k < c->count(); ++k)
            all << c->itemText(k);
        QFAIL(qPrintable(QStringLiteral("%1: no entry \"%2\" in %3")
                             .arg(QLatin1String(name), entry, all.join(QLatin1String(", ")))));
    }
    c->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, so it is emitted here to run the handlers that a
    // user's choice would run.
    emit c->activated(i);
    settle();
}

void tab() {
    QWidget* w = QApplication::focusWidget();
    QVERIFY(w);
    QTest::keyClick(w, Qt::Key_Tab);
    settle();
}

void closeBy(QzPanel* p, const QString& how) {
    QVERIFY(p);
    if (how == QLatin1String("cancel button")) return click(p, "Btn_cancel");
    if (how == QLatin1String("close box")) {
        QVERIFY(p->subWindow());
        p->subWindow()->close();
    } else {
        QVERIFY2(how == QLatin1String("Esc"), qPrintable(how));
        QWidget* focus = QApplication::focusWidget();
        // Escape goes to the focused widget when it lies inside the panel, else to the panel
        // itself.
        QTest::keyClick(focus && p->isAncestorOf(focus) ? focus : p, Qt::Key_Escape);
    }
    settle();
}

// Gives a data-driven test one row for each closing way, named after it.
void closingWays() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"cancel button", "Esc", "close box"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

// The message script is cleared before closing, so any message the close shows fails the
// comparison; afterwards the panel must be unloaded.
void closesWithoutAWord(QzPanel* p, const QString& how, Msg::Scripted& messages) {
    QVERIFY(p);
    const QString name = p->panelName();
    messages.clear();
    closeBy(p, how);
    QCOMPARE(messages.texts(), QStringList());
    QVERIFY(!QzPanel::loadedPanel(name));
}

namespace {
WorkGrid* gridOf(QzPanel* p) {
    return p ? p->findChild<WorkGrid*>() : nullptr;
}
} // namespace

int rows(QzPanel* p) {
    WorkGrid* g = gridOf(p);
    // -1 when the panel has no grid, which tells it apart from an empty grid.
    return g ? g->model()->rowCount() : -1;
}

QString cell(QzPanel* p, int row, int column) {
    WorkGrid* g = gridOf(p);
    const QModelIndex index = g ? g->model()->index(row, column) : QModelIndex();
    return index.isValid() ? index.data().toString() : QStringLiteral("<none>");
}

int rowWith(QzPanel* p, const QString& wanted) {
    WorkGrid* g = gridOf(p);
    if (!g) return -1;
    const auto* m = g->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->data(m->index(r, c)).toString().trimmed() == wanted) return r;
    return -1;
}

void selectRowWith(QzPanel* p, const QString& wanted) {
    const int row = rowWith(p, wanted);
    QVERIFY2(row >= 0, qPrintable(wanted));
    WorkGrid* g = gridOf(p);
    // Clicks the centre of that row's cell in column 1 as the grid places it; the grid's current
    // row must then be that row.
    const QRect r = g->visualRect(g->model()->index(row, 1));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    settle();
    QCOMPARE(g->currentRowIndex(), row);
}

namespace {

// A caption as shown: "&" marks a shortcut letter, "&&" is one "&".
QString shownCaption(QString caption) {
    // Char 1 holds each doubled ampersand while the single ones are removed: "Save && &Close"
    // becomes "Save & Close".
    caption.replace(QLatin1String("&&"), QString(QChar(1)));
    caption.remove(QLatin1Char('&'));
    caption.replace(QChar(1), QLatin1Char('&'));
    return caption;
}

// Whether a label shows its whole text: every word within its width, and no more lines
// than its height holds, as the label lays the text out.
bool labelShowsAll(const QLabel* label) {
    const QString text = shownCaption(label->text());
    // Empty and rich texts count as shown, since their layout is not measured here.
    if (text.trimmed().isEmpty() || label->textFormat() == Qt::RichText) return true;
    const QFontMetricsF metrics(label->font());
    const double width = label->contentsRect().width();
    // Half a pixel is allowed for rounding.
    if (!label->wordWrap()) return metrics.horizontalAdvance(text) <= width + 0.5;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (metrics.horizontalAdvance(word) > width + 0.5) return false;
    // Lines held is the height over the line spacing, rounded and at least 1; a 40 px label with
    // 15 px spacing holds 3, and a wrapped height of 45 px needs 3 too.
    const int linesHeld = qMax(1, qRound(label->height() / metrics.lineSpacing()));
    const int linesNeeded = qRound(label->heightForWidth(label->width()) / metrics.lineSpacing());
    return linesNeeded <= linesHeld;
}

} // namespace

QStringList tabOrder(QzPanel* p, const QStringList& names) {
    QWidget* first = p && !names.isEmpty() ? p->findChild<QWidget*>(names.first()) : nullptr;
    if (!first) return {};
    // Follows the focus chain from the first name until it comes round again, listing each named
    // widget inside the panel as it is reached; names never reached are left out.
    QStringList order{names.first()};
    for (QWidget* w = first->nextInFocusChain(); w && w != first; w = w->nextInFocusChain())
        if (names.contains(w->objectName()) && p->isAncestorOf(w)) order << w->objectName();
    return order;
}

QStringList cutTexts(QWidget* root) {
    QStringList cut;
    // Only labels, buttons without an icon and group boxes are measured; any other widget counts
    // as whole.
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(root)) continue;
        bool whole = true;
        QString text;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            whole = labelShowsAll(label);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w); button && button->icon().isNull()) {
            text = shownCaption(button->text());
            const double advance = QFontMetricsF(button->font()).horizontalAdvance(text);
            // A push button needs its text plus 4 pixels; check boxes and option buttons need
            // their whole size hint, indicator included.
            whole = qobject_cast<QPushButton*>(w) ? advance + 4 <= button->width()
                                                  : button->sizeHint().width() <= button->width();
        } else if (auto* frame = qobject_cast<QGroupBox*>(w)) {
            text = shownCaption(frame->title());
            // 12 pixels are allowed beside the frame's title.
            whole = QFontMetricsF(frame->font()).horizontalAdvance(text) + 12 <= frame->width();
        }
        if (!whole) cut << w->objectName() + QStringLiteral(": ") + text;
    }
    return cut;
}

std::shared_ptr<bool> whenOpen(const char* name, std::function<void(QzPanel&)> body) {
    const QString panel = QString::fromLatin1(name);
    // Tells the caller that the body ran; the caller's copy also keeps the poll alive.
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, panel, body, ticks, ran] {
        // Nobody waits for it any more, or it never opened: give up.
        if (ran.use_count() == 1 || ++*ticks > 2000) {
            timer->stop();
            timer->deleteLater();
            return;
        }
        QzPanel* p = QzPanel::loadedPanel(panel);
        if (!p || !p->isOpen()) return;
        // The timer stops before the body, so it cannot fire again while the body runs, even
        // inside a loop that the body opens.
        timer->stop();
        timer->deleteLater();
        settle();
        *ran = true;
        body(*p);
        // After a failed check in the body the panel is unloaded, so it is not left open behind
        // the failure.
        if (QTest::currentTestFailed())
            if (QzPanel* still = QzPanel::loadedPanel(panel)) still->unloadWithoutQuestion(CloseReason::User);
    });
    timer->start();
    return ran;
}

bool leftOpen(const char* name, const std::function<void()>& open) {
    // Becomes true when the panel is seen open, either by the poll during the open call or loaded
    // once the call has returned; either way it is then unloaded.
    auto stayed = std::make_shared<bool>(false);
    const std::shared_ptr<bool> watch = whenOpen(name, [stayed](QzPanel& p) {
        *stayed = true;
        p.unloadWithoutQuestion(CloseReason::User);
    });
    open();
    // A panel whose call returns at once (not modal) is looked at as it stands.
    if (QzPanel* still = QzPanel::loadedPanel(QString::fromLatin1(name))) {
        *stayed = true;
        still->unloadWithoutQuestion(CloseReason::User);
    }
    return *stayed;
}

void through(const char* name, const std::function<void()>& open, std::function<void(QzPanel&)> body,
             After after) {
    // With After::Close the body is wrapped, so the panel is unloaded after it if it is still
    // loaded.
    if (after == After::Close)
        body = [body = std::move(body), panel = QString::fromLatin1(name)](QzPanel& p) {
            body(p);
            if (QzPanel* still = QzPanel::loadedPanel(panel)) still->unloadWithoutQuestion(CloseReason::User);
        };
    const std::shared_ptr<bool> ran = whenOpen(name, std::move(body));
    open();
    // Waits up to 10 seconds for the body to have run; once this returns, the caller's copy of
    // `ran` goes and the poll stops at its next tick.
    QTRY_VERIFY2_WITH_TIMEOUT(*ran, qPrintable(QStringLiteral("%1 did not open").arg(QLatin1String(name))),
                              10000);
}

} // namespace support::drive
