#include <gtest/gtest.h>

#include "render/renderer/Internal_TextureOGL.h"
#include "tests/render/renderer/ImageFixtures.h"

// Tools and tests load sprite sheets for their sizes before (or without) an
// OpenGL renderer: there is no context then, so nothing may be uploaded.
TEST(TextureWithoutRenderer, LoadKeepsTheImageSizeAndUploadsNothing)
{
    TestImages::TempFolder folder;
    std::vector<TestImages::Pixel> pixels(6 * 4, TestImages::Pixel{200, 10, 10, 255});
    ASSERT_TRUE(TestImages::WritePng(folder.Path("sheet.png"), 6, 4, pixels));

    ASSERT_EQ(Renderer::TextureRegistry::GetInstance(), nullptr);
    for (bool mipmaps : {false, true})
    {
        Core::Pointer<Renderer::TextureOGL> texture =
            Renderer::TextureOGL::Load(Core::String(folder.Path("sheet.png").c_str()), mipmaps);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetWidth(), 6);
        EXPECT_EQ(texture->GetHeight(), 4);
        EXPECT_EQ(texture->GetHandle(), 0u);
    }
}
