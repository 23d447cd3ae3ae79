#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "collision/Collision_Layer.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/loop/Zemira_LevelFactory.h"
#include "framework/objects/Zemira_ManagedObjects.h"
#include "framework/saves/Zemira_ReplayData.h"
#include "gui/Gui_HUD.h"
#include "network/Zemira_NetworkGameLink.h"
#include "network/Zemira_ZemNet.h"
#include "render/scene/Engine_RenderingApplication.h"
#include "render/scene/Engine_SceneGraph.h"

class LuaScript;
class SoundEngine;

namespace Collision2D
{
class CollisionActor;
class CollisionEngine;
} // namespace Collision2D

namespace Physics2D
{
class PhysicsEngine;
}

namespace Zemira
{
class GameObject;
class NetworkObjects;

// The process-wide game: a rendering application that owns every engine
// (collision, physics, sound, the network session, the HUD and the scene
// graph), the level factory and the current level, and runs one fixed update
// order per frame. Levels are switched on request at the head of the next
// frame's update.
//
// Virtual operations after the application's (BeginFrame, Step, EndFrame,
// Shutdown, Yield): OnStart, OnEnd, PreUpdate, FilterContact, PostCollision,
// then the network hooks OnJoinRequest, OnJoinResult, OnSessionJoined,
// OnSessionHosted, OnDisconnected, OnPlayerJoined, OnPlayerLeft,
// OnTextMessage, OnDataMessage.
class Game : public Engine::RenderingApplication
{
public:
    // The HUD first, then the instance, the factory, the clock, the scene
    // graph and the starting index (0 when startLevel is not below the
    // factory's count), then the collision, physics, sound and network
    // engines. No level exists until the first Step.
    Game(LevelFactory* factory, const Engine::ApplicationSettings& settings, uint32_t startLevel);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game() override;

    void* GetScriptEngine() override;
    void PushToLua(lua_State* state) override;
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;

    // One frame: the first one builds and starts the level and runs no
    // update; every later one updates with the time the previous step took.
    void Step() override;
    void Shutdown() override;

    virtual void OnStart() {}
    virtual void OnEnd() {}
    virtual void PreUpdate(float) {}
    // Whether the touch of a (whose body is being processed) and b (null for
    // static geometry) is a physical contact, and with which restitution and
    // friction (0.3 and 0.5 on entry). Setting the one-way flag makes the
    // contact push a only.
    virtual bool FilterContact(GameObject* a, GameObject* b, float* restitution, float* friction);
    virtual void PostCollision(float) {}
    virtual bool OnJoinRequest(ZemPlayer*) { return true; }
    virtual void OnJoinResult(int32_t) {}
    virtual void OnSessionJoined() {}
    virtual void OnSessionHosted() {}
    virtual void OnDisconnected() {}
    virtual void OnPlayerJoined(ZemPlayer*) {}
    virtual void OnPlayerLeft(ZemPlayer*) {}
    virtual void OnTextMessage(ZemPlayer*, const Core::String&) {}
    virtual void OnDataMessage(ZemPlayer*, uint32_t, uint32_t, const void*) {}

    // The frame's update in its fixed order (called by Step).
    void Update(float dt);

    // The process-wide game; null once it is gone.
    static Game* GetInstance();

    // The game's own script; nothing in the engine gives the game one.
    LuaScript* GetScript() const { return scriptEngine; }
    // Held (by a counted reference) until the game ends.
    void AddManagedObject(Core::Object* object, const Core::String& globalName);
    const ManagedObjects& GetManagedObjects() const { return managed; }

    Collision2D::CollisionEngine* GetCollisionEngine() const { return collisionEngine; }
    Physics2D::PhysicsEngine* GetPhysicsEngine() const { return physicsEngine; }
    SoundEngine* GetSoundEngine() const { return soundEngine; }
    ZemNet* GetNetworkEngine() const { return network; }
    // The networked objects of the game's session.
    NetworkObjects* GetNetworkObjects() const { return networkObjects; }
    GUI::HUD* GetHUD() const { return hud; }
    Engine::SceneGraph* GetSceneGraph() const { return sceneGraph.Get(); }
    // The running level, also while a save game is read (the scripts a read
    // runs find their templates there).
    Level* GetCurrentLevel() const { return currentLevel.Get(); }
    // Whether a save game is being read.
    bool IsReadingSaveGame() const { return readingSaveGame; }
    // While a save game is read: the running game's engines, which stand
    // aside for the read, when asked for their generation; none otherwise.
    struct EnginesAside
    {
        Collision2D::CollisionEngine* collision = nullptr;
        Physics2D::PhysicsEngine* physics = nullptr;
        const std::vector<Collision2D::CollisionActor*>* assets = nullptr;
        uint32_t generation = 0;
    };
    EnginesAside GetEnginesAside(uint32_t generation) const;
    // Called by layers and levels when a script adds an object to a layer or
    // a layer to a level: while a save game is read, the add is taken back
    // once the read ends, accepted or refused (the file holds every object
    // and layer its level held, and the running game stays as it was).
    void NoteAddedWhileReading(Core::Object* into, Core::Object* added, uint32_t previousIndex = 0);
    uint32_t GetCurrentLevelIndex() const { return currentLevelIndex; }
    uint32_t GetStartingLevelIndex() const { return startingLevelIndex; }
    LevelFactory* GetLevelFactory() const { return levelFactory.Get(); }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    double GetFrameTime() const { return frameTime; }
    double GetLastTime() const { return lastTime; }

    void SetTitle(const Core::String& title);
    Core::String GetTitle();
    void SetIcon(const Core::String& path);
    Core::String GetIcon();
    // The executable's directory without a trailing separator: the root of
    // every resource and save path.
    static Core::String GetDirectory();
    static Core::String GetExecutableName();
    // Without a final ".exe" (lower case only); otherwise unchanged.
    static Core::String GetExecutableNameNoExtension();
    // Clamped to [0, 10]; the listener gain of the sound engine.
    bool SetMasterVolume(float volume);
    float GetMasterVolume() const;

    // Level requests: each accepted one sets the change pending, and the
    // last request of a frame wins. Out-of-range targets are ignored.
    void GoToLevel(const Core::String& levelName);
    void GoToLevel(double levelNumber);
    void GoToNextLevel();
    void GoToPreviousLevel();
    void GoToLastLevel();
    void GoToFirstLevel();
    void GoToStartingLevel();
    void RestartLevel();
    bool IsLevelChangePending() const { return levelChangePending != 0; }
    uint32_t GetRequestedLevelIndex() const { return requestedLevelIndex; }

    // Carries out a pending change (step 2 of Update).
    void SwitchLevel();
    // Ends the current level without making another (before a load).
    void CloseLevel();

    // The collision actors the level builders register; freed at every
    // switch, frame by frame and animation by animation.
    void AddCollisionAssets(Collision2D::CollisionActor* actor);
    void FreeCollisionAssets();
    const std::vector<Collision2D::CollisionActor*>& GetCollisionAssets() const { return collisionAssets; }

    // The contact callback the physics engine calls after the collision
    // update (data: the game).
    static void GenerateContacts(Physics2D::PhysicsEngine* engine, void* data);
    // The process-wide one-way flag; cleared before every filter call.
    static void SetOneWayCollision(bool on);
    static bool IsOneWayCollision();

    // Save games and replays. Requests name a file of the game's "Saves"
    // folder (a plain file name: others are refused, as is every request
    // while a network session is connected) and are carried out at the head
    // of the next update; the last request of a frame wins.
    bool RequestSave(const Core::String& name);
    bool RequestLoad(const Core::String& name);
    // Writes the running game to the path (through a temporary file that
    // replaces the old one only when complete; the folder is made when
    // missing). False, the previous file kept, when that fails.
    bool SaveToFile(const Core::String& path);
    // Reads the whole file before anything changes; false, with the running
    // level left running, for a missing or damaged file.
    bool LoadFromFile(const Core::String& path);
    // Recording: the game is saved as <name>_gameSaved, then each frame's
    // input and dt are kept until the stop writes <name>_replayData.
    void ReplayRecordingStart(const Core::String& name);
    void ReplayRecordingStop();
    // Playing: the running game is saved as "gameSaved_OnReplayStart" (the
    // replay does not start when that fails), <name>_gameSaved is loaded and
    // the recorded input and frame times drive the game until they run out
    // or the break key is pressed; then the saved game comes back.
    void ReplayStart(const Core::String& name);
    void ReplayStop();
    // The files of the saves folder that are neither a replay's start nor
    // its data, and the names of the replays.
    static void GetSavedGames(std::vector<Core::String>& names);
    static void GetReplayFiles(std::vector<Core::String>& names);
    void WriteReplayFile();
    void OpenReplayFile();
    void ProcessFileRequests();
    void PlayBackInput(float& dt);
    void RecordInput(float dt);
    bool IsRecording() const { return recording != 0; }
    bool IsPlaying() const { return playing != 0; }
    const std::vector<ReplayFrame>& GetReplayFrames() const { return replayFrames; }

    // Network sessions. The game's message callback turns each session
    // message into a call of the network hook of its kind.
    static bool OnNetworkMessage(NetMessage* message);
    // Ends any session, then starts a client session that listens for the
    // announcements of hosts; the identifier names this game's sessions.
    bool NetworkStart(const Core::String& networkID);
    // Replaces the running session (one must run) by a hosted one announced
    // on the local network; the host's player takes `playerName`.
    bool HostNetworkGame(const Core::String& sessionName, const Core::String& playerName,
                         const Core::String& password, uint32_t maxPlayers);
    // Joins the host of a session heard of; blocks until the host answers.
    bool JoinNetworkGame(const Core::String& playerName, const ZemBroadcast& session,
                         const Core::String& password);
    bool NetworkShutdown();
    bool IsNetworkGame() const;
    bool IsServer() const;
    // The sessions of this game heard of (those announcing its network
    // identifier), rebuilt every frame after the session update.
    void UpdateOnlineSessions();
    uint32_t GetOnlineSessionsCount() const { return static_cast<uint32_t>(onlineSessions.size()); }
    // A copy of entry i; an empty record out of range.
    ZemBroadcast GetOnlineSession(uint32_t index) const;
    // The UDP port announcements travel on (3000 unless a test sets another).
    void SetDiscoveryPort(uint16_t port) { discoveryPort = port; }

private:
    // The session layer's view of the game: a host announces the current
    // level's name, a client follows the host's.
    class LevelLink : public NetworkGameLink
    {
    public:
        explicit LevelLink(Game& owner) : game(owner) {}
        Core::String GetCurrentLevelName() override;
        void GoToLevel(const Core::String& levelName) override { game.GoToLevel(levelName); }

    private:
        Game& game;
    };

    void StartLevel();
    // The switch's first steps: the HUD cleared, the level ended and
    // unloaded, the engines and input reset, the collision assets freed.
    void EndCurrentLevel();
    // The end of the game, once: the HUD, the session, the level (with its
    // hooks when asked), the assets, the factory, the engines in shutdown
    // order and the managed objects; what is already gone is skipped.
    void EndGame(bool runEndHooks);
    void RequestLevel(uint32_t index);
    // The game holds its physics engine by a counted reference, which a
    // script given the engine shares.
    void ReleasePhysicsEngine();
    // The staged load: read and check into staging objects, then (only when
    // all went well) close the running level and take the staged state.
    struct StagedSave;
    // Where the save's bytes end: a file of its own ends with them.
    enum class SaveEnd
    {
        Anywhere,
        AtTheEndOfTheFile,
    };
    bool LoadSaveGame(Core::File& file, SaveEnd end);
    // The save game's fields from the level on (see Save).
    void WriteSaveGameFromTheLevelOn(Core::File& file);
    // Puts the staged engines in the running ones' place, or back.
    void ExchangeEngines(StagedSave& staged);
    // The engines in use get a generation of their own (see
    // Zemira_EngineAccess.h); or take one back.
    static uint32_t StartEngineGeneration();
    static void ResumeEngineGeneration(uint32_t generation);
    // Reads the fields, then checks the whole read (the objects' links, and
    // where it ended).
    bool ReadSaveGame(Core::File& file, StagedSave& staged, SaveEnd end);
    void ReadSaveGameFields(Core::File& file, StagedSave& staged);
    void TakeSaveGame(StagedSave& staged);
    // What the read's scripts made and kept takes the collision slots it
    // would have taken had they made nothing else, and what they let go of
    // gives its slots back: saving right after the load gives the bytes
    // loaded.
    void SeatWhatTheReadMade(const std::vector<Collision2D::CollisionLayer::SlotOrder>& slotOrder);
    // Takes back what the read's scripts handed the game: the game keeps
    // what it kept. A refused read ends the objects it made; an accepted
    // one ends those that objects the game keeps stand for (see
    // StandFileObjectsForCopies), which the scripts then hold in their
    // place, and keeps those handed over under a name and of a class it
    // keeps nothing of.
    void TakeBackWhatTheReadHandedTheGame(bool refused, StagedSave& staged);
    // The live objects the game keeps with parts in the engines of that
    // generation, by the name it keeps each under and its class.
    using KeptByName = std::map<std::pair<std::string, std::string>, std::vector<GameObject*>>;
    KeptByName KeptByTheGameByName(uint32_t generation) const;
    // Copies the read's scripts put where the file has objects of their own
    // stand for those, and copies handed to the game for objects it keeps
    // (see ReadCopyMatches): placed into a layer, an object of the file in
    // that layer (the file's layer of its place, for one of the running
    // level's) of the copy's class and name that bears the id of no object
    // the scripts copied; mounted on a support, such a rider of
    // the support (the file's object of its id and name, for one of the
    // running game's); handed to the game, a live object it keeps under that
    // name. Those of the file stand for them at once, the game's once the
    // file is taken.
    void StandFileObjectsForCopies(StagedSave& staged);
    std::vector<GameObject*> FileObjectsStandingFor(const GameObject& copy, Core::Object& place,
                                                    const StagedSave& staged,
                                                    const std::unordered_set<uint32_t>& sources) const;
    // The ids the file's objects and the game's bear (see ReadCopyMatches).
    std::unordered_map<uint32_t, const GameObject*> IdsInUse(const StagedSave& staged) const;
    // The objects the game keeps, whose parts every save carries.
    std::unordered_set<const Core::Object*> KeptByTheGame() const;
    // An object the game kept through a load takes the parts of the file
    // under those numbers that no other object owns, and stands where they
    // do.
    void RejoinTheGamesObject(GameObject& kept, Collision2D::CollisionHandle handle, uint32_t bodyId);
    // After a load, the collision objects and bodies that no object owns and
    // no record of the file names (by these numbers) go.
    void RemovePartsOfNoObject(const std::unordered_set<Collision2D::CollisionHandle>& namedShapeHandles,
                               const std::unordered_set<uint32_t>& namedBodies);
    // Ties every body and collision object to the object that holds it.
    void RelinkObjects();
    void CancelReplay();
    // During an update that is recorded or played back the game's clocks
    // stand still: at the live reading, or at the one the frame recorded.
    void HoldReplayClock();
    // The random generator at a replay's first frame, after the state it
    // starts from was saved or loaded: a recording notes it, playback puts
    // it back.
    void SyncReplayOrigin();
    // Frame by frame and animation by animation; the list ends empty.
    static void DeleteCollisionActors(std::vector<Collision2D::CollisionActor*>& actors);

    LuaScript* scriptEngine = nullptr;
    ManagedObjects managed{this};
    // Handed to the game by scripts run as a save game is read, until the
    // read takes it back.
    ManagedObjects managedWhileReading{this};
    Core::Pointer<LevelFactory> levelFactory;
    Core::Pointer<Engine::SceneGraph> sceneGraph;
    Collision2D::CollisionEngine* collisionEngine = nullptr;
    Physics2D::PhysicsEngine* physicsEngine = nullptr;
    SoundEngine* soundEngine = nullptr;
    ZemNet* network = nullptr;
    NetworkObjects* networkObjects = nullptr;
    std::vector<ZemBroadcast> onlineSessions;
    uint16_t discoveryPort = 3000;
    Core::Pointer<Level> currentLevel;
    bool readingSaveGame = false;
    EnginesAside enginesAside;
    double lastTime = 0.0;
    double frameTime = 0.0;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t currentLevelIndex = 0;
    uint32_t startingLevelIndex = 0;
    uint32_t requestedLevelIndex = 0;
    uint8_t levelChangePending = 0;
    int32_t fileRequest = 0;
    Core::String savePath;
    Core::String loadPath;
    std::vector<Collision2D::CollisionActor*> collisionAssets;
    uint8_t recording = 0;
    uint8_t playing = 0;
    Core::String replayName;
    uint32_t playbackIndex = 0;
    std::vector<ReplayFrame> replayFrames;
    ReplayOrigin replayOrigin;
    GUI::HUD* hud = nullptr;
    LevelLink levelLink{*this};
};
} // namespace Zemira
