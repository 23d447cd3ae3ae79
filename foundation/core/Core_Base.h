#pragma once

#include <cstddef>

#include "foundation/core/Core_Allocator.h"

namespace Core
{
// Root of the engine's classes: no fields, no virtual table; gives every
// derived class the pool-backed class-level new and delete.
class Base
{
public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const char* file, int line);
    static void operator delete(void* block, std::size_t size) noexcept;
    // Matches the new-expression with file and line when a constructor throws:
    // there is no size to find the pool by, so the block is kept.
    static void operator delete(void* block, const char* file, int line) noexcept;
};
} // namespace Core
