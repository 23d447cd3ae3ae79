#pragma once

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "gui/Gui_Cursor.h"

namespace GUI
{
// Holds the current mouse cursor and draws it at the mouse once per frame.
// The manager made last is the process-wide one.
class CursorManager : public Core::Object
{
public:
    CursorManager();
    ~CursorManager() override;

    // The process-wide manager (no reference added); null when there is none.
    static CursorManager* GetInstance();

    void SetCursor(const Core::Pointer<Cursor>& cursor) { current = cursor; }
    const Core::Pointer<Cursor>& GetCursor() const { return current; }

    // Draws the current cursor at the mouse position, if there is one.
    void Update(float elapsed);

    const char* GetClassName() const override { return "GUI::CursorManager"; }
    uint32_t GetSize() const override { return sizeof(CursorManager); }
    // The saved form: the current cursor as an object reference.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

private:
    Core::Pointer<Cursor> current;
};
} // namespace GUI
