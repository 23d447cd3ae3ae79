#pragma once

// Every collision data class carries the two script operations of the
// engine's classes (get script engine, push to script). A push hands the
// script the object by address under its script class name: the collision
// data stays owned by the engine (see foundation/core/Core_ScriptObject.h).
#include "foundation/core/Core_ScriptObject.h"
