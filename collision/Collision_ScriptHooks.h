#pragma once

// Every collision data class carries the two script operations of the
// engine's classes (get script engine, push to script). A push hands the
// script the object by address under its script class name: the collision
// data stays owned by the engine (see foundation/core/Core_ScriptObject.h).
// Whatever the engine may free while scripts run (its objects, layers, the
// engine itself, the collision assets and their shapes) is pushed with its
// script lifetime, so a script that kept it finds out that it is gone
// (foundation/core/Core_ScriptLifetime.h).
#include "foundation/core/Core_ScriptObject.h"
