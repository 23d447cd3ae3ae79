#pragma once

#include <GL/gl.h>
#include <SDL.h>
#include <string>
#include <vector>

#include "render/renderer/Renderer_ITexture.h"
#include "render/renderer/Renderer_IVertexBuffer.h"

// A texture with a real OpenGL name of one RGBA texel; records whether a
// context was still current when it deleted its name.
class TestTexture : public Renderer::ITexture
{
public:
    explicit TestTexture(int32_t type = 1, bool* deletedWithContext = nullptr)
        : type(type), deletedWithContext(deletedWithContext)
    {
        glGenTextures(1, &name);
    }
    ~TestTexture() override
    {
        // Sampled before the delete, so the flag tells whether glDeleteTextures ran with a
        // context; null turns the recording off. The bool must outlive the texture.
        if (deletedWithContext)
            *deletedWithContext = SDL_GL_GetCurrentContext() != nullptr;
        glDeleteTextures(1, &name);
    }
    int32_t GetWidth() const override { return 1; }
    int32_t GetHeight() const override { return 1; }
    int32_t GetFormat() const override { return 0; }
    int32_t GetType() const override { return type; }
    uint32_t GetHandle() const override { return name; }
    void Reload() override {}
    void ReleaseTexture() override {}
    bool HasMipmaps() const override { return false; }
    const Core::String& GetFileName() const override { return fileName; }

private:
    GLuint name = 0;
    int32_t type;
    bool* deletedWithContext;
    Core::String fileName;
};

// Buffers that only record what the renderer asks of them.
class TestVertexBuffer : public Renderer::IVertexBuffer
{
public:
    explicit TestVertexBuffer(std::vector<std::string>& log, std::string name)
        : log(log), name(std::move(name))
    {
    }
    void Bind() override { log.push_back("bind " + name); }
    void Unbind() override { log.push_back("unbind " + name); }

private:
    std::vector<std::string>& log;
    std::string name;
};

class TestIndexBuffer : public Renderer::IIndexBuffer
{
public:
    TestIndexBuffer(std::vector<std::string>& log, std::vector<uint16_t> indices)
        : log(log), indices(std::move(indices))
    {
    }
    void Bind() override { log.push_back("bind indices"); }
    void Unbind() override { log.push_back("unbind indices"); }
    bool Is32Bit() const override { return false; }
    // Points into the vector's own storage, so it is valid only while this buffer lives.
    const void* GetIndexData() const override { return indices.data(); }

private:
    std::vector<std::string>& log;
    std::vector<uint16_t> indices;
};
