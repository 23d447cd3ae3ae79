/*
 * Writes optional text files beside the running executable, behind one process-wide switch that
 * starts off.
 */
#include "render/renderer/Renderer_Diagnostics.h"

#include <cstdio>
#include <filesystem>

namespace Renderer
{
namespace
{
bool diagnosticsEnabled = false;
}

bool IsDiagnosticsEnabled()
{
    return diagnosticsEnabled;
}

void SetDiagnosticsEnabled(bool on)
{
    diagnosticsEnabled = on;
}

std::string GetDiagnosticsPath(const char* fileName)
{
    std::error_code error;
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    // When the link cannot be read, the current directory is used instead.
    if (error)
        folder = ".";
    return (folder / fileName).string();
}

void WriteDiagnosticsFile(const char* fileName, const std::string& text)
{
    if (!diagnosticsEnabled)
        return;
    // "w" replaces an earlier file; one that cannot be opened is skipped silently.
    std::FILE* file = std::fopen(GetDiagnosticsPath(fileName).c_str(), "w");
    if (!file)
        return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}
} // namespace Renderer
