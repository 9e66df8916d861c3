// Precompiled for the test programs and benchmarks of the interface.
#include "ui.h"

#include <QtTest>
