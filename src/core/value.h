#pragma once
// The dynamically typed value of the runtime's standard functions: empty, null,
// a binary number, a fixed-point amount, a text, a date or a truth value.

#include "core/money.h"
#include "core/qzdate.h"

#include <QString>
#include <variant>

class QzValue {
public:
    struct Empty {
        bool operator==(const Empty&) const = default;
    };
    struct Null {
        bool operator==(const Null&) const = default;
    };

    QzValue() = default; // empty
    QzValue(double v) : v_(v) {}
    QzValue(int v) : v_(double(v)) {}
    QzValue(qint64 v) : v_(double(v)) {}
    QzValue(Money v) : v_(v) {}
    QzValue(const QString& v) : v_(v) {}
    QzValue(const char* v) : v_(QString::fromUtf8(v)) {}
    QzValue(QzDate v) : v_(v) {}
    QzValue(bool v) : v_(v) {}
    static QzValue null() {
        QzValue v;
        v.v_ = Null{};
        return v;
    }

    bool isEmpty() const { return std::holds_alternative<Empty>(v_); }
    bool isNull() const { return std::holds_alternative<Null>(v_); }
    bool isNumber() const { return std::holds_alternative<double>(v_); }
    bool isMoney() const { return std::holds_alternative<Money>(v_); }
    bool isText() const { return std::holds_alternative<QString>(v_); }
    bool isDate() const { return std::holds_alternative<QzDate>(v_); }
    bool isBool() const { return std::holds_alternative<bool>(v_); }

    double number() const { return std::get<double>(v_); }
    Money money() const { return std::get<Money>(v_); }
    const QString& text() const { return std::get<QString>(v_); }
    QzDate date() const { return std::get<QzDate>(v_); }
    bool boolean() const { return std::get<bool>(v_); }

    // The value's general text: numbers in point notation without trailing
    // zeros, dates as storage text, truth values as "True"/"False", empty and
    // null as an empty text.
    QString toText() const;

    bool operator==(const QzValue&) const = default;

private:
    std::variant<Empty, Null, double, Money, QString, QzDate, bool> v_;
};
