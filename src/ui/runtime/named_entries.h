#pragma once
// Named, typed calls between subsystems. Subsystems are built apart and their libraries
// must not depend on one another in a circle, so a panel reaches a panel or procedure of
// another subsystem by its name: the subsystem that owns it installs it under that name
// with its signature (all arguments by reference), the caller calls the name with its
// arguments. The name table is the one of QZ_DISP_MOD::registerObject / CallObject: an
// entry without arguments is an object that CallObject opens.
//
// The caller declares what it calls, once, with the signature it expects:
//
//     // deeds/panels/deed_list_calls.h
//     inline const NamedEntry<QString, qint16, qint16, qint16> newDeed{"WNUEVAPERCEPCION"};
//     ...
//     if (!newDeed.call(agent, year, month, sequence)) return false; // not built yet: told
//
// The owner installs it from its subsystem's registerObjects() (see
// deeds/panels/deeds_objects.h), with the caller's declaration or with the same types:
//
//     QZ_DISP_MOD::installEntry<QString, qint16, qint16, qint16>(
//         "WNUEVAPERCEPCION", [](QString& a, qint16& y, qint16& m, qint16& s) {
//             WNUEVAPERCEPCION::QZObjDsp(a, y, m, s);
//         });
//
// Tests install stand-ins the same way (QZ_DISP_MOD::resetForTests() forgets them all).
//
// Rules:
// - An entry not installed answers "Opcion no disponible" (through the message service) and
//   the call reports that it did not run; callQuietly says nothing (for steps that show no
//   message of their own).
// - A name holds one entry per signature: installing again replaces it. A call whose
//   argument types differ from every signature installed under the name is a programming
//   error: it is reported loudly (qFatal, unless a test installed a handler) and nothing runs.

#include <QMetaType>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeindex>

namespace QZ_DISP_MOD {

template <class... Args> using EntryFunction = std::function<void(Args&...)>;

namespace entries_detail {
void install(const QString& name, std::type_index type, std::shared_ptr<void> function,
             const QString& signature);
// The installed function of that signature, or nullptr: not installed (told unless
// `quiet`) or installed with other signatures only (reported as a mismatch).
std::shared_ptr<void> find(const QString& name, std::type_index type, const QString& signature, bool quiet);

template <class... Args> QString signature() {
    QStringList types;
    ((types << QString::fromLatin1(QMetaType::fromType<Args>().name()) + QLatin1Char('&')), ...);
    return QLatin1Char('(') + types.join(QStringLiteral(", ")) + QLatin1Char(')');
}

template <class... Args> bool call(const QString& name, bool quiet, Args&... args) {
    const std::shared_ptr<void> f = find(name, typeid(EntryFunction<Args...>), signature<Args...>(), quiet);
    if (!f) return false;
    (*static_cast<const EntryFunction<Args...>*>(f.get()))(args...);
    return true;
}
} // namespace entries_detail

// Installs `function` under `name` for the signature of its argument types.
template <class... Args>
void installEntry(const QString& name, std::type_identity_t<EntryFunction<Args...>> function) {
    entries_detail::install(name, typeid(EntryFunction<Args...>),
                            std::make_shared<EntryFunction<Args...>>(std::move(function)),
                            entries_detail::signature<Args...>());
}

// Runs the entry installed under `name` for these argument types; false when it did not run
// ("Opcion no disponible" was told).
template <class... Args> bool callEntry(const QString& name, Args&... args) {
    return entries_detail::call<Args...>(name, false, args...);
}
// The same without a message when nothing is installed.
template <class... Args> bool callEntryQuietly(const QString& name, Args&... args) {
    return entries_detail::call<Args...>(name, true, args...);
}

// Forgets every entry installed under `name`.
void uninstallEntry(const QString& name);

// Where a signature mismatch is reported; nullptr goes back to qFatal. For tests.
void setEntryMismatchHandler(std::function<void(const QString& message)> handler);

} // namespace QZ_DISP_MOD

// A named entry with its signature, declared once by its caller.
template <class... Args> class NamedEntry {
public:
    explicit NamedEntry(const char* name) : name_(QString::fromLatin1(name)) {}
    const QString& name() const { return name_; }
    void install(QZ_DISP_MOD::EntryFunction<Args...> function) const {
        QZ_DISP_MOD::installEntry<Args...>(name_, std::move(function));
    }
    void uninstall() const { QZ_DISP_MOD::uninstallEntry(name_); }
    // Runs the entry; false when it is not installed ("Opcion no disponible" was told).
    bool call(Args&... args) const { return QZ_DISP_MOD::callEntry<Args...>(name_, args...); }
    bool callQuietly(Args&... args) const { return QZ_DISP_MOD::callEntryQuietly<Args...>(name_, args...); }

private:
    QString name_;
};
