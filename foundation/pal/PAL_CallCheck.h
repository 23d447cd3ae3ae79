#pragma once

#include <cstdint>

namespace PAL
{
// The platform's last error: a code (0 = none) and its message text. Failing
// platform calls fill it (errno and strerror for POSIX calls, the SDL error
// text for SDL calls).
void SetLastError(int32_t code, const char* text);
void ClearLastError();
int32_t GetLastError();
const char* GetLastErrorText();
// SDL reports failures as text only; they are recorded under this code.
inline constexpr int32_t kSDLErrorCode = 1;

// Brackets a platform call the engine cannot survive failing:
//   PAL::BeginWin32Call("DestroyWindow", "PAL::Window::Destory", __LINE__, "PAL_Window");
//   PAL::CheckWin32Call(!ok);
// Begin records the call (line + 1: the call stands on the next line) and
// clears the last error. Check does nothing unless the call failed and left a
// non-zero error; then it shows the report in a box titled "Error" and ends
// the process with the error code.
void BeginWin32Call(const char* function, const char* enclosingFunction, int32_t line,
                    const char* sourceFile);
void CheckWin32Call(bool failed);

// The report text for the recorded call (at most 511 characters).
void FormatCallReport(char* buffer, uint32_t size, int32_t code, const char* message);
} // namespace PAL
