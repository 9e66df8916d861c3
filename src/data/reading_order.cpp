/*
 * Each call builds a new Argentine-Spanish collator that ignores case.
 */
#include "data/reading_order.h"

QCollator readingCollator() {
    QCollator collator(QLocale(QLocale::Spanish, QLocale::Argentina));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}
