#include <gtest/gtest.h>

#include <cmath>

// The engine relies on IEEE single precision without contraction.
TEST(BuildSanity, FloatArithmeticIsNotContracted)
{
    volatile float a = 1.0f + 1e-7f, b = 1.0f - 1e-7f, c = -1.0f;
    float product = a * b;
    EXPECT_EQ(product + c, a * b + c);
    EXPECT_TRUE(std::isnan(std::nanf("")));
}
