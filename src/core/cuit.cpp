#include "core/cuit.h"

#include "core/numbers.h"

int Cuit::digit(int place) const {
    quint64 rest = number_ < 0 ? 0 - quint64(number_) : quint64(number_);
    for (int i = kDigits - 1; i > place; --i)
        rest /= 10;
    return int(rest % 10);
}

Cuit Cuit::fromStored(Money value) {
    return Cuit(value.rounded(0).value_or(value).truncated());
}

QString Cuit::text() const {
    return qz_stdfu_mod::FormatNumber(stored(), kPicture);
}

QString Cuit::dashedText() const {
    return qz_stdfu_mod::FormatNumber(stored(), kDashedPicture);
}
