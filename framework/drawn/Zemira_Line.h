#pragma once

#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Point2D.h"
#include "framework/objects/Zemira_GameObject.h"
#include "render/scene/Engine_Lines.h"

namespace Zemira
{
// One straight segment drawn in the object's modulation colour and opacity.
// Its points are in the object's own coordinates; a line left at position
// (0, 0) draws between world points. The framework's debug displays show
// collision segments and rectangles with it.
class Line : public GameObject
{
public:
    // The class registry's line: no node until a load.
    Line();
    Line(const Math::Point2D& start, const Math::Point2D& end);
    Line(const Line& source);

    Core::Object* Clone() const override;
    // The start and end points follow the game object's part; a load makes
    // a new segment.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::Line"; }
    uint32_t GetSize() const override { return sizeof(Line); }
    void ApplyAppearance(float dt) override;

    void SetStartPoint(const Math::Point2D& point);
    void SetEndPoint(const Math::Point2D& point);
    // (0, 0) without a node.
    Math::Point2D GetStartPoint() const;
    Math::Point2D GetEndPoint() const;
    Engine::Lines* GetNode() const { return node.Get(); }

private:
    Core::Pointer<Engine::Lines> node;
};
} // namespace Zemira
