/*
 * Supplies the table of render-state cases that the value tests run through. MakeStateCase hides a
 * concrete state class behind functions that create and compare objects, so a test can treat the
 * kinds alike through the State base class. AllStateCases collects the entries, and a new kind is
 * covered by adding one there. Copies of a case share its changed state, so a test that wants to
 * alter that state clones it first.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "render/renderer/Renderer_States.h"

// One case per render-state kind: a state with every field off its default,
// a freshly made one of the same class, and a value comparison.
struct StateCase
{
    // Also ends up in the names of the parameterised tests, so it must be unique and made of
    // letters, digits and underscores.
    std::string name;
    // Copying a case copies this pointer, not the state behind it.
    Core::Pointer<Renderer::State> changed;
    // Gives a new object on each call, so the caller may change what it gets.
    std::function<Core::Pointer<Renderer::State>()> make;
    // False when the values differ, and also when either state is not of the case's class.
    std::function<bool(const Renderer::State&, const Renderer::State&)> same;
};

// Lets GoogleTest print a case by its name instead of as raw bytes.
inline std::ostream& operator<<(std::ostream& out, const StateCase& c)
{
    return out << c.name;
}

// Builds the case for class T, which needs a default constructor and an operator==. Callers name T
// explicitly, because it cannot be deduced from a lambda passed as a std::function.
template <class T> StateCase MakeStateCase(const std::string& name, const std::function<void(T&)>& change)
{
    Core::Pointer<T> changed = new (__FILE__, __LINE__) T();
    // The change runs once, here; the case keeps its result and not the function.
    change(*changed);
    return {name, changed, [] { return Core::Pointer<Renderer::State>(new (__FILE__, __LINE__) T()); },
            [](const Renderer::State& a, const Renderer::State& b)
            {
                // The cast gives null for an unrelated class, and the null checks come before the
                // comparison that dereferences both. A class derived from T would pass too, so a
                // test for the exact class has to compare typeid as well.
                const T* x = dynamic_cast<const T*>(&a);
                const T* y = dynamic_cast<const T*>(&b);
                return x && y && *x == *y;
            }};
}

// The unit classes have the same field names, so one set of changes serves them all and only the
// class and the name vary.
template <class T> StateCase TextureUnitCase(const std::string& name)
{
    return MakeStateCase<T>(name,
                            [](T& s)
                            {
                                s.environmentMode = 2;
                                s.filter = 1;
                                // wrapS and wrapT start at 0 and get different values, so a mix-up
                                // of the two directions shows.
                                s.wrapS = 2;
                                s.wrapT = 1;
                                s.enabled = true;
                                s.generateCoordinates = true;
                                s.oneDimensional = true;
                            });
}

// Every kind, each field changed. The values are ones OpenGL keeps exactly.
inline std::vector<StateCase> AllStateCases()
{
    using namespace Renderer;
    // Each call builds new state objects, so two lists share nothing, while copies within one list
    // do.
    return {
        MakeStateCase<Material>("Material",
                                [](Material& s)
                                {
                                    // The components are sums of powers of two, which a float
                                    // holds exactly. That is why the states can be compared with
                                    // == and no tolerance.
                                    s.ambient = Math::Vector4D(0.5f, 0.25f, 0.125f, 1.0f);
                                    s.diffuse = Math::Vector4D(0.25f, 0.5f, 0.75f, 0.5f);
                                    s.specular = Math::Vector4D(1.0f, 0.5f, 0.0f, 1.0f);
                                    s.emission = Math::Vector4D(0.0f, 0.25f, 0.0f, 1.0f);
                                    // Lies within the range of 0 to 128 that OpenGL accepts for
                                    // shininess.
                                    s.shininess = 32.0f;
                                }),
        MakeStateCase<NormalizeNormalsState>("NormalizeNormals",
                                             [](NormalizeNormalsState& s) { s.enabled = true; }),
        MakeStateCase<LightingState>("Lighting",
                                     [](LightingState& s)
                                     {
                                         s.ambient = Math::Vector4D(0.5f, 0.25f, 0.75f, 1.0f);
                                         // True by default, so false is the change here.
                                         s.localViewer = false;
                                         s.enabled = true;
                                     }),
        TextureUnitCase<TextureUnit0State>("TextureUnit0"),
        TextureUnitCase<TextureUnit1State>("TextureUnit1"),
        TextureUnitCase<TextureUnit2State>("TextureUnit2"),
        TextureUnitCase<TextureUnit3State>("TextureUnit3"),
        TextureUnitCase<TextureUnit4State>("TextureUnit4"),
        TextureUnitCase<TextureUnit5State>("TextureUnit5"),
        TextureUnitCase<TextureUnit6State>("TextureUnit6"),
        TextureUnitCase<TextureUnit7State>("TextureUnit7"),
        MakeStateCase<LineState>("Line", [](LineState& s) { s.width = 3.0f; }),
        MakeStateCase<PointState>("Point", [](PointState& s) { s.size = 4.0f; }),
        MakeStateCase<DitheringState>("Dithering", [](DitheringState& s) { s.enabled = false; }),
        MakeStateCase<TriangleOffsetState>("TriangleOffset",
                                           [](TriangleOffsetState& s)
                                           {
                                               // Both fields start at 0; different values show if
                                               // factor and units are exchanged.
                                               s.factor = 1.5f;
                                               s.units = 2.0f;
                                               s.enabled = true;
                                           }),
        MakeStateCase<StencilBufferState>("StencilBuffer",
                                          [](StencilBufferState& s)
                                          {
                                              s.function = 3;
                                              // The three operations start at 0 and get 1, 2 and
                                              // 5, so one stored in the place of another is
                                              // noticed.
                                              s.failOperation = 1;
                                              s.depthFailOperation = 2;
                                              s.depthPassOperation = 5;
                                              s.reference = 5;
                                              // Both masks start with all 32 bits set. 0x0F keeps
                                              // bits 0 to 3 and 0x3C bits 2 to 5, so they cannot
                                              // be confused, and both fit an 8-bit stencil buffer.
                                              s.mask = 0x0F;
                                              s.writeMask = 0x3C;
                                              s.enabled = true;
                                          }),
        MakeStateCase<DepthBufferState>("DepthBuffer",
                                        [](DepthBufferState& s)
                                        {
                                            s.function = 5;
                                            // Both flags default to true, so they are switched
                                            // off, unlike the enabled flags of stencil or fog.
                                            s.testEnabled = false;
                                            s.writeEnabled = false;
                                        }),
        MakeStateCase<ShadingState>("Shading", [](ShadingState& s) { s.mode = 0; }),
        MakeStateCase<FillingState>("Filling", [](FillingState& s) { s.mode = 1; }),
        MakeStateCase<FogState>("Fog",
                                [](FogState& s)
                                {
                                    s.mode = 2;
                                    s.color = Math::Vector4D(0.5f, 0.25f, 0.0f, 1.0f);
                                    // The default range is 0 to 100, so both ends move.
                                    s.start = 10.0f;
                                    s.end = 50.0f;
                                    s.density = 0.5f;
                                    s.enabled = true;
                                }),
        MakeStateCase<CullingState>("Culling",
                                    [](CullingState& s)
                                    {
                                        s.face = 1;
                                        // Culling is on by default, so the case turns it off.
                                        s.enabled = false;
                                    }),
        MakeStateCase<AlphaTestingState>("AlphaTesting",
                                         [](AlphaTestingState& s)
                                         {
                                             s.function = 4;
                                             // OpenGL clamps the alpha reference to 0 to 1, so a
                                             // value outside that range would not come back
                                             // unchanged.
                                             s.reference = 0.5f;
                                             s.enabled = true;
                                         }),
        MakeStateCase<AlphaBlendingState>("AlphaBlending",
                                          [](AlphaBlendingState& s)
                                          {
                                              // The pair (1, 3) replaces the default (6, 7), and
                                              // its two numbers differ so that source and
                                              // destination cannot be swapped unseen.
                                              s.sourceFactor = 1;
                                              s.destinationFactor = 3;
                                              s.enabled = true;
                                          }),
        MakeStateCase<ScissorState>("Scissor", [](ScissorState& s) { s = ScissorState(3, 4, 20, 10, true); }),
        MakeStateCase<ColorMaskState>("ColorMask",
                                      [](ColorMaskState& s)
                                      {
                                          // Green and alpha stay true. The mix shows a mask
                                          // written to the wrong channel, such as red's to green,
                                          // which an all-false mask would hide.
                                          s.red = false;
                                          s.blue = false;
                                      }),
        MakeStateCase<CurrentColorState>("CurrentColor", [](CurrentColorState& s)
                                         { s.color = Math::Vector4D(0.5f, 0.25f, 0.75f, 0.5f); }),
    };
}
