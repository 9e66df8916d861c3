#pragma once
// The interface's procedure host: the file dialog through the chooser service (tests answer
// it with a ScriptedChooser), the hourglass, and a long walk's progress turned into a
// repaint of the windows at most once every 10 ms. No click or key is taken meanwhile: it
// would start other work in the middle of this one, inside its transaction or its document.

#include "core/procedure_host.h"

ProcedureHost& windowHost();
