#pragma once
// What the entry fields of the reference panels share: whole-number filters read back
// when they are left and shown with their picture, and the month and year filter above a
// list.

#include "ui/runtime/controls.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class QLineEdit;
class QObject;
class QzPanel;

namespace reference {

// Shows `value` in `field` with `picture`.
void showNumber(QLineEdit* field, qint16 value, const QString& picture);
// Reads `field` as a whole number of at most `length` digits into `value` and shows it
// again with `picture`; true when the value changed. A missing field changes nothing.
bool readNumber(QLineEdit* field, int length, const QString& picture, qint16& value);

// The month and year filter above a list (0: all): "Filtrar por", "Mes" and "Año" with
// their fields "edtQZVXmes" and "edtQZVXano". A changed filter reloads the list at the
// next refresh routine, not when its field is left.
class MonthYearFilter {
public:
    // Its controls, the fields' tops at `top`, from `left`: the labels named "lbl<n>" from
    // `firstLabel` on, the month field with tab `firstTab` and the year field the next.
    static ControlTable controls(int left, int top, int firstLabel, int firstTab);

    // Finds the fields of `panel` (its load); leaving one runs `left` (the panel reads its
    // changed controls and shows its variables).
    void find(QzPanel& panel, const std::function<void()>& left);
    // Reads both fields; true when either value changed.
    bool read();
    // Shows both values with their pictures.
    void show() const;

    qint16 month() const { return month_; }
    qint16 year() const { return year_; }

private:
    QLineEdit* monthField_ = nullptr;
    QLineEdit* yearField_ = nullptr;
    qint16 month_ = 0;
    qint16 year_ = 0;
};

// Makes `panel` the active window again when another window became active meanwhile (a
// dialog of an import).
void takeFocusBack(QzPanel& panel);
} // namespace reference
