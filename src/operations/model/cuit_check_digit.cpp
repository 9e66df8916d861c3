#include "operations/model/cuit_check_digit.h"

#include <array>

namespace operation_model {

namespace {

int checkDigitOf(int sum) {
    const int r = sum % 11;
    return r == 0 ? 0 : 11 - r;
}

} // namespace

QString cuitRefusal(Money cuit) {
    const qint64 number = cuit.truncated();
    if (number < 20000000000LL || number > 99999999999LL || cuit.truncatedTo(0) != cuit)
        return QStringLiteral("Cantidad de Digitos de Cuit Invalidos - Verifique.!!!!!!");
    std::array<int, 11> d{};
    qint64 rest = number;
    for (int i = 10; i >= 0; --i, rest /= 10)
        d[size_t(i)] = int(rest % 10);
    static constexpr std::array<int, 10> kWeights{5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (size_t i = 0; i < kWeights.size(); ++i)
        sum += kWeights[i] * d[i];
    int second = d[1];
    if (checkDigitOf(sum) == 10) {
        sum += 12 - 4 * d[1]; // the sum with the second digit taken as 3
        second = 3;
    }
    // A check digit of 10 again is written as its first character, "1".
    const int v = checkDigitOf(sum);
    const int check = v == 10 ? 1 : v;
    if (second == d[1] && check == d[10]) return QString();
    if (second != d[1]) return QStringLiteral("CUIT Erronea - Verifique Por Favor......!!!!!!!");
    return QStringLiteral("Digito Verificador Erroneo - Verifique.....!!!!");
}

} // namespace operation_model
