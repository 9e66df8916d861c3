// Precompiled for the test programs and benchmarks on Qt Core alone.
#include "core.h"

#include <QtTest>
