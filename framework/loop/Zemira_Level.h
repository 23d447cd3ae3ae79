#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "foundation/math/Math_Vector4D.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/objects/Zemira_ManagedObjects.h"
#include "framework/sound/Zemira_Jukebox.h"

class LuaScript;

namespace Zemira
{
// One screen of the game: an ordered list of layers holding the objects, the
// viewports the scene is drawn through, an optional jukebox, a clear colour
// and a name. The game drives it through five passes a frame; the game's
// level classes override its hooks.
class Level : public Core::Object
{
public:
    Level();
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    // Unload (once), then the jukebox and the lists go.
    ~Level() override;

    void* GetScriptEngine() override;
    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::Level"; }
    uint32_t GetSize() const override { return sizeof(Level); }

    // Hooks: the functions of the same names of the level's script ("Update"
    // with dt), when the level has a script that has started.
    virtual void OnStart();
    virtual void OnEnd();
    virtual void Update(float dt);

    // The level's script: a file under the game's scripts folder. RunScript
    // makes the script when there is none, makes the level its global
    // "self", runs the file and calls its "Constructor".
    void SetScriptFile(const Core::String& fileName) { scriptFile = fileName; }
    const Core::String& GetScriptFile() const { return scriptFile; }
    void RunScript();
    LuaScript* GetScript() const { return scriptEngine; }
    // Held (by a counted reference) until the level unloads.
    void AddManagedObject(Core::Object* object, const Core::String& globalName);
    // Whether the level's save record carries the records of what its
    // script handed over (its script runs).
    bool CarriesHandedOverRecords() const;
    const ManagedObjects& GetManagedObjects() const { return managed; }
    // Removes the first entry holding the viewport; false when there is none.
    bool RemoveViewport(Viewport* viewport);

    void SetName(const Core::String& value) { name = value; }
    const Core::String& GetName() const { return name; }
    void SetClearBackBuffer(bool on) { clearBackBuffer = on ? 1 : 0; }
    bool GetClearBackBuffer() const { return clearBackBuffer != 0; }
    void SetClearColor(const Math::Vector4D& value) { clearColor = value; }
    const Math::Vector4D& GetClearColor() const { return clearColor; }
    bool IsUnloaded() const { return unloaded != 0; }

    // The layer's index becomes the number of layers before it, and its node
    // joins the game's scene graph (once the level has joined it, see
    // JoinScene). A layer added twice is held twice. One a script adds as a
    // save game is read joins no scene graph: the read takes it back.
    void AddLayer(Layer* layer);
    // Takes back the layer added last, when it is that one, giving it back
    // the index it had.
    bool WithdrawLayer(Layer* layer, uint32_t previousIndex);
    // A loaded level keeps its layers out of the scene graph (a save game is
    // read while another level runs) until the game joins them to it, once
    // the running level has gone; until then unloading it leaves the scene
    // graph alone.
    void JoinScene();
    uint32_t GetLayersCount() const { return static_cast<uint32_t>(layers.size()); }
    // Null out of range.
    Layer* GetLayer(uint32_t index) const;
    // The first layer of that name, in index order, or null.
    Layer* GetLayer(const Core::String& layerName) const;

    // Ignores null and a viewport already in the list.
    void AddViewport(Viewport* viewport);
    uint32_t GetViewportsCount() const { return static_cast<uint32_t>(viewports.size()); }
    Viewport* GetViewport(uint32_t index) const;
    Viewport* GetViewport(const Core::String& viewportName) const;

    // Null removes the jukebox.
    void SetJukeBox(JukeBox* jukeBox);
    JukeBox* GetJukeBox() const { return jukebox.Get(); }

    // What the words can change of how the level is drawn and heard: its
    // name, clear settings, viewports (each with its settings) and jukebox
    // (with its settings), to put back as they were.
    struct SceneSettings
    {
        Core::String name;
        Math::Vector4D clearColor;
        uint8_t clearBackBuffer = 0;
        std::vector<Core::Pointer<Viewport>> viewports;
        std::vector<Viewport::Settings> viewportSettings;
        Core::Pointer<JukeBox> jukebox;
        JukeBox::Settings jukeboxSettings;
    };
    // The settings now; the jukebox's music is held (see JukeBox::HoldMusic)
    // until they are put back.
    SceneSettings HoldScene();
    void RestoreScene(const SceneSettings& settings);

    // Every layer's live objects, layer by layer, each in ascending id.
    void GetGameObjects(std::vector<GameObject*>& out) const;
    // Every game object the level keeps: the layers' live objects, then
    // those waiting to join a layer, then those the scripts of the level, of
    // those objects and of their emitters handed over, at any depth.
    void GetEveryGameObject(std::vector<GameObject*>& out) const;
    // The objects of that name, layer by layer, each in the order filed.
    void GetGameObjectsByName(const Core::String& objectName, std::vector<GameObject*>& out) const;

    // The frame passes, in the order the game calls them.
    void UpdateLayers(float dt);
    void PostUpdateLayers(float dt);
    void PrePhysicsLayers(float dt);
    void UpdateTransforms();
    void RenderViewports(float dt);

    // Ending: every object's OnEnd; then (once) the layers destroyed, the
    // lists emptied, the music stopped, the scene graph emptied.
    void EndGameObjects();
    void Unload();

private:
    LuaScript* scriptEngine = nullptr;
    ManagedObjects managed{this};
    Core::String scriptFile;
    std::vector<Core::Pointer<Layer>> layers;
    std::vector<Core::Pointer<Viewport>> viewports;
    Math::Vector4D clearColor;
    Core::String name;
    Core::Pointer<JukeBox> jukebox;
    uint8_t unloaded = 0;
    uint8_t clearBackBuffer = 0;
    bool sceneJoined = true;
};
} // namespace Zemira
