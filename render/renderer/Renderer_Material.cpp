/*
 * Copies, compares and resets a surface's colours and shininess, and exchanges them with a
 * renderer through Apply and Capture. A default-built material and a reset one hold different
 * diffuse colours.
 */
#include "render/renderer/Renderer_Material.h"

#include "render/renderer/Renderer_IRenderer.h"
#include "render/renderer/Renderer_SameColor.h"

namespace Renderer
{
Material::Material(const Math::Vector4D& ambient, const Math::Vector4D& diffuse,
                   const Math::Vector4D& specular, const Math::Vector4D& emission, float shininess)
    : ambient(ambient), diffuse(diffuse), specular(specular), emission(emission), shininess(shininess)
{
}

// Copies the five settings only; the base class's assignment is not called.
Material& Material::operator=(const Material& other)
{
    ambient = other.ambient;
    diffuse = other.diffuse;
    specular = other.specular;
    emission = other.emission;
    shininess = other.shininess;
    return *this;
}

// The new object holds its own copy of the values, so changing it leaves this one alone.
Core::Object* Material::Clone() const
{
    return new (__FILE__, __LINE__) Material(*this);
}

void Material::Apply(IRenderer& renderer) const
{
    renderer.SetMaterial(*this);
}

void Material::Capture(IRenderer& renderer)
{
    renderer.GetMaterial(*this);
}

// Sets each field by hand, because assigning Material() would bring back the header's diffuse of
// 0.8.
void Material::Reset()
{
    // Reset differs from the values the renderer starts with: no diffuse reflection.
    ambient = Math::Vector4D(0.2f, 0.2f, 0.2f, 1.0f);
    diffuse = Math::Vector4D(0.0f, 0.0f, 0.0f, 1.0f);
    specular = Math::Vector4D(0.0f, 0.0f, 0.0f, 1.0f);
    emission = Math::Vector4D(0.0f, 0.0f, 0.0f, 1.0f);
    shininess = 0.0f;
}

bool Material::operator==(const Material& other) const
{
    return SameColor(ambient, other.ambient) && SameColor(diffuse, other.diffuse) &&
           SameColor(specular, other.specular) && SameColor(emission, other.emission) &&
           shininess == other.shininess;
}
} // namespace Renderer
