/*
 * Keeps the last platform error and turns a failed call into a report followed by process exit.
 * BeginWin32Call stores where the call is made and clears the error, the platform call may then
 * set one through SetLastError, and CheckWin32Call reads both. There is one error and one record
 * for the whole process, so a second Begin before the Check replaces the first.
 */
#include "foundation/pal/PAL_CallCheck.h"

#include <cstdio>
#include <string>

#include "foundation/pal/PAL_Backend.h"
#include "foundation/pal/PAL_MessageBox.h"

namespace PAL
{
namespace
{
struct LastError
{
    int32_t code = 0;
    std::string text;
};

LastError& TheLastError()
{
    static LastError error;
    return error;
}

// The call being checked; all strings are literals of the calling site.
struct CallRecord
{
    const char* function = "";
    const char* enclosingFunction = "";
    int32_t line = 0;
    const char* sourceFile = "";
};

CallRecord record;
} // namespace

void SetLastError(int32_t code, const char* text)
{
    TheLastError().code = code;
    TheLastError().text = text ? text : "";
}

void ClearLastError()
{
    TheLastError().code = 0;
    TheLastError().text.clear();
}

int32_t GetLastError()
{
    return TheLastError().code;
}

const char* GetLastErrorText()
{
    // The pointer is good only until SetLastError or ClearLastError next changes the text.
    return TheLastError().text.c_str();
}

void BeginWin32Call(const char* function, const char* enclosingFunction, int32_t line, const char* sourceFile)
{
    record.function = function ? function : "";
    record.enclosingFunction = enclosingFunction ? enclosingFunction : "";
    record.line = line + 1;
    record.sourceFile = sourceFile ? sourceFile : "";
    ClearLastError();
}

void FormatCallReport(char* buffer, uint32_t size, int32_t code, const char* message)
{
    // Longer reports are cut, never overrun.
    std::snprintf(buffer, size,
                  "The \"%s\" function failed with error %d: %s\nEnclosing Function: %s\nFile: %s\nLine: %d",
                  record.function, code, message ? message : "", record.enclosingFunction, record.sourceFile,
                  record.line);
}

void CheckWin32Call(bool failed)
{
    if (!failed)
        return;
    // Copied before the box is shown, so the exit code holds even if showing it sets another
    // error.
    int32_t code = GetLastError();
    if (code == 0)
        return;
    char report[512];
    FormatCallReport(report, sizeof report, code, GetLastErrorText());
    ShowMessageBox("Error", report, kIconError, kAnswerOK);
    GetBackend().ExitProcess(code);
}
} // namespace PAL
