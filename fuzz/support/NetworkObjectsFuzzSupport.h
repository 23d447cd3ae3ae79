#pragma once

// What the networked-object fuzz targets share: a level of two layers with
// a keeper of networked objects and its prototypes, emptied after every
// input, and the message ids the inputs aim at.
//
// Every game object a target makes counts itself, so that the cleanup can
// tell it let each one go: an object still held after it (by a layer's
// by-name index, a list of the keeper) would stay for the rest of the run,
// which no leak check sees while something still reaches it. While an
// input runs, every object a layer files by name must bear that name.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/core/Core_Pointer.h"
#include "framework/drawn/Zemira_Text.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "framework/network/Zemira_NetworkObjects.h"
#include "framework/objects/Zemira_GameObject.h"

namespace NetworkObjectsFuzz
{
// The object messages, picked by a record's id when its selector asks for
// one (so most records carry one).
inline int32_t MessageId(uint8_t selector, int32_t id)
{
    static const int32_t kObjectMessages[] = {7, 8, 9, 13, 16};
    return (selector & 0x08) ? id : kObjectMessages[id % 5];
}

// Game objects of the targets alive now: prototypes, their copies, the
// objects a host makes.
inline int64_t liveObjects = 0;

template <class Base> class Counted : public Base
{
public:
    Counted() { ++liveObjects; }
    Counted(const Counted& source) : Base(source) { ++liveObjects; }
    ~Counted() override { --liveObjects; }
    Core::Object* Clone() const override { return new (__FILE__, __LINE__) Counted(*this); }
};

[[noreturn]] inline void Stop(const char* what)
{
    std::fprintf(stderr, "network objects: %s\n", what);
    std::abort();
}

struct ObjectLevel
{
    explicit ObjectLevel(Zemira::ZemNet& network)
        : level(new (__FILE__, __LINE__) Zemira::Level()), objects(network, [this] { return level.Get(); })
    {
        level->AddLayer(new (__FILE__, __LINE__) Zemira::Layer(0.0f));
        level->AddLayer(new (__FILE__, __LINE__) Zemira::Layer(1.0f));
        objects.AddBaseNetObject(new (__FILE__, __LINE__) Counted<Zemira::GameObject>(), "Ball");
        objects.AddBaseNetObject(new (__FILE__, __LINE__) Counted<Zemira::Text>(), "Label");
    }
    // Every networked object and copy leaves; the layers let them go.
    void Empty()
    {
        objects.RemoveNetworkObjects();
        for (uint32_t i = 0; i < level->GetLayersCount(); ++i)
        {
            Zemira::Layer* layer = level->GetLayer(i);
            std::vector<Zemira::GameObject*> live;
            layer->Update(0.0f);
            layer->GetGameObjects(live);
            for (Zemira::GameObject* object : live)
                layer->EraseGameObject(object);
            layer->Update(0.0f);
        }
    }
    // Each object a layer files by name bears that name and has not ended.
    void CheckNameIndexes() const
    {
        for (uint32_t i = 0; i < level->GetLayersCount(); ++i)
        {
            for (const auto& [name, list] : level->GetLayer(i)->GetObjectsByName())
            {
                for (const Core::Pointer<Zemira::GameObject>& object : list)
                {
                    if (object->GetName() != name)
                        Stop("a layer files an object under a name it does not bear");
                    if (object->IsDestroyed())
                        Stop("a layer files an object that has ended");
                }
            }
        }
    }
    // Empties, then checks that the layers hold nothing and that no object
    // but the prototypes is still alive.
    void EmptyAndCheck()
    {
        Empty();
        for (uint32_t i = 0; i < level->GetLayersCount(); ++i)
        {
            const Zemira::Layer& layer = *level->GetLayer(i);
            if (layer.GetGameObjectCount() || layer.GetPendingAddCount() || layer.GetPendingRemovalCount())
                Stop("a layer keeps objects after the cleanup");
            for (const auto& [name, list] : layer.GetObjectsByName())
                if (!list.empty())
                    Stop("a layer files an object by name after the cleanup");
        }
        if (liveObjects != static_cast<int64_t>(objects.GetBaseNetObjects().size()))
            Stop("an object outlives the cleanup");
    }

    Core::Pointer<Zemira::Level> level;
    Zemira::NetworkObjects objects;
};
} // namespace NetworkObjectsFuzz
