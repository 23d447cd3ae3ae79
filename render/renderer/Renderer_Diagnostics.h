#pragma once

#include <string>

namespace Renderer
{
// The switch for the renderer's information files ("OpenGL Information.txt",
// "OpenGLErrors.txt", "DisplayModes.txt" beside the executable). Off unless
// a caller turns it on; nothing in the game does.
bool IsDiagnosticsEnabled();
void SetDiagnosticsEnabled(bool on);

// Full path of a diagnostics file in the executable's directory.
std::string GetDiagnosticsPath(const char* fileName);
// Writes the text to the diagnostics file; nothing when the switch is off.
void WriteDiagnosticsFile(const char* fileName, const std::string& text);
} // namespace Renderer
