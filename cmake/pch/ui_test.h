// Precompiled for the test programs of the interface; <QtTest> is the one of tests/include.
#include "ui.h"

#include <QtTest>
