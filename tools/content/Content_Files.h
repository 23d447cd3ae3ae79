#pragma once
// Writers for the file formats of the resource tree: PNG (8-bit RGBA), RIFF WAVE (16-bit PCM),
// ICO with PNG entries, and plain bytes. Every writer creates missing folders and
// throws std::runtime_error when a file cannot be written.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/Content_Canvas.h"

namespace Content
{
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
std::vector<uint8_t> EncodePng(const Canvas& canvas);
void WritePng(const std::string& path, const Canvas& canvas);
// Mono 16-bit PCM at the given rate; samples are clamped to [-1, 1].
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, int rate);
void WriteWav(const std::string& path, const std::vector<float>& samples, int rate);
// An icon file with one PNG-compressed entry per image (each at most 256 x 256).
void WriteIcon(const std::string& path, const std::vector<Canvas>& images);
} // namespace Content
