/*
 * Loads image files into OpenGL textures through the shared registry and checks sharing, reported
 * against uploaded size, mipmaps, reload, and what happens when texture or renderer goes first.
 * Tests write small images into a temporary folder, load them by path and read the result back
 * from the texture or from OpenGL itself. One renderer hides the non-power-of-two extension, so
 * rescaling can be tested whatever the real driver supports.
 */
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <string>

#include "render/renderer/Internal_TextureOGL.h"
#include "render/scene/Engine_BitmapFont.h"
#include "tests/render/renderer/ImageFixtures.h"
#include "tests/render/renderer/RendererFixture.h"

using Renderer::TextureOGL;
using Renderer::TextureRegistry;
using TestImages::Pixel;

namespace
{
std::vector<Pixel> Solid(int width, int height, Pixel colour = {200, 100, 50, 255})
{
    return std::vector<Pixel>(static_cast<size_t>(width) * height, colour);
}

struct LevelSize
{
    GLint width = 0;
    GLint height = 0;
};

// Asks OpenGL for the size of one mipmap level, which differs from GetWidth and GetHeight when the
// upload was rescaled. A level that was never specified reads as 0 x 0. The texture stays bound to
// GL_TEXTURE_2D afterwards.
LevelSize UploadedSize(const TextureOGL& texture, GLint level = 0)
{
    LevelSize size;
    glBindTexture(GL_TEXTURE_2D, texture.GetHandle());
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &size.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &size.height);
    return size;
}

// A renderer whose driver lacks non-power-of-two textures, as old cards did.
class PowerOfTwoRenderer : public Renderer::OGLRenderer
{
public:
    explicit PowerOfTwoRenderer(const Renderer::DisplaySettings& settings) : OGLRenderer(settings) {}
    bool HasExtension(const char* name) const override
    {
        // Denies this one name and passes other queries on, so the driver's remaining abilities
        // are still reported as they are.
        return std::string(name) != "GL_ARB_texture_non_power_of_two" && OGLRenderer::HasExtension(name);
    }
};

class TextureTest : public RendererFixture
{
protected:
    // Returns the path even if the write failed: EXPECT_TRUE records the failure and lets the test
    // go on. Writing the same name again replaces the file, which the reload tests use to change
    // an image's size.
    std::string Png(const std::string& name, int width, int height)
    {
        std::string path = folder.Path(name);
        EXPECT_TRUE(TestImages::WritePng(path, width, height, Solid(width, height)));
        return path;
    }
    std::string Raw(const std::string& name, int width, int height)
    {
        std::string path = folder.Path(name);
        // Four bytes a pixel, so a row takes width * 4 bytes; the cast comes first to have the
        // whole product computed in size_t.
        std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0x80);
        EXPECT_TRUE(
            TestImages::WriteBytes(path, TestImages::RawSurfaceBytes(0, width, height, width * 4, pixels)));
        return path;
    }

    TestImages::TempFolder folder;
};

class PowerOfTwoTextureTest : public TextureTest
{
protected:
    void MakeRenderer(const Renderer::DisplaySettings& settings) override
    {
        renderer = new (__FILE__, __LINE__) PowerOfTwoRenderer(settings);
        gl = static_cast<Renderer::OGLRenderer*>(renderer.Get());
    }
};
} // namespace

TEST_F(TextureTest, OneTexturePerFileNameSharedByCount)
{
    const std::string path = Png("sheet.png", 4, 4);
    Core::Pointer<TextureOGL> first = TextureOGL::Load(path.c_str(), false);
    Core::Pointer<TextureOGL> second = TextureOGL::Load(path.c_str(), true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Get(), second.Get());
    EXPECT_EQ(first->GetReferenceCount(), 2) << "the cache holds no reference";
    EXPECT_FALSE(second->HasMipmaps()) << "the first load chose";
    EXPECT_EQ(first->GetFileName(), Core::String(path.c_str()));
    EXPECT_EQ(first->GetType(), 1);
    EXPECT_EQ(first->GetFormat(), 0);
    EXPECT_NE(first->GetHandle(), 0u);
    EXPECT_TRUE(glIsTexture(first->GetHandle()));

    // The other separator names the same file and the same cache entry;
    // another letter case is another entry.
    std::string backslashed = path;
    backslashed[backslashed.rfind('/')] = '\\';
    EXPECT_EQ(TextureOGL::Load(backslashed.c_str(), false).Get(), first.Get());
    const std::string upper = Png("Sheet.png", 4, 4);
    Core::Pointer<TextureOGL> other = TextureOGL::Load(upper.c_str(), false);
    EXPECT_NE(other.Get(), first.Get());
    // The backslashed load added no entry, so sheet.png and Sheet.png make two.
    EXPECT_EQ(TextureRegistry::GetInstance()->GetLiveCount(), 2u);
}

TEST_F(TextureTest, ReleasedTextureIsDecodedAgainOnTheNextLoad)
{
    const std::string path = Png("page.png", 4, 4);
    Core::Pointer<TextureOGL> texture = TextureOGL::Load(path.c_str(), false);
    // Overwrites the file with another size while the texture is held, so the width tells a cached
    // texture (4) from a fresh decode (8).
    Png("page.png", 8, 2);
    EXPECT_EQ(TextureOGL::Load(path.c_str(), false)->GetWidth(), 4) << "still cached while held";
    // Must be read before the pointer is cleared, because the texture object is gone after that.
    const GLuint oldName = texture->GetHandle();
    texture = nullptr;
    EXPECT_FALSE(glIsTexture(oldName)) << "the OpenGL texture went with the last reference";
    EXPECT_EQ(TextureRegistry::GetInstance()->Find(path.c_str()), nullptr);
    EXPECT_EQ(TextureRegistry::GetInstance()->GetLiveCount(), 0u);
    texture = TextureOGL::Load(path.c_str(), false);
    EXPECT_EQ(texture->GetWidth(), 8);
    EXPECT_EQ(texture->GetHeight(), 2);
}

TEST_F(TextureTest, UnreadableFileGivesThePlaceholder)
{
    Core::Pointer<TextureOGL> texture = TextureOGL::Load(folder.Path("missing.png").c_str(), false);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->GetWidth(), 256);
    EXPECT_EQ(texture->GetHeight(), 256);
    EXPECT_EQ(UploadedSize(*texture).width, 256);
}

TEST_F(TextureTest, MipmapChainReachesOnePixel)
{
    for (const char* name : {"mip.png", "mip.raw"})
    {
        SCOPED_TRACE(name);
        const std::string path = std::string(name) == "mip.png" ? Png(name, 16, 4) : Raw(name, 16, 4);
        Core::Pointer<TextureOGL> texture = TextureOGL::Load(path.c_str(), true);
        EXPECT_TRUE(texture->HasMipmaps());
        // Halving 16 x 4 gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1, with each side stopping at 1, so
        // level 4 is the last. A chain that ended early would read as 0 here.
        LevelSize last = UploadedSize(*texture, 4);
        EXPECT_EQ(last.width, 1);
        EXPECT_EQ(last.height, 1);
    }
}

TEST_F(TextureTest, ReloadUploadsIntoAFreshName)
{
    Core::Pointer<TextureOGL> texture = TextureOGL::Load(Png("again.png", 4, 4).c_str(), false);
    const GLuint before = texture->GetHandle();
    texture->Reload();
    EXPECT_NE(texture->GetHandle(), before);
    EXPECT_TRUE(glIsTexture(before)) << "Reload leaves the old name to ReleaseTexture";
    // The texture no longer refers to the old name, so the test has to delete it itself.
    GLuint old = before;
    glDeleteTextures(1, &old);
}

TEST_F(TextureTest, TexturesOutlivingTheRendererAreDetached)
{
    Core::Pointer<TextureOGL> texture = TextureOGL::Load(Png("late.png", 4, 4).c_str(), false);
    // The renderer goes while the texture is still held, and the registry goes with it. Both
    // fixture pointers are cleared so that neither refers to the destroyed renderer.
    renderer = nullptr;
    gl = nullptr;
    EXPECT_EQ(TextureRegistry::GetInstance(), nullptr);
    texture = nullptr; // touches neither the cache nor OpenGL
}

// One row of the size table: the image to write, the kind of driver to load it under, and the size
// OpenGL should then hold.
struct UploadCase
{
    // The ending picks the writer: .png goes through Png, anything else through Raw.
    const char* file;
    bool powerOfTwoOnly;
    int width, height;
    int uploadedWidth, uploadedHeight;
};

// WithParamInterface adds the parameter to an existing fixture; TestWithParam would bring in a
// second ::testing::Test base beside the one from TextureTest.
class UploadSizeTest : public ::testing::WithParamInterface<UploadCase>, public TextureTest
{
protected:
    void MakeRenderer(const Renderer::DisplaySettings& settings) override
    {
        if (!GetParam().powerOfTwoOnly)
            return TextureTest::MakeRenderer(settings);
        renderer = new (__FILE__, __LINE__) PowerOfTwoRenderer(settings);
        gl = static_cast<Renderer::OGLRenderer*>(renderer.Get());
    }
};

TEST_P(UploadSizeTest, RescalesOnlyWhereTheDriverNeedsIt)
{
    const UploadCase& c = GetParam();
    // Confirms that the global query reaches the renderer chosen for this row; the expected sizes
    // below mean nothing otherwise.
    EXPECT_EQ(Renderer::OGLRenderer::GlobalHasExtension("GL_ARB_texture_non_power_of_two"),
              !c.powerOfTwoOnly);
    const std::string path = std::string(c.file).ends_with(".png") ? Png(c.file, c.width, c.height)
                                                                   : Raw(c.file, c.width, c.height);
    Core::Pointer<TextureOGL> texture = TextureOGL::Load(path.c_str(), false);
    EXPECT_FALSE(texture->HasMipmaps());
    EXPECT_EQ(texture->GetWidth(), c.width) << "the image's own size is reported";
    EXPECT_EQ(texture->GetHeight(), c.height);
    // With powers of two only, each side in the table moves to the nearest one: 100 x 60 becomes
    // 128 x 64, and 90 x 3 becomes 64 x 4, as 90 is 26 from 64 but 38 from 128. A size that
    // already fits, 64 x 32, is kept.
    LevelSize uploaded = UploadedSize(*texture);
    EXPECT_EQ(uploaded.width, c.uploadedWidth);
    EXPECT_EQ(uploaded.height, c.uploadedHeight);
}

// Image files are scaled by the decoder, raw surfaces by GLU.
INSTANTIATE_TEST_SUITE_P(Sizes, UploadSizeTest,
                         ::testing::Values(UploadCase{"a.png", true, 100, 60, 128, 64},
                                           UploadCase{"b.png", false, 100, 60, 100, 60},
                                           UploadCase{"c.raw", true, 100, 60, 128, 64},
                                           UploadCase{"d.raw", false, 100, 60, 100, 60},
                                           UploadCase{"e.raw", true, 64, 32, 64, 32},
                                           UploadCase{"f.raw", true, 90, 3, 64, 4}));

TEST_F(TextureTest, FontPageLoadsThroughTheCacheWithMipmaps)
{
    // A table with only its cell size set, 16 texels.
    std::vector<uint8_t> table(3300, 0);
    // The first four bytes are the name length, zero here, so the header follows at once. The cell
    // size is its fourth 32-bit field, at offset 12, and in little-endian order 16 needs only the
    // low byte.
    table[4 + 12] = 16;
    ASSERT_TRUE(TestImages::WriteBytes(folder.Path("font.fbf"), table));
    Png("font.png", 160, 160);
    Engine::BitmapFont font(folder.Path("font").c_str());
    ASSERT_TRUE(font.GetTexture());
    EXPECT_TRUE(font.GetTexture()->HasMipmaps());
    EXPECT_EQ(TextureOGL::Load(folder.Path("font.png").c_str(), false).Get(), font.GetTexture().Get());
    // The space is the first cell and corner 1 lies on its right edge: 16 / 160 = 0.1.
    EXPECT_FLOAT_EQ(font.GetGlyphTextureCoordinates(' ')[1].x, 0.1f)
        << "the page's width is the grid's scale";

    // Without its page a font has no texture and no cells to draw.
    std::remove(folder.Path("font.png").c_str());
    // The first font still holds the page's texture, so the missing texture here shows that a
    // cached page does not stand in for a deleted file.
    Engine::BitmapFont bare(folder.Path("font").c_str());
    EXPECT_EQ(bare.GetCellSize(), 16);
    EXPECT_FALSE(bare.GetTexture());
    EXPECT_EQ(bare.GetGlyphTextureCoordinates(' ')[1].x, 0.0f);
}
