// Fuzz target: a save game loaded into a running game. Checks, beyond the
// sanitizers: a refused file leaves the running level, its objects and the
// object-id counter as they were; a loaded game plays a few frames, and the
// game it replaced comes back from its own save afterwards.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/Zemira_Game.h"
#include "framework/Zemira_Layer.h"
#include "framework/Zemira_Level.h"
#include "framework/Zemira_LevelFactory.h"
#include "framework/Zemira_Sprite.h"
#include "framework/Zemira_SpriteAnimation.h"

namespace
{
// One level: a layer holding a named object and a sprite.
class OneLevel : public Zemira::LevelFactory
{
public:
    uint32_t GetLevelCount() override { return 1; }
    Zemira::Level* CreateLevel(uint32_t) override
    {
        auto* level = new Zemira::Level();
        level->SetName("fuzz");
        auto* layer = new Zemira::Layer();
        level->AddLayer(layer);
        layer->SetCollisionProperties(Math::Vector2D(-512, -384), 1024, 768, 100);
        auto* object = new Zemira::GameObject();
        object->SetName("marker");
        layer->AddGameObject(object);
        auto* sprite = new Zemira::Sprite(std::vector<Core::Pointer<Zemira::SpriteAnimation>>());
        sprite->SetPosition(Math::Point2D(3, 4));
        layer->AddGameObject(sprite);
        return level;
    }
    bool GetLevelIndex(const Core::String& name, uint32_t* index) override
    {
        *index = 0;
        return name == "fuzz";
    }
};

std::vector<uint8_t> Saved(Zemira::Game& game)
{
    Core::MemoryFile out;
    game.Save(out);
    return std::vector<uint8_t>(out.GetData(), out.GetData() + out.GetSize());
}

size_t ObjectCount(const Zemira::Level& level)
{
    std::vector<Zemira::GameObject*> objects;
    level.GetGameObjects(objects);
    return objects.size();
}

Zemira::Game& RunningGame()
{
    static Zemira::Game* game = []
    {
        Engine::ApplicationSettings settings;
        settings.width = 64;
        settings.height = 48;
        settings.fullScreen = false;
        settings.verticalSync = false;
        auto* made = new Zemira::Game(new OneLevel(), settings, 0);
        made->Step();
        made->Update(1.0f / 60.0f);
        return made;
    }();
    return *game;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
        return 0;
    Zemira::Game& game = RunningGame();
    static const std::vector<uint8_t> baseline = Saved(game);
    Zemira::Level* running = game.GetCurrentLevel();
    const size_t objects = ObjectCount(*running);
    const uint32_t idCounter = Zemira::GameObject::GetIdCounter();

    Core::MemoryFile file(data, static_cast<uint32_t>(size));
    game.Load(file);
    if (file.HasFailed())
    {
        if (game.GetCurrentLevel() != running || ObjectCount(*running) != objects ||
            Zemira::GameObject::GetIdCounter() != idCounter)
            __builtin_trap();
        return 0;
    }
    for (int frame = 0; frame < 2; ++frame)
        game.Update(1.0f / 60.0f);
    // The next input starts from the same game again.
    Core::MemoryFile back(baseline.data(), static_cast<uint32_t>(baseline.size()));
    game.Load(back);
    if (back.HasFailed())
        __builtin_trap();
    return 0;
}
