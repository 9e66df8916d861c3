#pragma once
// What the parcel list and the parcel view share on screen: the deed and operation
// header, the grid and the count and total fields (their control table), and the
// showing of those values.

#include "core/money.h"
#include "ui/runtime/controls.h"
#include "ui/runtime/list_section.h"

#include <QString>

class QzPanel;

namespace parcel_header {

// The controls of both panels but their buttons, in the places of the list.
ControlTable controls();

// The deed and the operation the panel shows.
struct Shown {
    qint32 number = 0;
    qint16 year = 0;
    qint16 bis = 0;
    qint16 code = 0;
    QString description;
    Money total;
    bool totalOutOfRange = false;
};

// The count of lines, written by the list when a load ends.
inline const RowCountField kRowCount{QStringLiteral("edtQZVXson"), QStringLiteral("###0;-##0")};

// The protocol list, whose entry the panel selects through its binding.
inline const QString kProtocolList = QStringLiteral("cmbQZVPcabespro");

// Writes the values into the panel's fields but the protocol list.
void show(QzPanel& panel, const Shown& values);

} // namespace parcel_header
