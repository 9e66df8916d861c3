/*
 * Routes every box through one Service pointer. box fills in the application title and calls
 * service(), which uses the installed service or a default one that answers as Enter would.
 * Scripted installs itself when built and restores the service it replaced when destroyed, so
 * nested scripted services unwind correctly when destroyed in reverse order.
 */
#include "core/messages.h"

namespace Msg {
namespace {

class DefaultService : public Service {
public:
    int show(const QString&, int style, const QString&) override { return defaultAnswer(style); }
};

// Not owned: it holds whatever setService was last given.
Service* installed = nullptr;

QString& titleStore() {
    static QString title = QStringLiteral("NOVAL");
    return title;
}

} // namespace

Service& service() {
    static DefaultService fallback;
    return installed ? *installed : fallback;
}

void setService(Service* s) {
    installed = s;
}

QString appTitle() {
    return titleStore();
}

void setAppTitle(const QString& title) {
    titleStore() = title;
}

int box(const QString& text, int style, const QString& title) {
    return service().show(text, style, title.isEmpty() ? appTitle() : title);
}

bool askYesNo(const QString& text, const QString& title) {
    return box(text, YesNo | Question | DefaultButton2, title) == Yes;
}

void inform(const QString& text) {
    box(text, OkOnly | Information);
}

void inform(const QStringList& texts) {
    for (const QString& text : texts)
        inform(text);
}

void warn(const QString& text) {
    box(text, OkOnly | Exclamation);
}

// The low three bits pick the button set and the DefaultButton flags pick the column. For example,
// askYesNo's style YesNo|Question|DefaultButton2 = 4+32+256 gives buttons 4, column 1, answer No.
// Button sets 6 and 7 answer Ok.
int defaultAnswer(int style) {
    const int buttons = style & 7;
    const int which = (style & DefaultButton3) ? 2 : (style & DefaultButton2) ? 1 : 0;
    static const int answers[6][3] = {
        {Ok, Ok, Ok},          {Ok, Cancel, Cancel}, {Abort, Retry, Ignore},
        {Yes, No, Cancel},     {Yes, No, No},        {Retry, Cancel, Cancel},
    };
    return buttons < 6 ? answers[buttons][which] : Ok;
}

Scripted::Scripted() : previous_(installed) {
    setService(this);
}

Scripted::~Scripted() {
    setService(previous_);
}

int Scripted::show(const QString& text, int style, const QString& title) {
    shown.append({text, style, title});
    // Script answers come out in the order they were added. Each box is recorded whether or not
    // the script is used up.
    if (script_.empty()) return defaultAnswer(style);
    const int a = script_.front();
    script_.pop_front();
    return a;
}

QStringList Scripted::texts() const {
    QStringList out;
    for (const Shown& s : shown) out << s.text;
    return out;
}

} // namespace Msg
