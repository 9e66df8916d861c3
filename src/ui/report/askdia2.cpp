#include "ui/report/askdia2.h"

#include "drawing/report_fonts.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

using qz_askm_mod::AskRow;

namespace qz_askm_mod {

namespace {
class DialogRunner : public Runner {
public:
    bool run(const QString& caption, const QList<AskRow>& rows, QStringList& answers) override {
        AskDia2 dialog;
        dialog.build(caption, rows);
        if (dialog.exec() != QDialog::Accepted) return false;
        answers = dialog.answers();
        return true;
    }
};
} // namespace

void installDialog() {
    static DialogRunner dialog;
    setRunner(&dialog);
}

} // namespace qz_askm_mod

namespace {
// Design sizes in twips.
constexpr int kWidth = 7365;
constexpr int kBoxHeight = 285;
constexpr int kLabelLeft = 800;
constexpr int kInputLeft = 4000;
constexpr int kComboWidth = 1455;
constexpr int kButtonWidth = 1335;
constexpr int kButtonHeight = 375;
constexpr int kOkLeft = 1680;
constexpr int kCancelLeft = 3960;
// Where the dialog stands on the screen.
constexpr int kLeft = 1065;
constexpr int kTop = 2145;

int px(double twips) {
    return qRound(twips / AskDia2::kTwipsPerPixel);
}

// Only "0" to "9": other scripts' digits are no number the entry can read.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Numeric and date rows take nothing but their characters and Backspace.
bool takesOnlyItsCharacters(int type) {
    return type == qz_askm_mod::Numeric || type == qz_askm_mod::Date;
}

// A key that types a control character (Ctrl+V, Ctrl+X, Ctrl+C...) or pastes (Shift+Insert),
// rather than a character of its own. Backspace, and the dialog's own Tab, Enter and Esc,
// are none; keys that edit or move (Delete, which some keyboards send with the DEL character,
// arrows, Home) are none either.
bool isControlCharacter(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return false;
    default:
        break;
    }
    if (key.matches(QKeySequence::Paste)) return true;
    const QString text = key.text();
    if (text.isEmpty()) return false;
    return (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) ||
           text[0].category() == QChar::Other_Control;
}

bool upperCasePicture(const QString& picture, int maxLength) {
    return picture == QLatin1String("@!") ||
           (maxLength > 0 && picture == QString(maxLength, QLatin1Char('!')));
}

// The window the user works in: the given parent, else the active window, else the main
// window shown.
QWidget* mainWindowFor(QWidget* parent) {
    if (parent) return parent->window();
    if (QWidget* active = QApplication::activeWindow()) return active->window();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible()) return w;
    return nullptr;
}
} // namespace

AskDia2::AskDia2(QWidget* parent) : QDialog(mainWindowFor(parent)) {
    setFont(Report::makeFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    setModal(true);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    // Enter presses OK, or the button that has the focus (Cancel when the user moved to it).
    ok_->setDefault(true);
    ok_->setAutoDefault(true);
    cancel_->setAutoDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void AskDia2::build(const QString& caption, const QList<AskRow>& rows) {
    rows_ = rows;
    const int n = int(rows.size());
    const QFontMetricsF metrics(font());
    double top = 0;
    QWidget* previous = nullptr;
    for (int i = 0; i < n; ++i) {
        const AskRow& row = rows[i];
        auto* label = new QLabel(this);
        auto* box = new QLineEdit(this);
        auto* combo = new QComboBox(this);
        labels_ << label;
        boxes_ << box;
        combos_ << combo;
        top = (1 + 1.5 * i) * kBoxHeight;
        if (row.isChoice()) {
            QString list = row.prompt;
            label->setText(qz_askm_mod::NextChoice(list));
            for (int item = 0; item < 3; ++item)
                combo->addItem(qz_askm_mod::NextChoice(list));
            combo->setCurrentIndex(0);
        } else {
            label->setText(row.prompt);
        }
        box->setVisible(!row.isChoice());
        combo->setVisible(row.isChoice());
        box->setText(row.value);
        box->setMaxLength(row.length > 0 ? row.length : 32767); // 0: no limit
        const double fit =
            metrics.horizontalAdvance(QString(row.length + 1, QLatin1Char('N'))) * kTwipsPerPixel;
        const int boxWidth = qMin(kWidth - kInputLeft - 50, qRound(fit));
        box->setGeometry(px(kInputLeft), px(top), px(boxWidth), px(kBoxHeight));
        combo->setGeometry(px(kInputLeft), px(top), px(kComboWidth), combo->sizeHint().height());
        label->move(px(kLabelLeft), px(top));
        label->adjustSize();
        box->installEventFilter(this);
        if (takesOnlyItsCharacters(row.type)) {
            // Nothing reaches a numeric or date row but what its keys let through.
            box->setContextMenuPolicy(Qt::NoContextMenu);
            box->setAcceptDrops(false);
        }
        QWidget* input = row.isChoice() ? static_cast<QWidget*>(combo) : box;
        if (previous) setTabOrder(previous, input);
        previous = input;
    }
    if (previous) {
        setTabOrder(previous, ok_);
        setTabOrder(ok_, cancel_);
    }
    setWindowTitle(caption);
    setObjectName(QStringLiteral("QZ_ASK") + caption.trimmed().left(8) + QString::number(n));
    // The last row's box gives the place of the buttons and the dialog's height.
    const double buttonsTop = top + 2 * kBoxHeight + 0.5 * kButtonHeight;
    ok_->setGeometry(px(kOkLeft), px(buttonsTop), px(kButtonWidth), px(kButtonHeight));
    cancel_->setGeometry(px(kCancelLeft), px(buttonsTop), px(kButtonWidth), px(kButtonHeight));
    setFixedSize(px(kWidth), px(top + 2 * kBoxHeight + 400 + 2 * kButtonHeight));
    // At its own place on the screen the user works on, wherever the main window lies.
    const QScreen* on = parentWidget() ? parentWidget()->screen() : screen();
    move((on ? on->geometry().topLeft() : QPoint()) + QPoint(px(kLeft), px(kTop)));
    if (n > 0) (rows_[0].isChoice() ? static_cast<QWidget*>(combos_[0]) : boxes_[0])->setFocus();
}

QStringList AskDia2::answers() const {
    QStringList out;
    for (int i = 0; i < rows_.size(); ++i)
        out << (rows_[i].isChoice() ? QString::number(combos_[i]->currentIndex()) : boxes_[i]->text());
    return out;
}

QChar AskDia2::filterKey(int type, const QString& picture, int maxLength, QChar key) {
    switch (type) {
    case qz_askm_mod::Numeric:
        return isDigit(key) || key == QLatin1Char('.') || key == QLatin1Char('-') ? key : QChar();
    case qz_askm_mod::Date:
        return isDigit(key) || key == QLatin1Char('.') || key == QLatin1Char('/') || key == QLatin1Char('-')
                   ? key
                   : QChar();
    case qz_askm_mod::Character:
        return upperCasePicture(picture, maxLength) ? key.toUpper() : key;
    default:
        return key;
    }
}

bool AskDia2::eventFilter(QObject* watched, QEvent* event) {
    const int i = boxes_.indexOf(static_cast<QLineEdit*>(watched));
    if (i < 0) return QDialog::eventFilter(watched, event);
    QLineEdit* box = boxes_[i];
    if (event->type() == QEvent::FocusIn) {
        QTimer::singleShot(0, box, &QLineEdit::selectAll);
    } else if (event->type() == QEvent::MouseButtonRelease && takesOnlyItsCharacters(rows_[i].type) &&
               static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
        return true; // no pasting of the selection either
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (takesOnlyItsCharacters(rows_[i].type) && isControlCharacter(*key)) return true;
        const QString text = key->text();
        if (text.isEmpty() || !text[0].isPrint()) return false; // control keys pass as they are
        QString kept;
        for (QChar c : text) {
            const QChar f = filterKey(rows_[i].type, rows_[i].picture, rows_[i].length, c);
            if (!f.isNull()) kept += f;
        }
        if (kept != text) {
            if (!kept.isEmpty()) box->insert(kept);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
