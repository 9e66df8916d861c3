#pragma once
// Counts the preview windows that are open, so that the program's end can wait for
// the user to close them.

#include <QObject>

namespace Report {

class PreviewTracker : public QObject {
    Q_OBJECT
public:
    static PreviewTracker& instance();
    int openCount() const { return count_; }
    void opened();
    void closed();

signals:
    void countChanged(int count);
    void allClosed();

private:
    int count_ = 0;
};

} // namespace Report
