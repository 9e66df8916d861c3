#include "agents/cuit.h"

#include "core/messages.h"

#include <array>

namespace agents {

namespace {

constexpr qint64 kLowestCuit = 20000000000LL;  // 11 digits, not beginning with 1
constexpr qint64 kBeyondCuit = 100000000000LL; // 12 digits

// The check digit of the first ten digits: 11 less the remainder of their weighted
// sum, 0 for a remainder of 0 (10 stays 10 here).
int checkDigitOf(int weightedSum) {
    const int r = weightedSum % 11;
    return r == 0 ? 0 : 11 - r;
}

} // namespace

CuitCheck checkCuit(Cuit cuit) {
    const qint64 whole = cuit.number();
    if (!cuit.isWhole() || whole < kLowestCuit || whole >= kBeyondCuit)
        return {false, kCuitDigitCountMessage};

    std::array<int, Cuit::kDigits> d{};
    for (int i = 0; i < Cuit::kDigits; ++i)
        d[size_t(i)] = cuit.digit(i);

    static constexpr std::array<int, 10> kWeights{5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += kWeights[i] * d[i];

    int second = d[1];
    if (checkDigitOf(sum) == 10) {
        // The sum with the second digit taken as 3.
        sum += 12 - 4 * d[1];
        second = 3;
    }
    // A check digit of 10 again (second digit 3 already) is written as its first
    // character, "1".
    const int digit = checkDigitOf(sum);
    const int check = digit == 10 ? 1 : digit;

    qint64 expected = 0;
    for (int i = 0; i < 10; ++i)
        expected = expected * 10 + (i == 1 ? second : d[i]);
    expected = expected * 10 + check;

    if (expected == whole) return {true, QString()};
    return {false, second != d[1] ? kCuitWrongMessage : kCheckDigitWrongMessage};
}

qint16 dueDay(Cuit cuit) {
    const int last = cuit.lastDigit();
    if (last <= 3) return 8;
    if (last <= 6) return 9;
    return 10;
}

} // namespace agents

namespace PCUIT_MOD {

void Execute(const Cuit& cuit, qint16& valid) {
    valid = 0;
    const agents::CuitCheck check = agents::checkCuit(cuit);
    if (!check.valid) {
        Msg::box(check.message, Msg::OkOnly | Msg::Information);
        return;
    }
    valid = 1;
}

} // namespace PCUIT_MOD
