// The play level's builds: the grid and the acts, the final act and the time
// trial's objectives, each laid out in one update by copying templates.
#include <vector>

#include "framework/loop/Zemira_Random.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "game/actors/The_Varnok_Act1TriggerClass.h"
#include "game/actors/The_Varnok_Act2TriggerClass.h"
#include "game/actors/The_Varnok_Act3TriggerClass.h"
#include "game/actors/The_Varnok_Act4TriggerClass.h"
#include "game/actors/The_Varnok_EndSpawnClass.h"
#include "game/actors/The_Varnok_EnemySpawnClass.h"
#include "game/actors/The_Varnok_PlayerClass.h"
#include "game/actors/The_Varnok_RoomClass.h"
#include "game/actors/The_Varnok_SmokeClass.h"
#include "game/actors/The_Varnok_TimeAttackTrigger.h"
#include "game/levels/The_Varnok_Level1.h"
#include "game/levels/The_Varnok_MyGame.h"
#include "game/levels/The_Varnok_RoomReach.h"

namespace
{
const Math::Point2D kAct1Corner(-1024.0f, 1024.0f);
const Math::Point2D kAct2Corner(1024.0f, -1024.0f);
const Math::Point2D kAct3Corner(1024.0f, 1024.0f);
const Math::Point2D kAct4Corner(-1024.0f, -1024.0f);

// A grid room's frame, a third each: four-way (0, for a draw of 0 or 3),
// east-west (1) or north-south (2).
uint32_t DrawRoomFrame()
{
    const int32_t draw = Zemira::RandomIntRange(0, 3);
    return draw == 1 || draw == 2 ? static_cast<uint32_t>(draw) : 0u;
}

// How many times the act-1 build draws the grid's rooms at most.
constexpr int32_t kMostRoomDraws = 1000;

// The draws of RandomIntRange(0, 10) that place a spawn on a cell.
constexpr int32_t kAct3SpawnDraws = 3;
constexpr int32_t kAct4SpawnDraws = 5;
constexpr int32_t kObjectiveSpawnDraws = 7;

// A copy of the level's template of that name and class, null when the
// level has none. Counted: a copy that never reaches a layer is freed.
template <class T> Core::Pointer<T> CopyOf(const char* templateName)
{
    const T* source = FindObject<T>(templateName);
    if (!source)
        return nullptr;
    return Core::Pointer<T>(dynamic_cast<T*>(source->Clone()));
}

// Names the copy, shows it when asked and puts it in place (x, then y).
template <class T>
void Prepare(const Core::Pointer<T>& copy, const char* name, const Math::Point2D& at, bool show)
{
    if (!copy)
        return;
    if (show)
        copy->SetVisible(true);
    copy->SetName(name);
    copy->SetPositionX(at.x);
    copy->SetPositionY(at.y);
}

// The glow that marks the current trigger.
Core::Pointer<Zemira::ParticleSystem> MakeGlow(const char* name, const Math::Point2D& at)
{
    Core::Pointer<Zemira::ParticleSystem> glow = CopyOf<Zemira::ParticleSystem>("particleSystem0");
    Prepare(glow, name, at, true);
    return glow;
}

// A copy that keeps its template's name, placed there.
template <class T> Core::Pointer<T> CopyInPlace(const char* templateName, const Math::Point2D& at)
{
    Core::Pointer<T> copy = CopyOf<T>(templateName);
    if (copy)
        copy->SetPosition(at);
    return copy;
}
} // namespace

void Level1::AddToPlayLayer(Zemira::GameObject* object)
{
    Zemira::Layer* layer = GetLayer(Core::String("layer1"));
    if (object && layer)
        layer->AddGameObject(object, false);
}

void Level1::DestroyAllNamed(const char* name)
{
    std::vector<Zemira::GameObject*> objects;
    GetGameObjectsByName(name, objects);
    for (Zemira::GameObject* object : objects)
        object->Destroy();
}

void Level1::PlaceActTrigger(const char* triggerName, const Math::Point2D& corner)
{
    Core::Pointer<Zemira::Sprite> trigger = CopyInPlace<Zemira::Sprite>(triggerName, corner);
    Core::Pointer<Zemira::ParticleSystem> glow = MakeGlow("act", corner);
    AddToPlayLayer(trigger.Get());
    AddToPlayLayer(glow.Get());
}

void Level1::EncloseAt(const Math::Point2D& place)
{
    Core::Pointer<RoomClass> cage = CopyOf<RoomClass>("room0");
    if (!cage)
        return;
    cage->SetVisible(true);
    cage->SetName("ActEnclosedRoom");
    cage->SetPosition(place);
    cage->SetCurrentFrameIndex(kCageFrame, false);
    cage->SetZOrder(kCageZOrder);
    AddToPlayLayer(cage.Get());
}

void Level1::ScatterSpawns(int32_t threshold, const char* spawnName, const char* smokeName)
{
    for (int32_t column = 0; column < kGridSize; ++column)
    {
        for (int32_t row = 0; row < kGridSize; ++row)
        {
            if (Zemira::RandomIntRange(0, 10) > threshold)
                continue;
            const Math::Point2D centre = GetCellCentre(column, row);
            Core::Pointer<EnemySpawnClass> spawn = CopyOf<EnemySpawnClass>("trigger");
            Prepare(spawn, spawnName, centre, false);
            Core::Pointer<SmokeClass> smoke = CopyOf<SmokeClass>("smoke0");
            Prepare(smoke, smokeName, centre, true);
            AddToPlayLayer(smoke.Get());
            AddToPlayLayer(spawn.Get());
        }
    }
}

bool Level1::ReachesEveryActCorner(const std::vector<uint32_t>& frames)
{
    const int32_t middle = kGridSize / 2;
    const RoomReach reach(kGridSize, frames, middle, middle);
    for (const Math::Point2D& corner : {kAct1Corner, kAct2Corner, kAct3Corner, kAct4Corner})
    {
        const auto column = static_cast<int32_t>(corner.x / kCellSpacing) + middle;
        const auto row = static_cast<int32_t>(corner.y / kCellSpacing) + middle;
        if (!reach.Reaches(column, row))
            return false;
    }
    return true;
}

void Level1::BuildAct1()
{
    std::vector<Core::Pointer<RoomClass>> rooms;
    std::vector<uint32_t> frames;
    for (int32_t column = 0; column < kGridSize; ++column)
    {
        for (int32_t row = 0; row < kGridSize; ++row)
        {
            const Math::Point2D centre = GetCellCentre(column, row);
            Core::Pointer<RoomClass> room = CopyOf<RoomClass>("room0");
            Prepare(room, "room", centre, true);
            Core::Pointer<Zemira::Sprite> ceiling = CopyOf<Zemira::Sprite>("ceiling0");
            Prepare(ceiling, "ceiling", centre, true);
            frames.push_back(DrawRoomFrame());
            AddToPlayLayer(room.Get());
            AddToPlayLayer(ceiling.Get());
            rooms.push_back(room);
        }
    }
    // A grid that shuts the player in, or away from a corner, is drawn
    // again, the frames alone, cell by cell in the same order (the rooms
    // made above stay); about one run in 57 needs it, and a thousand draws
    // in a row that all fail never come (the bound only keeps a broken
    // random source from hanging the start). The rooms take their frames
    // before their first update.
    roomDraws = 1;
    while (!ReachesEveryActCorner(frames) && roomDraws < kMostRoomDraws)
    {
        for (uint32_t& frame : frames)
            frame = DrawRoomFrame();
        ++roomDraws;
    }
    for (size_t i = 0; i < rooms.size(); ++i)
    {
        if (rooms[i])
            rooms[i]->SetCurrentFrameIndex(frames[i], false);
    }
    EncloseAt(Math::Point2D(0.0f, 0.0f));
    PlaceActTrigger("act1", kAct1Corner);
    GetGame()->act1BuildPending = 0;
}

void Level1::BuildAct2()
{
    PlaceActTrigger("act2", kAct2Corner);
    // One spawn point waits at the act-2 trigger.
    Core::Pointer<EnemySpawnClass> spawn = CopyInPlace<EnemySpawnClass>("trigger", kAct2Corner);
    Core::Pointer<SmokeClass> smoke = CopyOf<SmokeClass>("smoke0");
    Prepare(smoke, "smokeAct", kAct2Corner, true);
    AddToPlayLayer(smoke.Get());
    AddToPlayLayer(spawn.Get());
    EncloseAt(kAct1Corner);
    GetGame()->act2BuildPending = 0;
}

void Level1::BuildAct3()
{
    PlaceActTrigger("act3", kAct3Corner);
    ScatterSpawns(kAct3SpawnDraws, "triggerAct", "smokeAct");
    EncloseAt(kAct2Corner);
    GetGame()->act3BuildPending = 0;
}

void Level1::BuildAct4()
{
    DestroyAllNamed("smokeAct");
    DestroyAllNamed("triggerAct");
    PlaceActTrigger("act4", kAct4Corner);
    ScatterSpawns(kAct4SpawnDraws, "triggerAct", "smokeAct");
    EncloseAt(kAct3Corner);
    GetGame()->act4BuildPending = 0;
}

void Level1::BuildFinalAct()
{
    DestroyAllNamed("ceiling");
    for (int32_t column = 0; column < kGridSize; ++column)
    {
        for (int32_t row = 0; row < kGridSize; ++row)
        {
            const Math::Point2D centre = GetCellCentre(column, row);
            Core::Pointer<EndSpawnClass> spawn = CopyOf<EndSpawnClass>("endTrigger");
            Prepare(spawn, "endTrigger1", centre, false);
            Core::Pointer<SmokeClass> smoke = CopyOf<SmokeClass>("smoke0");
            Prepare(smoke, "smoke5", centre, true);
            AddToPlayLayer(smoke.Get());
            AddToPlayLayer(spawn.Get());
        }
    }
    if (PlayerClass* player = FindObject<PlayerClass>("player"))
        player->speed = kFinalActSpeed;
    GetGame()->finalActBuildPending = 0;
}

void Level1::BuildObjective()
{
    DestroyAllNamed("smokeAttack");
    DestroyAllNamed("dynamicTrigger");
    const int32_t middle = kGridSize / 2;
    objectiveX = Zemira::RandomIntRange(-middle, middle) * static_cast<int32_t>(kCellSpacing);
    objectiveY = Zemira::RandomIntRange(-middle, middle) * static_cast<int32_t>(kCellSpacing);
    const Math::Point2D at(static_cast<float>(objectiveX), static_cast<float>(objectiveY));

    Core::Pointer<TimeAttackTrigger> trigger = CopyInPlace<TimeAttackTrigger>("timeAttackTrigger", at);
    Core::Pointer<Zemira::ParticleSystem> glow = MakeGlow("actAttack", at);
    AddToPlayLayer(trigger.Get());
    AddToPlayLayer(glow.Get());
    ScatterSpawns(kObjectiveSpawnDraws, "dynamicTrigger", "smokeAttack");
    GetGame()->objectiveFound = 0;
}
