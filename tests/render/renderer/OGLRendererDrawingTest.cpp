/*
 * Draws through the renderer and checks the result in two ways: pixels read back from the frame,
 * and state queried straight from OpenGL. Geometry is given in clip coordinates, since the
 * matrices start as the identity, and is drawn in green over a cleared black view of 50 x 30
 * pixels. Surface draws take another path: they wait in a queue until ExecuteRasterCommands or
 * Present runs it, so their pixels are read after that. Textures, lights, matrices and the
 * viewport are set through the renderer and then compared with both its own record and the
 * driver's.
 */
#include <GL/gl.h>
#include <gtest/gtest.h>

#include "render/renderer/Renderer_Surface.h"
#include "tests/render/renderer/RendererFixture.h"
#include "tests/render/renderer/TestDoubles.h"

namespace
{
const RGB kBlack{0, 0, 0};
const RGB kRed{255, 0, 0};
const RGB kGreen{0, 255, 0};

// Two triangles over the left half of the view, then two over the right
// half, in clip coordinates (every matrix is the identity).
const float kHalves[] = {-1, -1, 0, 0, -1, 0, 0, 1, 0, -1, -1, 0, 0, 1, 0, -1, 1, 0,
                         0,  -1, 0, 1, -1, 0, 1, 1, 0, 0,  -1, 0, 1, 1, 0, 0,  1, 0};

// The two probes lie either side of the middle column, 25. Pixel (10, 15) is above the left half's
// diagonal, so it needs that half's second triangle; (40, 15) is below the right half's, so it
// needs the first. Change kHalves, the view size or the current colour and these have to change
// too.
class OGLRendererDrawingTest : public RendererFixture
{
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the next line could use a renderer that was never made.
        if (HasFatalFailure())
            return;
        gl->SetCurrentColor({0, 1, 0, 1});
    }

    void ClearBlack() { gl->ClearColor({0, 0, 0, 1}); }
    bool LeftDrawn(const std::vector<uint8_t>& p) { return At(p, 10, 15) == kGreen; }
    bool RightDrawn(const std::vector<uint8_t>& p) { return At(p, 40, 15) == kGreen; }
};
} // namespace

TEST_F(OGLRendererDrawingTest, ClearsReachTheirBuffersAndReadPixelsSizesItsBuffer)
{
    gl->ClearColor({1, 0, 0, 1});
    std::vector<uint8_t> pixels = Read();
    // An assertion, so that a buffer of another size ends the test before pixels are looked up in
    // it.
    ASSERT_EQ(pixels.size(), 152u * kHeight) << "50 RGB pixels pad to 152 bytes a row";
    EXPECT_EQ(pixels.size(), Renderer::GetReadPixelsSize(kWidth, kHeight));
    EXPECT_EQ(At(pixels, 0, 0), kRed);
    EXPECT_EQ(At(pixels, kWidth - 1, kHeight - 1), kRed);

    // One call for all three buffers. The depth and stencil values differ from those of the
    // separate clears below, so a clear that does nothing shows up.
    gl->Clear({0, 1, 0, 1}, 0.25f, 3);
    pixels = Read();
    EXPECT_EQ(At(pixels, 7, 9), kGreen);
    GLfloat depth = 0;
    GLint stencil = 0;
    glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glReadPixels(3, 3, 1, 1, GL_STENCIL_INDEX, GL_INT, &stencil);
    // Compared with a tolerance because a fixed-point depth buffer holds the nearest step, not
    // 0.25 itself.
    EXPECT_NEAR(depth, 0.25f, 1e-6);
    EXPECT_EQ(stencil, 3);

    gl->ClearDepth(0.75f);
    gl->ClearStencil(5);
    glReadPixels(3, 3, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    glReadPixels(3, 3, 1, 1, GL_STENCIL_INDEX, GL_INT, &stencil);
    EXPECT_NEAR(depth, 0.75f, 1e-6);
    EXPECT_EQ(stencil, 5);
    EXPECT_EQ(At(Read(), 7, 9), kGreen) << "depth and stencil clears leave the colour";
}

// DrawRange takes its first and last element, both included: 6 to 11 is six vertices, the right
// half's two triangles. Once an index array is set the same numbers count its entries instead.
TEST_F(OGLRendererDrawingTest, DrawAndDrawRangeWithAndWithoutIndices)
{
    gl->SetVertexArray(kHalves);
    ClearBlack();
    gl->Draw(6);
    std::vector<uint8_t> pixels = Read();
    EXPECT_TRUE(LeftDrawn(pixels));
    EXPECT_FALSE(RightDrawn(pixels));

    ClearBlack();
    gl->DrawRange(6, 11);
    pixels = Read();
    EXPECT_FALSE(LeftDrawn(pixels));
    EXPECT_TRUE(RightDrawn(pixels));

    // Indices 6 to 11 of the index array name the left half's vertices.
    const uint16_t indices16[] = {6, 7, 8, 9, 10, 11, 0, 1, 2, 3, 4, 5};
    // The same range now has to give the opposite half from the draw before, so a draw that
    // ignored the indices would fail.
    gl->SetIndexArray16(indices16);
    ClearBlack();
    gl->DrawRange(6, 11);
    pixels = Read();
    EXPECT_TRUE(LeftDrawn(pixels));
    EXPECT_FALSE(RightDrawn(pixels));

    // These name the vertices in order, so the right half returns. The width matters: read as
    // 16-bit values on a little-endian machine, entries 6 to 11 would be 3, 0, 4, 0, 5, 0, and the
    // right half would stay black.
    const uint32_t indices32[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    gl->SetIndexArray32(indices32);
    ClearBlack();
    gl->DrawRange(6, 11);
    pixels = Read();
    EXPECT_FALSE(LeftDrawn(pixels));
    EXPECT_TRUE(RightDrawn(pixels));
    EXPECT_EQ(gl->GetPrimitiveType(), Renderer::kTriangles);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OGLRendererDrawingTest, DrawsThatDrawNothing)
{
    ClearBlack();
    gl->Draw(6);
    gl->DrawRange(0, 5);
    EXPECT_FALSE(LeftDrawn(Read())) << "no vertex array";

    // With vertices in place, what follows has to draw nothing for other reasons: a count of 0, or
    // a last element before the first. Range (5, 4) works out to 0 vertices and (5, 0) to -4.
    gl->SetVertexArray(kHalves);
    gl->Draw(0);
    gl->DrawRange(5, 4);
    gl->DrawRange(5, 0);
    gl->SetPrimitiveType(Renderer::kReservedPrimitive);
    gl->Draw(12);
    gl->DrawRange(0, 11);
    gl->DrawPrimitives(Renderer::kReservedPrimitive, 0, 4);
    // 99 is no primitive type at all. Passed on to OpenGL as a mode it would raise an error, which
    // the check at the end would see.
    gl->SetPrimitiveType(99);
    gl->Draw(12);
    gl->DrawPrimitives(99, 0, 4);
    gl->DrawIndexedPrimitives(Renderer::kTriangles, 0, 2) /* no index buffer */;
    const std::vector<uint8_t> pixels = Read();
    EXPECT_FALSE(LeftDrawn(pixels));
    EXPECT_FALSE(RightDrawn(pixels));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A null pointer switches the array off in OpenGL as well, so that later draws do not read
    // through the old address.
    gl->SetVertexArray(nullptr);
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
}

// The last argument counts primitives, and the vertices follow from the type: a fan of n triangles
// takes n + 2, a strip of n lines n + 1, and n separate triangles 3n. The offset counts vertices.
TEST_F(OGLRendererDrawingTest, DrawPrimitivesCountsVerticesByType)
{
    // A fan of three triangles needs five vertices: the last one only shows
    // when all five are drawn.
    const float fan[] = {-1, -1, 0, 1, -1, 0, 1, -0.33f, 0, 1, 0.33f, 0, 1, 1, 0};
    gl->SetVertexArray(fan);
    ClearBlack();
    gl->DrawPrimitives(Renderer::kTriangleFan, 0, 3);
    std::vector<uint8_t> pixels = Read();
    // The pixel is at about (0.94, 0.9) in clip coordinates. The edge from (-1, -1) to (1, 0.33)
    // is at 0.29 there and the diagonal at 0.94, so just the third triangle covers it.
    EXPECT_EQ(At(pixels, 48, 28), kGreen) << "third triangle of the fan";
    EXPECT_EQ(At(pixels, 45, 2), kGreen) << "first triangle of the fan";

    // A strip of three lines needs four vertices; the third line is the right edge.
    const float strip[] = {-0.9f, -0.9f, 0, -0.9f, 0.9f, 0, 0.9f, 0.9f, 0, 0.9f, -0.9f, 0};
    gl->SetVertexArray(strip);
    ClearBlack();
    gl->DrawPrimitives(Renderer::kLineStrip, 0, 3);
    pixels = Read();
    // x = 0.9 falls at 47.5 of 50 pixels, the centre of column 47. Smoothing spreads the line's
    // colour over its neighbours, so full green cannot be relied on.
    EXPECT_GT(At(pixels, 47, 10).g, 60) << "last line of the strip (smoothed, so loosely)";
    // The strip runs along three sides and leaves the middle open; a filled shape would cover this
    // pixel.
    EXPECT_EQ(At(pixels, 25, 15), kBlack);

    // Separate triangles from an offset: the right half's two triangles.
    gl->SetVertexArray(kHalves);
    ClearBlack();
    // Two triangles from vertex 6 take vertices 6 to 11.
    gl->DrawPrimitives(Renderer::kTriangles, 6, 2);
    pixels = Read();
    EXPECT_FALSE(LeftDrawn(pixels));
    EXPECT_TRUE(RightDrawn(pixels));
}

TEST_F(OGLRendererDrawingTest, BuffersBindAndUnbindAndIndexedDrawsReadTheBoundIndices)
{
    // Declared before the buffers, which write to it, so it is destroyed after them.
    std::vector<std::string> log;
    Core::Pointer<Renderer::IVertexBuffer> first = new (__FILE__, __LINE__) TestVertexBuffer(log, "a");
    Core::Pointer<Renderer::IVertexBuffer> second = new (__FILE__, __LINE__) TestVertexBuffer(log, "b");
    // Replacing a buffer unbinds the old one before binding the new, and null just unbinds. Slots
    // 16 and -1 are out of range and leave no trace in the log.
    gl->SetVertexBuffer(3, first);
    gl->SetVertexBuffer(3, second);
    gl->SetVertexBuffer(3, nullptr);
    gl->SetVertexBuffer(16, first);
    gl->SetVertexBuffer(-1, first);
    EXPECT_EQ(log, (std::vector<std::string>{"bind a", "unbind a", "bind b", "unbind b"}));

    // Emptied so that the expectation at the end sees the index buffer's entries alone.
    log.clear();
    gl->SetVertexArray(kHalves);
    Core::Pointer<Renderer::IIndexBuffer> indices =
        new (__FILE__, __LINE__) TestIndexBuffer(log, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    gl->SetIndexBuffer(indices);
    ClearBlack();
    // The draw starts at index 6 and takes two triangles. It neither binds nor unbinds: the log
    // below shows one of each, from the two SetIndexBuffer calls.
    gl->DrawIndexedPrimitives(Renderer::kTriangles, 6, 2);
    const std::vector<uint8_t> pixels = Read();
    EXPECT_FALSE(LeftDrawn(pixels));
    EXPECT_TRUE(RightDrawn(pixels));
    gl->SetIndexBuffer(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"bind indices", "unbind indices"}));
}

TEST_F(OGLRendererDrawingTest, ColourArrayAndCurrentColour)
{
    // y is the green component, set to 1 in SetUp; OpenGL has to hold the same value.
    EXPECT_EQ(gl->GetCurrentColor().y, 1.0f);
    GLfloat current[4];
    glGetFloatv(GL_CURRENT_COLOR, current);
    EXPECT_EQ(current[1], 1.0f);

    // Blue for each of the twelve vertices, four floats apiece. The current colour is still green,
    // so a blue pixel proves that the array took its place.
    std::vector<float> colors;
    for (int i = 0; i < 12; ++i)
        colors.insert(colors.end(), {0.0f, 0.0f, 1.0f, 1.0f});
    gl->SetVertexArray(kHalves);
    gl->SetColorArray(colors.data());
    ClearBlack();
    gl->Draw(12);
    EXPECT_EQ(At(Read(), 10, 15), (RGB{0, 0, 255}));
    gl->SetColorArray(nullptr);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_ARRAY));

    // Secondary colours are an extension, so this part runs just where the driver has it.
    if (gl->HasExtension("GL_EXT_secondary_color"))
    {
        gl->SetSecondaryColorArray(colors.data());
        EXPECT_TRUE(glIsEnabled(GL_SECONDARY_COLOR_ARRAY_EXT));
        GLint stride = 0;
        glGetIntegerv(GL_SECONDARY_COLOR_ARRAY_STRIDE_EXT, &stride);
        // Four floats of 4 bytes from one colour to the next, the same layout as the primary
        // colours.
        EXPECT_EQ(stride, 16);
        gl->SetSecondaryColorArray(nullptr);
        EXPECT_FALSE(glIsEnabled(GL_SECONDARY_COLOR_ARRAY_EXT));
    }

    // Two coordinates for each of twelve vertices. Nothing is drawn with them; the point is which
    // unit the array goes to.
    const float st[24] = {};
    gl->SetTextureCoordinateArray(1, st);
    GLint clientUnit = 0;
    // The unit stays selected after the call. The enable flag read below belongs to the selected
    // client unit, so it speaks for unit 1.
    glGetIntegerv(GL_CLIENT_ACTIVE_TEXTURE_ARB, &clientUnit);
    EXPECT_EQ(clientUnit, GL_TEXTURE0_ARB + 1);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

TEST_F(OGLRendererDrawingTest, RectangleAndLineStipple)
{
    ClearBlack();
    // From (-1, -1) to the centre is the lower left quarter, pixels 0 to 24 across and 0 to 14 up,
    // so (5, 5) is inside and (40, 25) is not.
    gl->DrawRectangle(-1, -1, 0, 0);
    const std::vector<uint8_t> pixels = Read();
    EXPECT_EQ(At(pixels, 5, 5), kGreen);
    EXPECT_EQ(At(pixels, 40, 25), kBlack);

    // The defaults are read first; the values set afterwards differ from them, so a setter that
    // does nothing cannot pass.
    EXPECT_FALSE(gl->IsLineStipple());
    EXPECT_EQ(gl->GetLineStipplePattern(), 0xAAAA);
    EXPECT_EQ(gl->GetLineStippleFactor(), 1);
    gl->SetLineStipple(true);
    gl->SetLineStipplePattern(0x0F0F);
    gl->SetLineStippleFactor(3);
    GLint pattern = 0, repeat = 0;
    glGetIntegerv(GL_LINE_STIPPLE_PATTERN, &pattern);
    glGetIntegerv(GL_LINE_STIPPLE_REPEAT, &repeat);
    EXPECT_TRUE(glIsEnabled(GL_LINE_STIPPLE));
    EXPECT_EQ(pattern, 0x0F0F);
    EXPECT_EQ(repeat, 3);
    EXPECT_EQ(gl->GetLineStippleFactor(), 3);
}

namespace
{
// 4 x 4 surface whose pixel (x, y) is (60 x + 10, 60 y + 10, 7, 255).
Core::Pointer<Renderer::Surface> Gradient()
{
    // The columns hold 10, 70, 130 and 190 in red and the rows the same in green, so a pixel read
    // back tells which source pixel it came from and a swap or shift shows.
    Core::Pointer<Renderer::Surface> surface = new (__FILE__, __LINE__) Renderer::Surface(4, 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
        {
            // Four bytes to a pixel and rows packed without padding, so a row is 16 bytes.
            uint8_t* p = surface->GetPixels() + (y * 4 + x) * 4;
            p[0] = static_cast<uint8_t>(60 * x + 10);
            p[1] = static_cast<uint8_t>(60 * y + 10);
            p[2] = 7;
            p[3] = 255;
        }
    return surface;
}

// What Read should find where Gradient's pixel (x, y) was drawn; alpha is left out, as the frame
// is read as RGB.
RGB GradientAt(int x, int y)
{
    return {60 * x + 10, 60 * y + 10, 7};
}
} // namespace

// The arguments are the destination corner, the source corner, the size, and whether to mirror
// across and down. Positions are window pixels counted from the bottom left, with the surface's
// row 0 lowest.
TEST_F(OGLRendererDrawingTest, DrawSurfacePlacesClipsAndMirrors)
{
    const Core::Pointer<Renderer::Surface> surface = Gradient();
    ClearBlack();
    gl->DrawSurface(surface, 10, 5, 0, 0, 4, 4, false, false);
    EXPECT_EQ(gl->GetQueuedRasterCommandCount(), 1u) << "queued, not drawn";
    EXPECT_EQ(At(Read(), 10, 5), kBlack);
    gl->ExecuteRasterCommands();
    EXPECT_EQ(gl->GetQueuedRasterCommandCount(), 0u);
    std::vector<uint8_t> pixels = Read();
    EXPECT_EQ(At(pixels, 10, 5), GradientAt(0, 0));
    // Offset (3, 3) from the corner is the last source pixel; (14, 5) below is the first column
    // past the surface and has to stay black.
    EXPECT_EQ(At(pixels, 13, 8), GradientAt(3, 3));
    EXPECT_EQ(At(pixels, 12, 6), GradientAt(2, 1));
    EXPECT_EQ(At(pixels, 14, 5), kBlack);

    ClearBlack();
    gl->DrawSurface(surface, 10, 5, 0, 0, 4, 4, true, true);
    gl->ExecuteRasterCommands();
    pixels = Read();
    EXPECT_EQ(At(pixels, 10, 5), GradientAt(3, 3)) << "mirrored in both axes";
    EXPECT_EQ(At(pixels, 13, 8), GradientAt(0, 0));
    // Offset (2, 1) reads source (3 - 2, 3 - 1) = (1, 2).
    EXPECT_EQ(At(pixels, 12, 6), GradientAt(1, 2));

    // Cut at the left and bottom edges: the source moves by the part cut off.
    ClearBlack();
    gl->DrawSurface(surface, -2, -1, 0, 0, 4, 4, false, false);
    gl->ExecuteRasterCommands();
    pixels = Read();
    // With the corner at (-2, -1), two columns and one row are cut off, so the view's first pixel
    // shows source (2, 1), and (1, 2) shows (3, 3).
    EXPECT_EQ(At(pixels, 0, 0), GradientAt(2, 1));
    EXPECT_EQ(At(pixels, 1, 2), GradientAt(3, 3));

    // Cut at the right and top edges.
    ClearBlack();
    // Two columns and one row are left inside the view. The corner itself does not move, so source
    // (0, 0) is still the first pixel drawn.
    gl->DrawSurface(surface, kWidth - 2, kHeight - 1, 0, 0, 4, 4, false, false);
    gl->ExecuteRasterCommands();
    pixels = Read();
    EXPECT_EQ(At(pixels, kWidth - 2, kHeight - 1), GradientAt(0, 0));
    EXPECT_EQ(At(pixels, kWidth - 1, kHeight - 1), GradientAt(1, 0));

    // A source rectangle reaching outside the surface is cut to it; a
    // destination wholly outside draws nothing.
    ClearBlack();
    // Cutting the source moves the destination by the same amount: a start of (-2, -1) puts
    // surface pixel (0, 0) at (22, 11) and the last one, (3, 3), at (25, 14).
    gl->DrawSurface(surface, 20, 10, -2, -1, 100, 100, false, false);
    // From (3, 3) just one pixel of the surface is left, however large the size asked for.
    gl->DrawSurface(surface, 30, 10, 3, 3, 1000000, 1000000, false, false);
    // Column 5 is past the surface's four. The two draws after it miss the view on the right and
    // on the left, where -10 + 4 is still below 0, and the last has no surface.
    gl->DrawSurface(surface, 30, 20, 5, 0, 4, 4, false, false);
    gl->DrawSurface(surface, kWidth + 5, 5, 0, 0, 4, 4, false, false);
    gl->DrawSurface(surface, -10, 5, 0, 0, 4, 4, true, false);
    gl->DrawSurface(nullptr, 0, 0, 0, 0, 4, 4, false, false);
    gl->ExecuteRasterCommands();
    pixels = Read();
    EXPECT_EQ(At(pixels, 22, 11), GradientAt(0, 0)) << "negative source start cut off";
    EXPECT_EQ(At(pixels, 25, 14), GradientAt(3, 3));
    EXPECT_EQ(At(pixels, 26, 14), kBlack);
    EXPECT_EQ(At(pixels, 25, 15), kBlack);
    EXPECT_EQ(At(pixels, 30, 10), GradientAt(3, 3));
    EXPECT_EQ(At(pixels, 31, 10), kBlack);
    EXPECT_EQ(At(pixels, 30, 20), kBlack) << "source outside the surface";
    EXPECT_EQ(At(pixels, 0, 5), kBlack);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OGLRendererDrawingTest, PresentRunsTheQueueAndRestoresWhatItChanged)
{
    // Running the queue needs its own depth and matrix state. These settings differ from the
    // fixture's starting ones, so anything not put back afterwards shows.
    gl->SetDepthBufferValues({3, true, true});
    gl->SetWorldMatrix(Math::Matrix4::Translation(0.5f, 0, 0));
    gl->SetProjectionMatrix(Math::Matrix4::Scaling(0.5f, 0.5f, 1));
    // The temporary pointer is gone once this statement ends, so the queue has to hold on to what
    // it needs until Present.
    gl->DrawSurface(Gradient(), 1, 1, 0, 0, 4, 4, false, false);
    gl->Present();
    EXPECT_EQ(gl->GetQueuedRasterCommandCount(), 0u);
    const Renderer::DepthBufferValues depth = gl->GetDepthBufferValues();
    EXPECT_EQ(depth.function, 3);
    EXPECT_TRUE(depth.testEnabled);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLint function = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &function);
    // The renderer's function number 3 is OpenGL's GL_LEQUAL.
    EXPECT_EQ(function, GL_LEQUAL);
    GLfloat modelView[16], projection[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // Matrices are stored by columns, so element 12 is the translation along x.
    EXPECT_EQ(modelView[12], 0.5f);
    EXPECT_EQ(projection[0], 0.5f);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // The matrix mode counts as state to put back too: a caller that loads a matrix directly would
    // otherwise change the wrong one.
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(OGLRendererDrawingTest, LightsAreSentByKindAndSwitchedOffWithNull)
{
    auto light = [](int index, GLenum what)
    {
        // Filled with -9 so that elements OpenGL does not write stand out. Cutoff, exponent and
        // attenuation fill just the first, which is why those checks read [0].
        GLfloat v[4] = {-9, -9, -9, -9};
        glGetLightfv(GL_LIGHT0 + index, what, v);
        return std::vector<float>(v, v + 4);
    };
    using V = std::vector<float>;

    // Switched on behind the renderer's back, so that the null light has something to switch off.
    // Null also sends a set of defaults: OpenGL starts light 2 with black diffuse and specular, so
    // the white read below must have been sent.
    glEnable(GL_LIGHT2);
    gl->SetLight(2, nullptr);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT2));
    EXPECT_EQ(light(2, GL_AMBIENT), (V{0, 0, 0, 1}));
    EXPECT_EQ(light(2, GL_DIFFUSE), (V{1, 1, 1, 1}));
    EXPECT_EQ(light(2, GL_SPECULAR), (V{1, 1, 1, 1}));
    EXPECT_EQ(light(2, GL_POSITION), (V{0, 0, 1, 0}));

    Core::Pointer<Renderer::SpotLight> spot = new (__FILE__, __LINE__) Renderer::SpotLight();
    spot->enabled = true;
    spot->position = {1, 2, 3};
    spot->cutoff = 30;
    spot->exponent = 4;
    spot->linearAttenuation = 0.5f;
    gl->SetLight(1, spot);
    EXPECT_TRUE(glIsEnabled(GL_LIGHT1));
    // The fourth component, 1, marks a light with a place. OpenGL transforms the position by the
    // model-view matrix when it is set; that is the identity here, so it reads back unchanged.
    EXPECT_EQ(light(1, GL_POSITION), (V{1, 2, 3, 1}));
    EXPECT_EQ(light(1, GL_SPOT_CUTOFF)[0], 30);
    EXPECT_EQ(light(1, GL_SPOT_EXPONENT)[0], 4);
    EXPECT_EQ(light(1, GL_LINEAR_ATTENUATION)[0], 0.5f);
    EXPECT_EQ(gl->GetLight(1).Get(), spot.Get());

    Core::Pointer<Renderer::PointLight> point = new (__FILE__, __LINE__) Renderer::PointLight();
    point->enabled = true;
    gl->SetLight(1, point);
    // The spot light before it left a cutoff of 30 in this slot. 180 is OpenGL's value for light
    // in all directions, so it has to be sent anew when the kind changes.
    EXPECT_EQ(light(1, GL_SPOT_CUTOFF)[0], 180) << "a point light is no spot";

    Core::Pointer<Renderer::DirectionalLight> directional =
        new (__FILE__, __LINE__) Renderer::DirectionalLight();
    directional->enabled = true;
    directional->direction = {0, -1, 0};
    gl->SetLight(0, directional);
    // OpenGL wants the way to the light, so the direction is negated, and a fourth component of 0
    // makes it a direction and not a place.
    EXPECT_EQ(light(0, GL_POSITION), (V{0, 1, 0, 0})) << "towards the light";

    // A light of no known kind is stored but sends nothing.
    Core::Pointer<Renderer::Light> plain = new (__FILE__, __LINE__) Renderer::Light();
    plain->enabled = true;
    gl->SetLight(3, plain);
    EXPECT_FALSE(glIsEnabled(GL_LIGHT3));
    EXPECT_EQ(gl->GetLight(3).Get(), plain.Get());
    // Lights run from 0 to 7; index 8 is ignored and reads back as null.
    gl->SetLight(8, plain);
    EXPECT_FALSE(gl->GetLight(8));
}

TEST_F(OGLRendererDrawingTest, TexturesBindToTheirUnits)
{
    // The argument is the texture's type: 1 binds as two-dimensional, 0 as one-dimensional.
    Core::Pointer<Renderer::ITexture> flat = new (__FILE__, __LINE__) TestTexture(1);
    Core::Pointer<Renderer::ITexture> line = new (__FILE__, __LINE__) TestTexture(0);
    gl->SetTexture(1, flat);
    EXPECT_EQ(gl->GetActiveTextureUnit(), 1);
    EXPECT_EQ(gl->GetTexture(1).Get(), flat.Get());
    GLint bound = 0, active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE0_ARB + 1);
    EXPECT_EQ(static_cast<GLuint>(bound), flat->GetHandle());

    gl->SetTexture(2, line);
    glGetIntegerv(GL_TEXTURE_BINDING_1D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), line->GetHandle()) << "type other than 1 binds one-dimensional";

    // Null both clears the renderer's record and binds 0 in OpenGL. The variable still holds the
    // handle from unit 2, so a query that wrote nothing would be noticed.
    gl->SetTexture(1, nullptr);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(bound, 0);
    EXPECT_FALSE(gl->GetTexture(1));
    // Unit 32 is out of range, so the texture is not stored.
    gl->SetTexture(32, flat);
    EXPECT_FALSE(gl->GetTexture(32));
}

namespace
{
// The driver has multitexture; this renderer acts as if it had not.
class SingleUnitRenderer : public Renderer::OGLRenderer
{
public:
    // While the base constructor runs, virtual calls reach the base HasExtension and find
    // multitexture. Detection is repeated here, where the override below is in force.
    explicit SingleUnitRenderer(const Renderer::DisplaySettings& settings) : OGLRenderer(settings)
    {
        DetectCapabilities();
    }
    bool HasExtension(const char* name) const override
    {
        return std::string(name) != "GL_ARB_multitexture" && OGLRenderer::HasExtension(name);
    }
};

class SingleUnitTest : public RendererFixture
{
protected:
    // Replaces the fixture's way of making the renderer; both pointers have to be set, as the
    // tests work through gl.
    void MakeRenderer(const Renderer::DisplaySettings& settings) override
    {
        renderer = new (__FILE__, __LINE__) SingleUnitRenderer(settings);
        gl = static_cast<Renderer::OGLRenderer*>(renderer.Get());
    }
};
} // namespace

TEST_F(SingleUnitTest, WithoutMultitextureEveryUnitBindsOnTheSelectedOne)
{
    EXPECT_FALSE(gl->IsMultitextureAvailable());
    EXPECT_EQ(gl->GetTextureUnitCount(), 1);
    EXPECT_FALSE(Renderer::OGLRenderer::GlobalHasExtension("GL_ARB_multitexture"))
        << "the override is the global's";
    Core::Pointer<Renderer::ITexture> texture = new (__FILE__, __LINE__) TestTexture(1);
    // The texture is recorded under unit 3 but bound on unit 0, the one unit there is.
    gl->SetTexture(3, texture);
    EXPECT_EQ(gl->GetActiveTextureUnit(), 0);
    EXPECT_EQ(gl->GetTexture(3).Get(), texture.Get());
    GLint bound = 0, active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE_ARB, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(active, GL_TEXTURE0_ARB);
    EXPECT_EQ(static_cast<GLuint>(bound), texture->GetHandle());
}

TEST_F(OGLRendererDrawingTest, ViewportIsReadBackFromOpenGL)
{
    gl->SetViewport({5, 6, 20, 10, 0.25f, 0.75f});
    Renderer::Viewport v = gl->GetViewport();
    EXPECT_EQ(v.x, 5);
    EXPECT_EQ(v.y, 6);
    EXPECT_EQ(v.width, 20);
    EXPECT_EQ(v.height, 10);
    EXPECT_EQ(v.nearDepth, 0.25f);
    EXPECT_EQ(v.farDepth, 0.75f);

    // Called on OpenGL directly, past the renderer, to tell the two getters apart: GetViewport
    // follows the driver, while GetStoredViewport still has the width of 20 set above.
    glViewport(1, 2, 3, 4);
    v = gl->GetViewport();
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.height, 4);
    EXPECT_EQ(gl->GetStoredViewport().width, 20) << "the stored record is not what is reported";
}

TEST_F(OGLRendererDrawingTest, ModelViewIsViewTimesWorldAndPointsProject)
{
    // World and view are set separately, and each change has to refresh the product in OpenGL.
    // Scaling by 2 after moving by (1, 2, 3) gives a translation of (2, 4, 6); the other order
    // would leave it at (1, 2, 3).
    gl->SetWorldMatrix(Math::Matrix4::Translation(1, 2, 3));
    gl->SetViewMatrix(Math::Matrix4::Scaling(2, 2, 2));
    GLfloat modelView[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
    EXPECT_EQ(modelView[0], 2.0f);
    EXPECT_EQ(modelView[12], 2.0f) << "the translation is scaled: view x world";
    EXPECT_EQ(modelView[13], 4.0f);
    EXPECT_EQ(gl->GetWorldMatrix().m[12], 1.0f);
    EXPECT_EQ(gl->GetViewMatrix().m[0], 2.0f);

    gl->SetProjectionMatrix(Math::Matrix4::Orthographic(0, 100, 0, 60));
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    // An orthographic range of 100 units scales x by 2 / 100 = 0.02.
    EXPECT_EQ(projection[0], 0.02f);
    EXPECT_EQ(gl->GetProjectionMatrix().m[0], 0.02f);

    // The unit is selected to load its matrix and stays selected, so the query below reads unit
    // 1's matrix.
    gl->SetTextureMatrix(1, Math::Matrix4::Scaling(3, 3, 3));
    EXPECT_EQ(gl->GetActiveTextureUnit(), 1);
    GLfloat texture[16];
    glGetFloatv(GL_TEXTURE_MATRIX, texture);
    EXPECT_EQ(texture[0], 3.0f);
    EXPECT_EQ(gl->GetTextureMatrix(1).m[0], 3.0f);
    EXPECT_EQ(gl->GetTextureMatrix(0).m[0], 1.0f);
    EXPECT_EQ(gl->GetTextureMatrix(8).m[0], 1.0f) << "out of range gives the identity";

    // World (0, 0, 0) -> view (2, 4, 6) -> ortho 0..100 x 0..60 on a 50 x 30 viewport.
    Math::Vector3D window;
    ASSERT_TRUE(gl->ObjectToWindow({0, 0, 0}, window));
    // View x = 2 of 100 units on 50 pixels is 1, and y = 4 of 60 units on 30 pixels is 2.
    EXPECT_NEAR(window.x, 1.0f, 1e-4);
    EXPECT_NEAR(window.y, 2.0f, 1e-4);
    Math::Vector3D object;
    // The way back starts from the window point just found, depth included, so it has to end at
    // the origin on all three axes.
    ASSERT_TRUE(gl->WindowToObject(window, object));
    EXPECT_NEAR(object.x, 0.0f, 1e-4);
    EXPECT_NEAR(object.y, 0.0f, 1e-4);
    EXPECT_NEAR(object.z, 0.0f, 1e-4);

    // Scaling by 0 gives a determinant of 0, so the way back has no answer and the call reports it
    // by returning false.
    gl->SetProjectionMatrix(Math::Matrix4::Scaling(0, 0, 0));
    EXPECT_FALSE(gl->WindowToObject(window, object)) << "a singular matrix cannot be inverted";
}
