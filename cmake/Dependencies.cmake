# Third-party libraries, all from Debian packages (see scripts/install-deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_image CONFIG REQUIRED)
# PNG decoding (render) and the content generator.
find_package(PNG REQUIRED)
# Checksums of saved records (the framework); libpng brings it.
find_package(ZLIB REQUIRED)
set(OpenGL_GL_PREFERENCE LEGACY)
find_package(OpenGL REQUIRED COMPONENTS OpenGL GLX)
find_package(OpenAL REQUIRED)
find_package(Lua51 REQUIRED)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)

if(NOT TARGET OpenAL::OpenAL)
  add_library(OpenAL::OpenAL INTERFACE IMPORTED)
  target_include_directories(OpenAL::OpenAL SYSTEM INTERFACE ${OPENAL_INCLUDE_DIR})
  target_link_libraries(OpenAL::OpenAL INTERFACE ${OPENAL_LIBRARY})
endif()
add_library(Lua51::Lua INTERFACE IMPORTED)
target_include_directories(Lua51::Lua SYSTEM INTERFACE ${LUA_INCLUDE_DIR})
target_link_libraries(Lua51::Lua INTERFACE ${LUA_LIBRARIES})

# Several benchmarks run their game on the tests' harness, which asserts
# through GoogleTest.
if(ENGINE_TESTS OR ENGINE_BENCH)
  find_package(GTest REQUIRED)
endif()
if(ENGINE_BENCH)
  find_package(benchmark REQUIRED)
endif()
