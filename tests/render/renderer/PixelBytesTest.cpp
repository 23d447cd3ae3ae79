// A picture's bytes as a decoder grows them: what was written stays, sizes
// and copies behave as a byte vector's.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The two conditions are nested because a compiler without __has_feature could not parse the call
// on the same line as the defined() test.
#define PIXEL_BYTES_TEST_SANITISED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define PIXEL_BYTES_TEST_SANITISED 1
#endif

#include "foundation/core/Core_Allocator.h"
#include "render/renderer/Renderer_PixelBytes.h"

// Growth by resize fills new bytes with zero, while resize_for_overwrite leaves them for the
// caller to write, so the test writes bytes 3 and 4 before comparing.
TEST(PixelBytesTest, GrowingKeepsTheBytesWrittenAndOnlyResizeClearsTheRest)
{
    Renderer::PixelBytes bytes = {1, 2, 3};
    bytes.reserve(size_t(64) << 20); // far past the first block: a move of the heap's
    ASSERT_GE(bytes.capacity(), size_t(64) << 20);
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[2], 3);
    bytes.resize_for_overwrite(5);
    bytes[3] = 4;
    bytes[4] = 5;
    bytes.resize(8);
    EXPECT_TRUE(bytes == Renderer::PixelBytes({1, 2, 3, 4, 5, 0, 0, 0}));
    bytes.resize(2);
    // Byte 2 held 3 before the shrink. It must come back as 0, even though the block was large
    // enough all along.
    bytes.resize(3);
    EXPECT_TRUE(bytes == Renderer::PixelBytes({1, 2, 0}));
    bytes.assign(2, 9);
    EXPECT_TRUE(bytes == Renderer::PixelBytes({9, 9}));
}

TEST(PixelBytesTest, CopiesAreTheirOwnAndMovesEmptyTheSource)
{
    Renderer::PixelBytes bytes = {7, 8};
    Renderer::PixelBytes copy = bytes;
    copy[0] = 1;
    EXPECT_EQ(bytes[0], 7);
    Renderer::PixelBytes assigned;
    assigned = bytes;
    EXPECT_TRUE(assigned == bytes);
    Renderer::PixelBytes moved = std::move(bytes);
    // Unlike many moved-from types, this one promises its state: empty, with a null data pointer.
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(bytes.data(), nullptr);
    EXPECT_TRUE(moved == Renderer::PixelBytes({7, 8}));
    moved = std::move(copy);
    EXPECT_TRUE(moved == Renderer::PixelBytes({1, 8}));
    moved.clear();
    EXPECT_TRUE(moved.empty());
    // clear gives the block up, where a std::vector would normally keep its capacity.
    EXPECT_EQ(moved.capacity(), 0u);
}

TEST(PixelBytesTest, EqualMeansTheSameBytes)
{
    const Renderer::PixelBytes bytes = {1, 2, 3};
    EXPECT_TRUE(bytes == Renderer::PixelBytes({1, 2, 3}));
    EXPECT_FALSE(bytes == Renderer::PixelBytes({1, 2, 4}));
    // A shorter run that matches so far is still unequal, so sizes count too.
    EXPECT_FALSE(bytes == Renderer::PixelBytes({1, 2}));
    EXPECT_FALSE(Renderer::PixelBytes() == bytes);
    EXPECT_TRUE(Renderer::PixelBytes() == Renderer::PixelBytes());
}

// The sanitiser's heap stops the process at a block this large rather than
// failing it.
#if !defined(PIXEL_BYTES_TEST_SANITISED)
TEST(PixelBytesTest, ABlockTheHeapCannotGiveIsAnErrorAndTheBytesStay)
{
    Renderer::PixelBytes bytes = {1, 2, 3};
    // A failed reserve must leave contents and capacity untouched, so a decoder can still use what
    // it has.
    EXPECT_THROW(bytes.reserve(SIZE_MAX / 2), Core::BadAllocation);
    EXPECT_TRUE(bytes == Renderer::PixelBytes({1, 2, 3}));
    EXPECT_EQ(bytes.capacity(), 3u);
}
#endif
