/*
 * Runs one level: it owns the layers, viewports, jukebox and script, and passes each frame step on
 * to them. Layers are kept in order, and each one's index is its place in the list, set on adding.
 * Their nodes enter the scene graph at once, or together in JoinScene when the level was kept out
 * of it. Script hooks go through the script engine that RunScript creates on first use. Unload
 * takes everything down once, and the destructor calls it too, so a level may be unloaded early or
 * simply released.
 */
#include "framework/loop/Zemira_Level.h"

#include <algorithm>

#include "framework/drawn/Zemira_Camera.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/saves/Zemira_ConstructorRuns.h"
#include "framework/scripting/Zemira_ScriptCalls.h"
#include "render/scene/Engine_SceneGraph.h"
#include "script/Lua_ScriptEngine.h"
#include "sound/Sound_Engine.h"

namespace Zemira
{
Level::Level() = default;

Level::~Level()
{
    // Comes first, while the level still has its layers, script and managed objects.
    ConstructorRuns::HolderEnds(this);
    Unload();
    // A script run again after the level unloaded.
    ScriptCalls::Release(scriptEngine);
}

void* Level::GetScriptEngine()
{
    return scriptEngine;
}

void Level::PushToLua(lua_State* state)
{
    PushToScriptAs(state, "Level");
}

// The hooks run the level's script, when it has one that has started.
void Level::OnStart()
{
    ScriptCalls::CallHook(scriptEngine, "OnStart");
}

void Level::OnEnd()
{
    ScriptCalls::CallHook(scriptEngine, "OnEnd");
}

void Level::Update(float dt)
{
    ScriptCalls::CallHook(scriptEngine, "Update", dt);
}

void Level::RunScript()
{
    // The script engine is made once and reused, so running the script again starts the file in
    // the same engine. If none can be made, nothing runs and the next call tries again.
    if (!scriptEngine)
    {
        scriptEngine = CreateScript();
        if (!scriptEngine)
            return;
        scriptEngine->AddReference();
    }
    // Set before the file starts, so its top-level code can already use "self".
    ScriptCalls::SetSelf(scriptEngine, this);
    // Lives to the end of the function, so it spans both the file's run and its "Constructor".
    const ConstructorRuns::Scope run(*this);
    ScriptCalls::Start(scriptEngine, nullptr, ScriptCalls::GetScriptPath(scriptFile));
    ScriptCalls::CallHook(scriptEngine, "Constructor");
}

void Level::AddManagedObject(Core::Object* object, const Core::String& globalName)
{
    managed.Add(object, globalName);
}

void Level::AddLayer(Layer* layer)
{
    if (!layer)
        return;
    // Taken before SetIndex overwrites it; WithdrawLayer needs it to undo the add.
    const uint32_t previousIndex = layer->GetIndex();
    // Set before the push: with two layers present the new one gets index 2, its position in the
    // list.
    layer->SetIndex(static_cast<uint32_t>(layers.size()));
    layers.push_back(layer);
    if (Game* game = Game::GetInstance(); game && game->IsReadingSaveGame())
    {
        game->NoteAddedWhileReading(this, layer, previousIndex);
        return;
    }
    Engine::SceneGraph* scene = CurrentSceneGraph();
    if (scene && sceneJoined)
        scene->AddChild(layer->GetNode());
}

// Only the last layer can go, so the others keep indexes that match their positions; several
// layers must be withdrawn in reverse order of adding. The caller needs its own reference, because
// pop_back drops the level's before SetIndex is called.
bool Level::WithdrawLayer(Layer* layer, uint32_t previousIndex)
{
    if (layers.empty() || layers.back() != layer)
        return false;
    layers.pop_back();
    layer->SetIndex(previousIndex);
    return true;
}

void Level::JoinScene()
{
    if (sceneJoined)
        return;
    if (Engine::SceneGraph* scene = CurrentSceneGraph())
    {
        for (const Core::Pointer<Layer>& layer : layers)
            scene->AddChild(layer->GetNode());
    }
    // From here on AddLayer attaches new layers itself, and a second JoinScene does nothing, so no
    // node is added twice by it.
    sceneJoined = true;
}

Layer* Level::GetLayer(uint32_t index) const
{
    return index < layers.size() ? layers[index].Get() : nullptr;
}

Layer* Level::GetLayer(const Core::String& layerName) const
{
    for (const Core::Pointer<Layer>& layer : layers)
    {
        if (layer->GetName() == layerName)
            return layer.Get();
    }
    return nullptr;
}

void Level::AddViewport(Viewport* viewport)
{
    if (!viewport || std::find(viewports.begin(), viewports.end(), viewport) != viewports.end())
        return;
    viewports.push_back(viewport);
}

bool Level::RemoveViewport(Viewport* viewport)
{
    auto found = std::find(viewports.begin(), viewports.end(), viewport);
    if (!viewport || found == viewports.end())
        return false;
    viewports.erase(found);
    return true;
}

Viewport* Level::GetViewport(uint32_t index) const
{
    return index < viewports.size() ? viewports[index].Get() : nullptr;
}

Viewport* Level::GetViewport(const Core::String& viewportName) const
{
    for (const Core::Pointer<Viewport>& viewport : viewports)
    {
        if (viewport->GetName() == viewportName)
            return viewport.Get();
    }
    return nullptr;
}

void Level::SetJukeBox(JukeBox* value)
{
    jukebox = value;
}

Level::SceneSettings Level::HoldScene()
{
    // The values follow the order in which SceneSettings declares its members; the two empty ones
    // are filled below.
    SceneSettings settings{name, clearColor, clearBackBuffer, viewports, {}, jukebox, {}};
    for (const Core::Pointer<Viewport>& viewport : viewports)
        settings.viewportSettings.push_back(viewport->GetSettings());
    if (jukebox)
    {
        settings.jukeboxSettings = jukebox->GetSettings();
        jukebox->HoldMusic(true);
    }
    return settings;
}

void Level::RestoreScene(const SceneSettings& settings)
{
    name = settings.name;
    clearColor = settings.clearColor;
    clearBackBuffer = settings.clearBackBuffer;
    viewports = settings.viewports;
    // Settings are matched to viewports by position, so both lists must be as HoldScene made them,
    // with equal lengths.
    for (size_t i = 0; i < viewports.size(); ++i)
        viewports[i]->RestoreSettings(settings.viewportSettings[i]);
    jukebox = settings.jukebox;
    // This is the jukebox that HoldScene held, even if the level was given another since, so the
    // hold is lifted on the right one.
    if (jukebox)
    {
        jukebox->RestoreSettings(settings.jukeboxSettings);
        jukebox->HoldMusic(false);
    }
}

void Level::GetGameObjects(std::vector<GameObject*>& out) const
{
    // Cleared once here, because each layer adds its objects to the same list.
    out.clear();
    for (const Core::Pointer<Layer>& layer : layers)
        layer->GetGameObjects(out);
}

void Level::GetGameObjectsByName(const Core::String& objectName, std::vector<GameObject*>& out) const
{
    out.clear();
    for (const Core::Pointer<Layer>& layer : layers)
        layer->GetGameObjectsByName(objectName, out);
}

void Level::UpdateLayers(float dt)
{
    Update(dt);
    // Goes by index and rereads the size, so a layer added during an update can't invalidate the
    // loop and is itself updated in this pass.
    for (size_t i = 0; i < layers.size(); ++i)
        layers[i]->Update(dt);
    // Placed after the layers' updates, so the listener takes the position the camera has once
    // they are done.
    if (Camera* listener = Camera::GetActiveListener())
    {
        // A camera outside every layer hears from depth 0.
        const Layer* layer = listener->GetLayer();
        if (SoundEngine* sound = CurrentSoundEngine())
            sound->SetListenerPosition(listener->GetPositionX(), listener->GetPositionY(),
                                       layer ? layer->GetZOrder() : 0.0f);
    }
    if (jukebox)
        jukebox->Update(dt);
}

void Level::PostUpdateLayers(float dt)
{
    for (const Core::Pointer<Layer>& layer : layers)
        layer->PostUpdate(dt);
}

void Level::PrePhysicsLayers(float dt)
{
    for (const Core::Pointer<Layer>& layer : layers)
        layer->PrePhysicsUpdate(dt);
}

void Level::UpdateTransforms()
{
    for (const Core::Pointer<Layer>& layer : layers)
        layer->UpdateTransforms();
}

void Level::RenderViewports(float dt)
{
    Engine::SceneGraph* scene = CurrentSceneGraph();
    if (scene)
        scene->viewportCount = static_cast<int32_t>(viewports.size());
    for (size_t i = 0; i < viewports.size(); ++i)
    {
        // Set before each Render, so the scene graph names the viewport being drawn: with two
        // viewports the index goes 0, then 1, under a count of 2.
        if (scene)
            scene->viewportIndex = static_cast<int32_t>(i);
        viewports[i]->Render(dt);
    }
}

void Level::EndGameObjects()
{
    for (const Core::Pointer<Layer>& layer : layers)
        layer->EndGameObjects();
}

void Level::Unload()
{
    if (unloaded)
        return;
    for (const Core::Pointer<Layer>& layer : layers)
        layer->Destroy();
    layers.clear();
    viewports.clear();
    if (jukebox)
    {
        jukebox->StopMusic();
        jukebox = nullptr;
    }
    Engine::SceneGraph* scene = CurrentSceneGraph();
    // This empties the whole graph, not just this level's nodes, so a level that never joined must
    // skip it or it would clear the running level's layers.
    if (scene && sceneJoined)
        scene->RemoveAllChildren();
    ScriptCalls::Release(scriptEngine);
    // Set before the managed objects end, so an Unload reached again from there returns at once.
    // After the move below, the work goes on in a local and no member is touched.
    unloaded = 1;
    // Last: letting go of a managed object may end this very level.
    ManagedObjects released = std::move(managed);
    released.EndAll();
}
} // namespace Zemira
