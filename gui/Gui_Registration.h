#pragma once

namespace GUI
{
// Registers the GUI's classes made by name: "GUI::Control", "GUI::Form",
// "GUI::GuiImage", "GUI::Cursor" and "GUI::CursorManager".
void RegisterClasses();
} // namespace GUI
