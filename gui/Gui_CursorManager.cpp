#include "gui/Gui_CursorManager.h"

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
    if (managerInstance == this)
        managerInstance = nullptr;
}

CursorManager* CursorManager::GetInstance()
{
    return managerInstance;
}

void CursorManager::Update(float elapsed)
{
    const Math::Point2D position = GetMousePosition();
    if (current)
        current->Draw(position, elapsed);
}
} // namespace GUI
