/*
 * Keeps one shared count of open previews. opened and closed adjust it, signal each change, and
 * signal when it reaches zero.
 */
#include "drawing/preview_tracker.h"

namespace Report {

PreviewTracker& PreviewTracker::instance() {
    static PreviewTracker tracker;
    return tracker;
}

void PreviewTracker::opened() {
    ++count_;
    emit countChanged(count_);
}

void PreviewTracker::closed() {
    if (count_ == 0) return;
    --count_;
    emit countChanged(count_);
    if (count_ == 0) emit allClosed();
}

} // namespace Report
