// Precompiled for the test programs on Qt Core alone; <QtTest> is the one of tests/include.
#include "core.h"

#include <QtTest>
