#pragma once
// Lets the user interface run during a long walk, at most once every 10 ms: the windows
// repaint, but no click or key is taken meanwhile (it would start other work in the middle
// of this one, inside its transaction or its document).

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

namespace catalogue {

class UiYield {
public:
    UiYield() { timer_.start(); }
    void operator()() {
        if (timer_.elapsed() <= 10) return;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        timer_.restart();
    }

private:
    QElapsedTimer timer_;
};

} // namespace catalogue
