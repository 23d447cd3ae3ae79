/*
 * Checks the byte layout that the math types take in a binary stream, and that they read back
 * unchanged. Each round-trip test writes values into a recording memory stream, compares its bytes
 * and the size of each write with expected ones, then reads the values back from the same stream
 * in the order they were written. The last test feeds streams that are too short and expects the
 * failure flag.
 */
#include <gtest/gtest.h>

#include "foundation/core/Core_MemoryFile.h"
#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Matrix3.h"
#include "foundation/math/Math_Matrix4.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"
#include "foundation/math/Math_Vector4D.h"

#include <cstring>
#include <vector>

using namespace Math;

namespace
{
// A memory stream that also remembers the size of every single write.
class RecordingFile : public Core::MemoryFile
{
public:
    // Notes the size before passing the bytes on, so one 16-byte write and four 4-byte writes can
    // be told apart although their bytes match.
    void Write(const void* bytes, uint32_t count) override
    {
        writeSizes.push_back(count);
        MemoryFile::Write(bytes, count);
    }
    std::vector<uint32_t> writeSizes;

    std::vector<uint8_t> Bytes() const { return std::vector<uint8_t>(GetData(), GetData() + GetSize()); }
};

// Builds the expected bytes apart from the code under test: 1.0f has the bits 0x3F800000 and gives
// 00 00 80 3F.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes;
    for (float value : values)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        for (int i = 0; i < 4; ++i)
        {
            // Shifting the value, not copying its memory, gives this order on any host.
            bytes.push_back(static_cast<uint8_t>(bits >> (8 * i))); // little-endian
        }
    }
    return bytes;
}

TEST(FileForms, ColourIsSixteenBytesInRgbaOrder)
{
    RecordingFile file;
    Core::File& chained = WriteVector4D(file, Vector4D(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(&chained, &file);
    EXPECT_EQ(file.Bytes(), FloatBytes({0.25f, 0.5f, 0.75f, 1.0f}));
    EXPECT_EQ(file.writeSizes, (std::vector<uint32_t>{4, 4, 4, 4}));

    Vector4D back;
    // No rewind is needed: reading starts at the first byte although the writes have just ended.
    EXPECT_EQ(&ReadVector4D(file, back), &file);
    EXPECT_EQ(back.x, 0.25f);
    EXPECT_EQ(back.y, 0.5f);
    EXPECT_EQ(back.z, 0.75f);
    EXPECT_EQ(back.w, 1.0f);
    EXPECT_FALSE(file.HasFailed());
}

TEST(FileForms, PointsVectorsSegmentsAndCircles)
{
    RecordingFile file;
    // The inner call runs first, so (1.5, -2) comes before (3, 4).
    WriteVector2D(WriteVector2D(file, Vector2D(1.5f, -2)), Vector2D(3, 4));
    Point2D(-0.125f, 1e20f).Write(file);
    LineSegment2D(Point2D(1, 2), Point2D(3, 4)).Write(file);
    Circle2D(Point2D(5, 6), 7).Write(file);

    EXPECT_EQ(file.Bytes(), FloatBytes({1.5f, -2, 3, 4, -0.125f, 1e20f, 1, 2, 3, 4, 5, 6, 7}));
    // Thirteen floats: 4 from the vectors, 2 from the point, 4 from the segment, 3 from the
    // circle.
    EXPECT_EQ(file.writeSizes, std::vector<uint32_t>(13, 4));

    Vector2D v1, v2;
    ReadVector2D(ReadVector2D(file, v1), v2);
    EXPECT_EQ(v1, Vector2D(1.5f, -2));
    EXPECT_EQ(v2, Vector2D(3, 4));
    Point2D p;
    p.Read(file);
    EXPECT_EQ(p, Point2D(-0.125f, 1e20f));
    LineSegment2D segment;
    segment.Read(file);
    EXPECT_EQ(segment.a, Point2D(1, 2));
    EXPECT_EQ(segment.b, Point2D(3, 4));
    Circle2D circle;
    circle.Read(file);
    EXPECT_EQ(circle.center, Point2D(5, 6));
    EXPECT_EQ(circle.radius, 7.0f);
    EXPECT_FALSE(file.HasFailed());
    EXPECT_EQ(file.GetRemaining(), 0u);
}

TEST(FileForms, MatricesKeepTheirStorageOrder)
{
    Matrix4 m4;
    Matrix3 m3;
    for (int i = 0; i < 16; ++i)
    {
        // Halves are exact in a float, so the values can be compared with plain equality.
        m4.m[i] = static_cast<float>(i) + 0.5f;
    }
    for (int i = 0; i < 9; ++i)
    {
        m3.m[i] = -static_cast<float>(i);
    }

    RecordingFile file;
    EXPECT_EQ(&WriteMatrix4(file, m4), &file);
    m3.Write(file);
    // Must stop the test on a mismatch, as the slices below index up to byte 76.
    ASSERT_EQ(file.GetSize(), 64u + 36u);
    // The 4x4 matrix is one 64-byte block; the 3x3 one nine separate floats.
    std::vector<uint32_t> expectedSizes{64};
    expectedSizes.insert(expectedSizes.end(), 9, 4);
    EXPECT_EQ(file.writeSizes, expectedSizes);
    std::vector<uint8_t> bytes = file.Bytes();
    // Byte 48 is 12 * 4, the start of m[12], which holds 12.5.
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 48, bytes.begin() + 52), FloatBytes({12.5f}));
    // Past the 64 bytes of the first matrix, byte 8 starts m[2].
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 64 + 8, bytes.begin() + 64 + 12), FloatBytes({-2.0f}));

    Matrix4 back4;
    Matrix3 back3;
    ReadMatrix4(file, back4);
    back3.Read(file);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(back4.m[i], m4.m[i]);
    }
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(back3.m[i], m3.m[i]);
    }
    EXPECT_FALSE(file.HasFailed());
}

TEST(FileForms, TruncatedInputFailsTheStream)
{
    const std::vector<uint8_t> bytes = FloatBytes({5, 6});
    Core::MemoryFile file(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Circle2D circle;
    // The 8 bytes cover the centre only, which is still filled in.
    circle.Read(file); // the radius is missing
    EXPECT_TRUE(file.HasFailed());
    EXPECT_EQ(circle.center, Point2D(5, 6));

    Core::MemoryFile shortMatrix(bytes.data(), static_cast<uint32_t>(bytes.size()));
    Matrix4 m;
    ReadMatrix4(shortMatrix, m);
    EXPECT_TRUE(shortMatrix.HasFailed());
}
} // namespace
