#pragma once
// Every message box and question of the program goes through one service.
// The application installs a window-based service; tests install a scripted one.

#include <QString>
#include <QStringList>
#include <deque>

namespace Msg {

// Button styles and answers, numbered as the program's message boxes always were.
enum Style : int {
    OkOnly = 0,
    OkCancel = 1,
    AbortRetryIgnore = 2,
    YesNoCancel = 3,
    YesNo = 4,
    RetryCancel = 5,
    Critical = 16,
    Question = 32,
    Exclamation = 48,
    Information = 64,
    DefaultButton2 = 256,
    DefaultButton3 = 512,
};
enum Answer : int { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

class Service {
public:
    virtual ~Service() = default;
    // Shows `text` with the buttons and icon of `style`; returns the answer.
    virtual int show(const QString& text, int style, const QString& title) = 0;
};

// The installed service; without one, a service that answers the default button.
Service& service();
// Installs `s` (not owned); nullptr goes back to the default.
void setService(Service* s);

// The title every box carries unless the caller gives one.
QString appTitle();
void setAppTitle(const QString& title);

// Shortcut: shows through the installed service with the application's title.
int box(const QString& text, int style = OkOnly, const QString& title = QString());
// Yes/No question whose default is No; true for Yes.
bool askYesNo(const QString& text, const QString& title = QString());
// A notice with an OK button: information, one box per text in turn.
void inform(const QString& text);
void inform(const QStringList& texts);
// A warning with an OK button.
void warn(const QString& text);

// The answer a box gives when the user just presses Enter.
int defaultAnswer(int style);

// A service for tests: records every box and answers from a script
// (the default button once the script is used up).
class Scripted : public Service {
public:
    struct Shown {
        QString text;
        int style;
        QString title;
    };
    Scripted();            // installs itself
    ~Scripted() override;  // uninstalls itself
    void answer(int a) { script_.push_back(a); }
    int show(const QString& text, int style, const QString& title) override;
    QList<Shown> shown;
    QStringList texts() const;
    void clear() { shown.clear(); script_.clear(); }

private:
    std::deque<int> script_;
    Service* previous_;
};

} // namespace Msg
