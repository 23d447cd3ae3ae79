/*
 * Draws one held cursor at the mouse every update and registers the newest manager as the
 * process-wide instance.
 */
#include "gui/Gui_CursorManager.h"

#include "foundation/core/Core_File.h"
#include "gui/Gui_Screen.h"

namespace GUI
{
namespace
{
CursorManager* managerInstance = nullptr;
}

CursorManager::CursorManager()
{
    managerInstance = this;
}

CursorManager::~CursorManager()
{
    // An older manager that goes must leave a newer one registered.
    if (managerInstance == this)
        managerInstance = nullptr;
}

CursorManager* CursorManager::GetInstance()
{
    return managerInstance;
}

void CursorManager::Save(Core::File& file)
{
    file.WriteObject(current.Get());
}

void CursorManager::Load(Core::File& file)
{
    // Reading into a local keeps the present cursor when the file fails.
    Core::Pointer<Cursor> read;
    Core::ReadPointer(file, read);
    if (!file.HasFailed())
        current = read;
}

void CursorManager::Update(float elapsed)
{
    const Math::Point2D position = GetMousePosition();
    if (current)
        current->Draw(position, elapsed);
}
} // namespace GUI
