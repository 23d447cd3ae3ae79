// Runs the scene demo headless on the generated resource tree and compares its
// picture with the reference stored beside this test.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <string>

namespace
{
struct Image
{
    explicit Image(const std::string& path)
    {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded)
        {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB24, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Image()
    {
        if (surface)
            SDL_FreeSurface(surface);
    }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    const uint8_t* Pixel(int x, int y) const
    {
        return static_cast<const uint8_t*>(surface->pixels) + surface->pitch * y + 3 * x;
    }

    SDL_Surface* surface = nullptr;
};
} // namespace

TEST(SceneDemo, DrawsTheReferencePicture)
{
    const std::string output = ::testing::TempDir() + "scene_demo_" + std::to_string(::getpid()) + ".png";
    const std::string command = std::string("\"") + SCENE_DEMO_PROGRAM + "\" \"" + CONTENT_TREE_DIR +
                                "\" \"" + output + "\" > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    Image actual(output);
    Image reference(std::string(SCENE_DEMO_REFERENCE));
    std::remove(output.c_str());
    ASSERT_NE(actual.surface, nullptr) << output;
    ASSERT_NE(reference.surface, nullptr) << SCENE_DEMO_REFERENCE;
    ASSERT_EQ(actual.surface->w, reference.surface->w);
    ASSERT_EQ(actual.surface->h, reference.surface->h);

    // Rasterisers may differ in the odd edge pixel (lines are smoothed), so a
    // pixel may stray by a channel step of 40 and a few may stray further.
    constexpr int kTolerance = 40;
    int strays = 0;
    int worstX = 0, worstY = 0, worst = 0;
    for (int y = 0; y < actual.surface->h; ++y)
        for (int x = 0; x < actual.surface->w; ++x)
        {
            const uint8_t* a = actual.Pixel(x, y);
            const uint8_t* r = reference.Pixel(x, y);
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference = std::max(difference, std::abs(int(a[c]) - int(r[c])));
            if (difference > kTolerance)
                ++strays;
            if (difference > worst)
            {
                worst = difference;
                worstX = x;
                worstY = y;
            }
        }
    const int pixels = actual.surface->w * actual.surface->h;
    EXPECT_LE(strays, pixels / 1000) << "worst difference " << worst << " at (" << worstX << ", " << worstY
                                     << ")";
}
