#pragma once
// What the tests of the operation panels share: the deed, catalogue entries with plain
// rates, driving the controls as the user does (typing, Tab, choosing in a list) and the
// collection question answered when it opens.

#include "catalogue/catalogue_entry.h"
#include "deeds/deed_fixture.h"
#include "support/catalogue_builders.h"
#include "support/panel_driving.h"
#include "ui/runtime/panel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace op_fixture {

inline const DeedKey kDeed = deed_fixture::key(12);
inline QzDate deedDate() {
    return QzDate::fromYmd(2023, 5, 10);
}

// A catalogue entry with the same rates in every year from 2015 on (aliquot a fraction).
inline catalogue::CatalogueEntry entry(qint16 code, Money aliquot, Money fixedAmount = Money(),
                                       Money minimum = Money(), qint16 type = 1, qint16 realEstate = 0) {
    catalogue::CatalogueEntry e;
    e.code = code;
    e.description = QStringLiteral("Operacion %1").arg(code);
    e.calculation = QStringLiteral("Calculo %1").arg(code);
    e.conceptText = QStringLiteral("CONCEPTO %1").arg(code);
    e.type = type;
    e.baseShare = Money::fromInt(100);
    e.realEstate = realEstate;
    e.base = {aliquot, fixedAmount, minimum};
    for (int y = catalogue::kFirstYear; y <= catalogue::kLastYear; ++y)
        e.yearRates(y) = {aliquot, fixedAmount, minimum};
    return e;
}

inline Money percentOf(int tenThousandths) {
    return Money::fromRaw(tenThousandths);
}

// The panel of that name while it is loaded.
inline QzPanel* panel(const char* name) {
    return QzPanel::loadedPanel(QString::fromLatin1(name));
}

inline QWidget* control(QzPanel* p, const char* name) {
    return p ? p->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

using support::drive::click;
using support::drive::settle;
using support::drive::shown;
using support::drive::tab;

inline QString focusedName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

inline QString text(QzPanel* p, const char* name) {
    auto* e = qobject_cast<QLineEdit*>(control(p, name));
    return e ? e->text().trimmed() : QStringLiteral("<no field %1>").arg(QLatin1String(name));
}

// Gives the field the focus, types `typed` over its text and leaves it with Tab.
inline void typeAndTab(QzPanel* p, const char* name, const QString& typed) {
    support::drive::typeAndLeave(p, name, typed);
}

// The same, leaving with Enter (which moves on as Tab does).
inline void typeAndEnter(QzPanel* p, const char* name, const QString& typed) {
    support::drive::typeAndLeave(p, name, typed, Qt::Key_Return);
}

// Chooses the entry of `key` in a list as the user does (the choice event runs); the
// focus stays on the list.
inline void choose(QzPanel* p, const char* name, const QVariant& key) {
    auto* c = qobject_cast<QComboBox*>(control(p, name));
    QVERIFY2(c, name);
    QVERIFY2(c->isVisibleTo(p), name);
    c->setFocus(Qt::TabFocusReason);
    settle();
    const int i = c->findData(key.toString());
    QVERIFY2(i >= 0, name);
    c->setCurrentIndex(i);
    emit c->activated(i);
    settle();
}

// Runs `body` on the collection question as soon as it opens (once), while the flag given
// back is kept.
[[nodiscard]] inline std::shared_ptr<bool> whenAsked(std::function<void(QzPanel&)> body) {
    return support::drive::whenOpen("WPERCIBE", std::move(body));
}

} // namespace op_fixture
