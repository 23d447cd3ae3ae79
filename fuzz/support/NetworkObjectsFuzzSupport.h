#pragma once

// What the networked-object fuzz targets share: a level of two layers with
// a keeper of networked objects and its prototypes, emptied between inputs,
// and the message ids the inputs aim at.
#include <cstdint>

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

struct ObjectLevel
{
    explicit ObjectLevel(Zemira::ZemNet& network)
        : level(new (__FILE__, __LINE__) Zemira::Level()), objects(network, [this] { return level.Get(); })
    {
        level->AddLayer(new (__FILE__, __LINE__) Zemira::Layer(0.0f));
        level->AddLayer(new (__FILE__, __LINE__) Zemira::Layer(1.0f));
        objects.AddBaseNetObject(new (__FILE__, __LINE__) Zemira::GameObject(), "Ball");
        objects.AddBaseNetObject(new (__FILE__, __LINE__) Zemira::Text(), "Label");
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

    Core::Pointer<Zemira::Level> level;
    Zemira::NetworkObjects objects;
};
} // namespace NetworkObjectsFuzz
