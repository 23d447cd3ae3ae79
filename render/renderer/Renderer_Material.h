/*
 * Holds the surface colours and shininess as one state object, built from defaults or from all
 * five values, with its kind reported as Material.
 */
#pragma once

#include "foundation/math/Math_Vector4D.h"
#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// Lighting material of front and back faces: four colours and the shininess.
class Material : public State
{
public:
    Math::Vector4D ambient{0.2f, 0.2f, 0.2f, 1.0f};
    // These defaults are OpenGL's own initial material values; Reset gives 0 here instead.
    Math::Vector4D diffuse{0.8f, 0.8f, 0.8f, 1.0f};
    Math::Vector4D specular{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Vector4D emission{0.0f, 0.0f, 0.0f, 1.0f};
    // The exponent of the specular highlight: OpenGL accepts 0 to 128, and higher values give a
    // smaller, sharper spot.
    float shininess = 0.0f;

    Material() = default;
    Material(const Math::Vector4D& ambient, const Math::Vector4D& diffuse, const Math::Vector4D& specular,
             const Math::Vector4D& emission, float shininess);
    Material(const Material& other) = default;
    Material& operator=(const Material& other);

    Core::Object* Clone() const override;
    void Apply(IRenderer& renderer) const override;
    void Capture(IRenderer& renderer) override;
    void Reset() override;
    StateKind GetKind() const override { return StateKind::Material; }

    bool operator==(const Material& other) const;
};
} // namespace Renderer
