/*
 * Keeps named style sets in the order they were made. Names are unique, and ensure colours a set
 * only when it creates it.
 */
#include "ui/lists/grid_styles.h"

bool GridStyleSets::add(const QString& name) {
    // indexOf gives count() for an absent name, so any smaller position means the name is already
    // taken.
    if (indexOf(name) < count()) return false;
    sets_.push_back(GridStyleSet{name, QColor(), QColor(), std::nullopt, QPixmap(), 0});
    return true;
}

int GridStyleSets::indexOf(const QString& name) const {
    for (int i = 0; i < count(); ++i)
        if (sets_[i].name == name) return i;
    return count();
}

int GridStyleSets::ensure(const QString& name, const QColor& fore, const QColor& back) {
    if (add(name)) {
        sets_.back().fore = fore;
        sets_.back().back = back;
    }
    return indexOf(name);
}
