#pragma once
// Driving a loaded panel from a test as the user does: find its controls by name, read a
// field, click a button, type into a field and leave it with Tab.

#include "framework/runtime/panel.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace support::drive {

inline QzPanel* loaded(const char* name) {
    return QzPanel::loadedPanel(QString::fromLatin1(name));
}
template <class W = QLineEdit> W* widget(QzPanel* p, const char* name) {
    return p ? p->findChild<W*>(QString::fromLatin1(name)) : nullptr;
}
// The text of a field, "<none>" when the panel has no such field.
inline QString text(QzPanel* p, const char* name) {
    auto* e = widget(p, name);
    return e ? e->text() : QStringLiteral("<none>");
}
inline void click(QzPanel* p, const char* name) {
    widget<QPushButton>(p, name)->click();
}
// Types `typed` into a field in place of its text and leaves it with Tab.
inline void typeAndLeave(QzPanel* p, const char* name, const QString& typed) {
    auto* e = widget(p, name);
    QVERIFY(e);
    e->setFocus(Qt::OtherFocusReason);
    e->selectAll();
    e->del();
    QTest::keyClicks(e, typed);
    QTest::keyClick(e, Qt::Key_Tab);
}

} // namespace support::drive
