#pragma once
// Texts shared by the printed forms: the number pictures, the deed and certificate numbers,
// upper case, dates. Numbers always come out with "." as decimal point.

#include "core/money.h"
#include "core/qzdate.h"

#include <QString>
#include <QtGlobal>

namespace reports {

// Number pictures of the forms.
namespace pic {
inline const QString kNumber = QStringLiteral("#####0;-####0"); // deeds, certificates, vouchers, counts
inline const QString kYear = QStringLiteral("###0;-##0");       // years and small counts
inline const QString kSmall = QStringLiteral("##0;-#0");        // bis, registry number
inline const QString kMonth = QStringLiteral("#0;-0");          // months
inline const QString kDigit = QStringLiteral("0");              // sequences
inline const QString kAmount = QStringLiteral("###########0.00;-##########0.00");
inline const QString kShortAmount = QStringLiteral("######0.00;-#####0.00");
inline const QString kAliquot = QStringLiteral("0.000;-.000");
inline const QString kDate = QStringLiteral("dd/mm/yyyy");
} // namespace pic

// A whole number or an amount through a picture.
QString number(qint64 value, const QString& picture);
QString amount(Money value, const QString& picture);
// A date through a picture; the empty date gives an empty text.
QString date(const QzDate& value, const QString& picture = pic::kDate);
// A text through the picture ">": upper case.
QString upper(const QString& text);

// Protocol, number, year and bis of a deed: "A-123-2023-0", in upper case.
QString deedNumberText(const QString& protocol, qint32 number, qint16 year, qint16 bis);
// Certificate number and year: "000123/2023".
QString certificateNumberText(qint32 number, qint16 year);

// Today, from the program's clock.
QzDate printDate();

} // namespace reports
