#pragma once

#include "foundation/core/Core_Pointer.h"
#include "framework/objects/Zemira_GameObject.h"
#include "render/scene/Engine_Circle.h"

namespace Zemira
{
// A circle outline centred on the object's position, drawn in the object's
// modulation colour and opacity; the framework's debug displays show
// collision circles with it.
class Circle : public GameObject
{
public:
    // The class registry's circle: no node and no radius until a load.
    Circle();
    // An outline of that radius in 5-degree steps.
    explicit Circle(float radius);
    Circle(const Circle& source);

    Core::Object* Clone() const override;
    // The radius follows the game object's part; a load makes a new outline.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::Circle"; }
    uint32_t GetSize() const override { return sizeof(Circle); }
    void ApplyAppearance(float dt) override;

    // The outline is rebuilt at once; the position stays.
    void SetRadius(float value);
    float GetRadius() const { return radius; }
    Engine::Circle* GetNode() const { return node.Get(); }

private:
    Core::Pointer<Engine::Circle> node;
    float radius = 0.0f;
};
} // namespace Zemira
