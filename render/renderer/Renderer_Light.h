/*
 * Plain data for three kinds of light: a shared base with colours and an on/off flag, one class
 * per kind adding its geometry, and a flat record with a field for each setting of the three.
 */
#pragma once

#include "foundation/core/Core_Object.h"
#include "foundation/math/Math_Vector3D.h"
#include "foundation/math/Math_Vector4D.h"

namespace Renderer
{
// A light the renderer sends to OpenGL; the renderer only reads it.
class Light : public Core::Object
{
public:
    Math::Vector4D ambient{0, 0, 0, 1};
    Math::Vector4D diffuse{1, 1, 1, 1};
    Math::Vector4D specular{1, 1, 1, 1};
    // A new light stays off until this is set.
    bool enabled = false;
};

class DirectionalLight : public Light
{
public:
    Math::Vector3D direction{0, 0, -1};
};

class PointLight : public Light
{
public:
    Math::Vector3D position;
    // OpenGL divides the light by constant + linear * d + quadratic * d * d at distance d, so 1,
    // 0, 0 means no fading.
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

class SpotLight : public Light
{
public:
    Math::Vector3D position;
    Math::Vector3D direction{0, 0, -1};
    float exponent = 0.0f;
    // In OpenGL 180 means no cone, light in all directions; a real cone is 0 to 90 degrees.
    float cutoff = 180.0f;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
};

// A light as it is sent to OpenGL.
struct LightParameters
{
    // 0 point, 1 spot, 2 directional.
    int32_t type = 2;
    Math::Vector4D ambient{0, 0, 0, 1};
    Math::Vector4D diffuse{1, 1, 1, 1};
    Math::Vector4D specular{1, 1, 1, 1};
    Math::Vector3D position{0, 0, 0};
    Math::Vector3D direction{0, 0, -1};
    float spotExponent = 0.0f;
    float spotCutoff = 180.0f;
    float constantAttenuation = 1.0f;
    float linearAttenuation = 0.0f;
    float quadraticAttenuation = 0.0f;
    bool enabled = false;
};
} // namespace Renderer
