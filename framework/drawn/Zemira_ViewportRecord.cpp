// A viewport's part of a save game.
#include "foundation/core/Core_File.h"
#include "foundation/math/Math_Vector4D.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Game.h"
#include "gui/Gui_ResourcePaths.h"

namespace Zemira
{
namespace
{
Core::String CurrentLevelName()
{
    const Game* game = Game::GetInstance();
    const Level* level = game ? game->GetCurrentLevel() : nullptr;
    return level ? level->GetName() : Core::String();
}
} // namespace

void Viewport::Save(Core::File& file)
{
    Core::WriteCoreString(file, name);
    file.WriteObject(camera.Get());
    file.WriteInt32(viewport->x);
    file.WriteInt32(viewport->y);
    file.WriteInt32(viewport->width);
    file.WriteInt32(viewport->height);
    Math::WriteVector4D(file, GetClearColor());
    Core::WriteCoreString(file, CurrentLevelName());
    Core::WriteCoreString(file, Core::GetFileName(background));
}

void Viewport::Load(Core::File& file)
{
    Core::String newName = name;
    Core::ReadCoreString(file, newName);
    Core::Pointer<Camera> newCamera = file.ReadObjectAs<Camera>();
    const int32_t x = file.ReadInt32();
    const int32_t y = file.ReadInt32();
    const int32_t width = file.ReadInt32();
    const int32_t height = file.ReadInt32();
    Math::Vector4D clearColor;
    Math::ReadVector4D(file, clearColor);
    Core::String levelName;
    Core::ReadCoreString(file, levelName);
    Core::String fileName;
    Core::ReadCoreString(file, fileName);
    // Both names are joined into a path: each must stay inside its folder.
    if (!fileName.empty() &&
        (!GUI::IsPlainResourceName(fileName) || (!levelName.empty() && !GUI::IsPlainResourceName(levelName))))
        file.SetFailed();
    if (file.HasFailed())
        return;
    name = newName;
    camera = newCamera;
    // The file's camera, whatever camera a script run as the file is read
    // sets meanwhile (a level's "Constructor" setting the camera it hands
    // over: the file names that one).
    file.CompleteWhenLoadEnds(this, [this, read = newCamera] { camera = read; });
    Set(x, y, width, height);
    SetClearColor(clearColor);
    background = fileName;
    if (!background.empty())
    {
        background =
            Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\" + levelName + "\\" + fileName;
        viewport->SetBackground(background);
    }
}
} // namespace Zemira
