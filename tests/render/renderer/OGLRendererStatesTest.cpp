/*
 * Sets render states on a live OpenGL context and reads the result back from OpenGL itself, not
 * from the renderer's own record. ReadGL gathers the settings into a Snapshot, a map from a
 * setting's name to its numbers, so that tests can compare single entries or the whole state
 * before and after a step. The renderer's record and OpenGL can differ, and several tests pin down
 * when they do. A texture unit's state is sent only when a texture is set, so tests that need it
 * sent set the texture first. The last test runs on a renderer that denies having multitexture.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "render/renderer/Renderer_Effect.h"
#include "render/renderer/Renderer_States.h"
#include "tests/render/renderer/RendererFixture.h"
#include "tests/render/renderer/StateCases.h"
#include "tests/render/renderer/TestDoubles.h"

namespace
{
using namespace Renderer;
using Snapshot = std::map<std::string, std::vector<double>>;

// The buffer holds 16 values, enough for a matrix, so count must not exceed 16. Widening a float
// to double is exact, so fractions such as 0.5 or 0.125 can later be compared with ==.
std::vector<double> Floats(GLenum name, int count)
{
    GLfloat values[16] = {};
    glGetFloatv(name, values);
    return std::vector<double>(values, values + count);
}

// Enums, flags and sizes share the Snapshot's number type: a double holds every 32-bit integer
// exactly, so comparing them with GL constants loses nothing.
std::vector<double> Ints(GLenum name, int count)
{
    GLint values[16] = {};
    glGetIntegerv(name, values);
    return std::vector<double>(values, values + count);
}

// What OpenGL reports for every setting the render states touch, read with
// glGet (texture parameters of the texture bound to 2D on unit 0).
Snapshot ReadGL()
{
    Snapshot s;
    const std::pair<const char*, GLenum> capabilities[] = {
        {"blend", GL_BLEND},
        {"scissor", GL_SCISSOR_TEST},
        {"alphatest", GL_ALPHA_TEST},
        {"cull", GL_CULL_FACE},
        {"fog", GL_FOG},
        {"depthtest", GL_DEPTH_TEST},
        {"stenciltest", GL_STENCIL_TEST},
        {"offsetfill", GL_POLYGON_OFFSET_FILL},
        {"dither", GL_DITHER},
        {"lighting", GL_LIGHTING},
        {"normalize", GL_NORMALIZE},
        {"texture1d", GL_TEXTURE_1D},
        {"texture2d", GL_TEXTURE_2D},
        {"gens", GL_TEXTURE_GEN_S},
        {"gent", GL_TEXTURE_GEN_T},
        {"genr", GL_TEXTURE_GEN_R},
        {"genq", GL_TEXTURE_GEN_Q},
    };
    // The texture targets and the coordinate generation flags belong to the active texture unit,
    // so these entries describe whichever unit is selected at the time of the call.
    for (const auto& [name, capability] : capabilities)
        s[name] = {static_cast<double>(glIsEnabled(capability))};
    s["blendsrc"] = Ints(GL_BLEND_SRC, 1);
    s["blenddst"] = Ints(GL_BLEND_DST, 1);
    s["scissorbox"] = Ints(GL_SCISSOR_BOX, 4);
    s["alphafunc"] = Ints(GL_ALPHA_TEST_FUNC, 1);
    s["alpharef"] = Floats(GL_ALPHA_TEST_REF, 1);
    s["cullface"] = Ints(GL_CULL_FACE_MODE, 1);
    s["fogmode"] = Ints(GL_FOG_MODE, 1);
    s["fogcolor"] = Floats(GL_FOG_COLOR, 4);
    // Three separate queries are packed under one key; the expected values must follow the same
    // order: start, end, density.
    s["fogrange"] = {Floats(GL_FOG_START, 1)[0], Floats(GL_FOG_END, 1)[0], Floats(GL_FOG_DENSITY, 1)[0]};
    s["polygonmode"] = Ints(GL_POLYGON_MODE, 2);
    s["shademodel"] = Ints(GL_SHADE_MODEL, 1);
    s["depthfunc"] = Ints(GL_DEPTH_FUNC, 1);
    s["depthmask"] = Ints(GL_DEPTH_WRITEMASK, 1);
    // The order here is function, reference, read mask, write mask, then the operations for
    // stencil fail, depth fail and depth pass. Expected lists rely on it.
    s["stencil"] = {Ints(GL_STENCIL_FUNC, 1)[0],           Ints(GL_STENCIL_REF, 1)[0],
                    Ints(GL_STENCIL_VALUE_MASK, 1)[0],     Ints(GL_STENCIL_WRITEMASK, 1)[0],
                    Ints(GL_STENCIL_FAIL, 1)[0],           Ints(GL_STENCIL_PASS_DEPTH_FAIL, 1)[0],
                    Ints(GL_STENCIL_PASS_DEPTH_PASS, 1)[0]};
    s["offset"] = {Floats(GL_POLYGON_OFFSET_FACTOR, 1)[0], Floats(GL_POLYGON_OFFSET_UNITS, 1)[0]};
    s["pointsize"] = Floats(GL_POINT_SIZE, 1);
    s["linewidth"] = Floats(GL_LINE_WIDTH, 1);
    s["lightambient"] = Floats(GL_LIGHT_MODEL_AMBIENT, 4);
    s["localviewer"] = Ints(GL_LIGHT_MODEL_LOCAL_VIEWER, 1);
    s["colormask"] = Ints(GL_COLOR_WRITEMASK, 4);
    s["color"] = Floats(GL_CURRENT_COLOR, 4);
    // The colours are read from the back faces and the shininess further down from the front ones,
    // so a setter that wrote the colours for front faces alone would be noticed.
    const std::pair<const char*, GLenum> material[] = {{"ambient", GL_AMBIENT},
                                                       {"diffuse", GL_DIFFUSE},
                                                       {"specular", GL_SPECULAR},
                                                       {"emission", GL_EMISSION}};
    for (const auto& [name, parameter] : material)
    {
        GLfloat values[4] = {};
        glGetMaterialfv(GL_BACK, parameter, values);
        // The prefix keeps the material's ambient colour apart from the light model's, which is
        // stored as "lightambient".
        s[std::string("material ") + name] = std::vector<double>(values, values + 4);
    }
    GLfloat shininess = 0;
    glGetMaterialfv(GL_FRONT, GL_SHININESS, &shininess);
    s["shininess"] = {shininess};
    GLint envMode = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &envMode);
    s["envmode"] = {static_cast<double>(envMode)};
    const std::pair<const char*, GLenum> parameters[] = {{"magfilter", GL_TEXTURE_MAG_FILTER},
                                                         {"minfilter", GL_TEXTURE_MIN_FILTER},
                                                         {"wraps", GL_TEXTURE_WRAP_S},
                                                         {"wrapt", GL_TEXTURE_WRAP_T}};
    for (const auto& [name, parameter] : parameters)
    {
        GLint value = 0;
        // Filters and wraps are stored in the texture object, not in the unit, so binding another
        // texture changes what these entries report.
        glGetTexParameteriv(GL_TEXTURE_2D, parameter, &value);
        s[name] = {static_cast<double>(value)};
    }
    return s;
}

// Differs from TestTexture only in claiming mipmaps, which is what makes the renderer choose a
// mipmapped minification filter.
class MipmappedTexture : public TestTexture
{
public:
    bool HasMipmaps() const override { return true; }
};

class OGLRendererStatesTest : public RendererFixture
{
protected:
    // Sends every current state of the renderer once, so that OpenGL and
    // the renderer agree (OpenGL starts with culling and depth test off).
    // Units 1 to 7 are left out: setting them selects their unit, and the
    // presets use unit 0 only.
    void Synchronise()
    {
        for (const StateCase& c : AllStateCases())
        {
            // rfind with position 0 tests for a prefix: "TextureUnit3" is skipped, while
            // "TextureUnit0" and names without the prefix go on.
            if (c.name.rfind("TextureUnit", 0) == 0 && c.name != "TextureUnit0")
                continue;
            // Capture fills the state from the renderer and Apply sets the same values again. The
            // renderer's record stays as it was, while OpenGL receives it, because setters send
            // even equal values. Unit 0 takes part only if a texture was set beforehand.
            Core::Pointer<State> current = c.make();
            current->Capture(*renderer);
            current->Apply(*renderer);
        }
    }
};
} // namespace

// Applies the changed variant of each state in one go and then compares OpenGL with fixed values.
// Only the keys listed in expected are checked.
TEST_F(OGLRendererStatesTest, EverySetterReachesOpenGL)
{
    Core::Pointer<ITexture> texture = new (__FILE__, __LINE__) TestTexture();
    renderer->SetTexture(0, texture);
    // Used only in the failure message, to tell a setting that never moved from one that moved to
    // a wrong value.
    const Snapshot before = ReadGL();
    for (const StateCase& c : AllStateCases())
    {
        // Another unit's state would leave that unit selected, and ReadGL would then report its
        // settings instead of those of unit 0.
        if (c.name.rfind("TextureUnit", 0) == 0 && c.name != "TextureUnit0")
            continue;
        c.changed->Apply(*renderer);
    }
    const Snapshot after = ReadGL();
    const Snapshot expected = {
        {"normalize", {1}},
        {"lighting", {1}},
        {"lightambient", {0.5, 0.25, 0.75, 1}},
        {"localviewer", {0}},
        {"material ambient", {0.5, 0.25, 0.125, 1}},
        {"material diffuse", {0.25, 0.5, 0.75, 0.5}},
        {"material specular", {1, 0.5, 0, 1}},
        {"material emission", {0, 0.25, 0, 1}},
        {"shininess", {32}},
        // Unit 0 changed with the one-dimensional flag: its 1D target is on
        // with generation of S only; the 2D target's wrap T stays untouched.
        {"texture1d", {1}},
        {"gens", {1}},
        {"gent", {0}},
        {"envmode", {GL_MODULATE}},
        {"linewidth", {3}},
        {"pointsize", {4}},
        {"dither", {0}},
        {"offsetfill", {1}},
        {"offset", {1.5, 2}},
        {"stenciltest", {1}},
        {"stencil", {GL_LEQUAL, 5, 0x0F, 0x3C, GL_ZERO, GL_REPLACE, GL_INVERT}},
        {"depthtest", {0}},
        {"depthmask", {0}},
        {"depthfunc", {GL_GEQUAL}},
        {"shademodel", {GL_FLAT}},
        {"polygonmode", {GL_LINE, GL_LINE}},
        {"fog", {1}},
        {"fogmode", {GL_EXP2}},
        {"fogcolor", {0.5, 0.25, 0, 1}},
        {"fogrange", {10, 50, 0.5}},
        {"cull", {0}},
        {"cullface", {GL_FRONT}},
        {"alphatest", {1}},
        {"alphafunc", {GL_GREATER}},
        {"alpharef", {0.5}},
        {"blend", {1}},
        {"blendsrc", {GL_ONE}},
        {"blenddst", {GL_ONE_MINUS_SRC_COLOR}},
        {"scissor", {1}},
        {"scissorbox", {3, 4, 20, 10}},
        {"colormask", {0, 1, 0, 1}},
        {"color", {0.5, 0.25, 0.75, 0.5}},
    };
    for (const auto& [name, values] : expected)
    {
        // The map's at() throws on a missing key, so a misspelt name in expected ends the test
        // here with that name. before has the same keys as after, since ReadGL always fills the
        // same set.
        ASSERT_TRUE(after.count(name)) << name;
        EXPECT_EQ(after.at(name), values)
            << name << " (was " << ::testing::PrintToString(before.at(name)) << ")";
    }
    // OpenGL keeps an error flag until it is read, so one check at the end covers the calls made
    // before it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A scissor box reaching past the 32-bit limit still holds the window from
// its corner on: OpenGL is given it cut at the limit, and the renderer keeps
// it as it was set.
TEST_F(OGLRendererStatesTest, AScissorBoxPastTheIntegerLimitHoldsTheWindowFromItsCorner)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    // The third and fourth values are a width and a height. 10 + max passes the limit, so the
    // width is cut to max - 10; 20 + (max - 5) is max + 15, so the height is cut to max - 20.
    const ScissorState box(10, 20, max, max - 5, true);
    renderer->SetScissor(box);
    EXPECT_EQ(Ints(GL_SCISSOR_BOX, 4), (std::vector<double>{10, 20, max - 10.0, max - 20.0}));
    // The getter must return the uncut box; a cut one would change the state for whoever saves and
    // restores it.
    ScissorState kept;
    renderer->GetScissor(kept);
    EXPECT_EQ(kept, box);

    // glClear obeys the scissor box, so the clear shows which pixels it lets through: (15, 25)
    // lies right of 10 and above 20, while (5, 25) lies left of 10.
    renderer->Clear(Math::Vector4D(1, 0, 0, 1), 1.0f, 0);
    const std::vector<uint8_t> pixels = Read();
    EXPECT_EQ(At(pixels, 15, 25), (RGB{255, 0, 0})) << "inside the box";
    EXPECT_NE(At(pixels, 5, 25), (RGB{255, 0, 0})) << "left of it";

    // From a corner below 0 nothing passes the limit: sent as it is.
    renderer->SetScissor(ScissorState(-5, -7, max, max, true));
    // -5 + max is max - 5 and -7 + max is max - 7, both within the limit, so width and height
    // arrive whole.
    EXPECT_EQ(Ints(GL_SCISSOR_BOX, 4), (std::vector<double>{-5, -7, max, max}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The setters must not skip a state equal to the one on record: other code may have changed OpenGL
// in between, and the record would not show it.
TEST_F(OGLRendererStatesTest, SettingTheCurrentValuesAgainStillSendsThem)
{
    AlphaBlendingState blending;
    blending.enabled = true;
    renderer->SetAlphaBlending(blending);
    FogState fog;
    fog.enabled = true;
    renderer->SetFog(fog);
    // Changed behind the renderer's back: an equal state must still win.
    glDisable(GL_BLEND);
    glDisable(GL_FOG);
    glFogf(GL_FOG_END, 3.0f);
    renderer->SetAlphaBlending(blending);
    renderer->SetFog(fog);
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    // The test never sets the fog's end, so 100 is the value a new FogState carries; it must
    // replace the 3 written directly.
    EXPECT_EQ(Floats(GL_FOG_END, 1)[0], 100.0);
}

// A code without a table entry must give a defined value rather than a read outside the table:
// comparison functions become GL_NEVER, blend factors GL_ZERO and stencil operations GL_KEEP.
TEST_F(OGLRendererStatesTest, CodesOutsideTheTablesFallBack)
{
    AlphaTestingState test;
    test.function = 8;
    renderer->SetAlphaTesting(test);
    EXPECT_EQ(Ints(GL_ALPHA_TEST_FUNC, 1)[0], GL_NEVER);
    AlphaBlendingState blending;
    blending.sourceFactor = 11;
    // A negative code must be caught as well as one that is too large, so a check against the
    // upper end alone would not do.
    blending.destinationFactor = -1;
    renderer->SetAlphaBlending(blending);
    EXPECT_EQ(Ints(GL_BLEND_SRC, 1)[0], GL_ZERO);
    EXPECT_EQ(Ints(GL_BLEND_DST, 1)[0], GL_ZERO);
    StencilBufferState stencil;
    stencil.failOperation = 6;
    stencil.function = 9;
    renderer->SetStencilBuffer(stencil);
    EXPECT_EQ(Ints(GL_STENCIL_FAIL, 1)[0], GL_KEEP);
    EXPECT_EQ(Ints(GL_STENCIL_FUNC, 1)[0], GL_NEVER);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The renderer's record starts with culling and depth test on, while OpenGL starts with both off.
// The two stay apart until a setter is called.
TEST_F(OGLRendererStatesTest, NothingIsSentBeforeTheFirstSetter)
{
    CullingState culling;
    // Set to the opposite of the expected value, so that the true read below must come from
    // GetCulling.
    culling.enabled = false;
    renderer->GetCulling(culling);
    EXPECT_TRUE(culling.enabled);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    DepthBufferState depth;
    renderer->GetDepthBuffer(depth);
    EXPECT_TRUE(depth.testEnabled);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

// The minification filter depends on both the filter code and the texture's mipmaps: code 1 gives
// GL_LINEAR without them and GL_LINEAR_MIPMAP_LINEAR with them. Code 5 falls back to plain
// GL_NEAREST even for a mipmapped texture.
TEST_F(OGLRendererStatesTest, TextureUnitFiltersFollowTheBoundTexture)
{
    struct Case
    {
        bool mipmaps;
        int32_t filter;
        GLint magnification, minification;
    } cases[] = {
        {false, 0, GL_NEAREST, GL_NEAREST}, {true, 0, GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST},
        {false, 1, GL_LINEAR, GL_LINEAR},   {true, 1, GL_LINEAR, GL_LINEAR_MIPMAP_LINEAR},
        {true, 5, GL_NEAREST, GL_NEAREST},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "mipmaps " << c.mipmaps << " filter " << c.filter);
        Core::Pointer<ITexture> texture =
            c.mipmaps ? new (__FILE__, __LINE__) MipmappedTexture() : new (__FILE__, __LINE__) TestTexture();
        // Must come before SetTextureUnit0, which needs the texture both to send anything and to
        // pick the minification filter.
        renderer->SetTexture(0, texture);
        TextureUnit0State unit;
        unit.enabled = true;
        unit.filter = c.filter;
        unit.wrapS = 2;
        unit.wrapT = 3;
        unit.environmentMode = 7;
        unit.generateCoordinates = true;
        renderer->SetTextureUnit0(unit);
        const Snapshot gl = ReadGL();
        EXPECT_EQ(gl.at("magfilter")[0], c.magnification);
        EXPECT_EQ(gl.at("minfilter")[0], c.minification);
        EXPECT_EQ(gl.at("wraps")[0], GL_CLAMP_TO_EDGE);
        EXPECT_EQ(gl.at("wrapt")[0], GL_CLAMP_TO_BORDER);
        EXPECT_EQ(gl.at("envmode")[0], GL_BLEND);
        EXPECT_EQ(gl.at("texture2d")[0], 1);
        // Each flag is 0 or 1, so the sum is 4 only when generation is on for all four
        // coordinates.
        EXPECT_EQ(gl.at("gens")[0] + gl.at("gent")[0] + gl.at("genr")[0] + gl.at("genq")[0], 4);
        // OpenGL starts with an all-zero plane for Q, which would generate Q as 0, and texture
        // coordinates are divided by Q. A last component of 1 avoids that.
        GLfloat plane[4] = {};
        glGetTexGenfv(GL_Q, GL_EYE_PLANE, plane);
        EXPECT_EQ(plane[3], 1.0f);
        renderer->SetTexture(0, nullptr);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The state is recorded and its unit selected, yet no setting changes. The second snapshot may
// read unit 1 instead of unit 0; they compare equal because both still hold OpenGL's initial
// values.
TEST_F(OGLRendererStatesTest, TextureUnitWithoutTextureSendsNothingButIsKept)
{
    TextureUnit1State unit;
    unit.enabled = true;
    unit.filter = 1;
    const Snapshot before = ReadGL();
    renderer->SetTextureUnit1(unit);
    EXPECT_EQ(ReadGL(), before);
    TextureUnit1State read;
    renderer->GetTextureUnit1(read);
    EXPECT_TRUE(read == unit);
    // With a single unit or no multitexture there is no unit 1 to select, so the check applies
    // only where the driver offers one.
    if (gl->IsMultitextureAvailable() && gl->GetTextureUnitCount() > 1)
    {
        EXPECT_EQ(gl->GetActiveTextureUnit(), 1);
    }
}

// Every preset, drawn the way the render queue draws: Begin, Apply, End. The
// pass must change OpenGL, and End must give back exactly what was there.
TEST_F(OGLRendererStatesTest, TechniquesRestoreOpenGLState)
{
    Core::Pointer<ITexture> texture = new (__FILE__, __LINE__) TestTexture();
    renderer->SetTexture(0, texture);
    // Without this, End could send recorded values that OpenGL never had, such as culling on, and
    // the snapshots before and after would differ although the technique restored the record
    // correctly.
    Synchronise();
    Core::Pointer<Effect> (*presets[])() = {&Effect::CreateColorBlend,
                                            &Effect::CreateTextureBlend,
                                            &Effect::CreateTextureBlendNearest,
                                            &Effect::CreateTextureReplace,
                                            &Effect::CreateColorTextureBlend,
                                            &Effect::CreateParticle,
                                            &Effect::CreateLines,
                                            &Effect::CreatePoints};
    for (auto create : presets)
    {
        Core::Pointer<Effect> effect = create();
        Core::Pointer<Technique> technique = effect->GetTechnique(0);
        const Snapshot before = ReadGL();
        technique->Begin();
        technique->GetPass(0)->Apply();
        const Snapshot during = ReadGL();
        technique->End();
        const Snapshot after = ReadGL();
        // Guards the next check: a pass that changed nothing would pass the comparison of before
        // and after without proving anything.
        EXPECT_NE(during, before);
        EXPECT_EQ(after, before);
    }
    // Also from a state other than the defaults: blending on with (1, 1).
    AlphaBlendingState blending;
    // With these values in force, End has to bring back what Begin found; resetting to default
    // states would fail the last comparison.
    blending.enabled = true;
    blending.sourceFactor = 1;
    blending.destinationFactor = 1;
    renderer->SetAlphaBlending(blending);
    const Snapshot before = ReadGL();
    Core::Pointer<Effect> effect = Effect::CreateParticle();
    // GetTechnique(0) is called anew each time, so the test relies on it returning the same
    // technique, whose Begin saved what End restores.
    effect->GetTechnique(0)->Begin();
    effect->GetTechnique(0)->GetPass(0)->Apply();
    EXPECT_EQ(Ints(GL_BLEND_DST, 1)[0], GL_ONE_MINUS_SRC_ALPHA);
    effect->GetTechnique(0)->End();
    EXPECT_EQ(ReadGL(), before);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

namespace
{
// The driver has multitexture; this renderer acts as if it had not.
class NoMultitextureRenderer : public Renderer::OGLRenderer
{
public:
    explicit NoMultitextureRenderer(const Renderer::DisplaySettings& settings) : OGLRenderer(settings)
    {
        // Virtual calls made while the base constructor runs cannot reach the override below.
        // Detecting again here, in the derived constructor, lets the override answer.
        DetectCapabilities();
    }
    bool HasExtension(const char* name) const override
    {
        // Denies one extension and passes other names on to the real check. The name must not be
        // null, since a std::string is built from it.
        return std::string(name) != "GL_ARB_multitexture" && OGLRenderer::HasExtension(name);
    }
};

class NoMultitextureStatesTest : public RendererFixture
{
protected:
    // Called by SetUp in place of the factory. Both members must be set: renderer owns the object,
    // and SetUp stops the test if gl is null.
    void MakeRenderer(const Renderer::DisplaySettings& settings) override
    {
        renderer = new (__FILE__, __LINE__) NoMultitextureRenderer(settings);
        gl = static_cast<Renderer::OGLRenderer*>(renderer.Get());
    }
};
} // namespace

// Without multitexture every unit's state lands on the unit OpenGL has
// selected, and whether anything is sent depends on the texture at index 0.
TEST_F(NoMultitextureStatesTest, UnitStatesApplyToTheSelectedUnit)
{
    ASSERT_FALSE(gl->IsMultitextureAvailable());
    Core::Pointer<ITexture> texture = new (__FILE__, __LINE__) TestTexture();
    // The texture sits at index 3, matching the unit set below, yet that unit's state is not sent,
    // because index 0 is the one consulted.
    renderer->SetTexture(3, texture);
    TextureUnit3State unit;
    unit.enabled = true;
    unit.filter = 0;
    renderer->SetTextureUnit3(unit);
    EXPECT_EQ(gl->GetActiveTextureUnit(), 0);
    // OpenGL's initial filter is linear.
    EXPECT_EQ(ReadGL().at("magfilter")[0], GL_LINEAR) << "index 0 holds no texture: nothing is sent";
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));

    renderer->SetTexture(0, texture);
    // The same state as before; only the texture at index 0 is new, and now filter 0 arrives as
    // GL_NEAREST.
    renderer->SetTextureUnit3(unit);
    EXPECT_EQ(ReadGL().at("magfilter")[0], GL_NEAREST);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // Asks OpenGL directly, which works because the driver does have multitexture: the renderer's
    // own count alone would not show a unit selected by mistake.
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
}
