#pragma once
// A multi-line entry field: a line edit, read and written as every entry field is, that
// shows its whole text wrapped over its height, as a text box of several lines does: the
// lines break between words, a word longer than the field where it runs out. While the user
// types in it, it shows the line being edited with the caret, as any entry field does.

#include <QLineEdit>

class MultiLineField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
