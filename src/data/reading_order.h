#pragma once
// The order in which users read names and descriptions in lists and combos: Spanish,
// case-insensitive (Á next to A, ñ after n). Keys keep their binary order.

#include <QCollator>

QCollator readingCollator();
