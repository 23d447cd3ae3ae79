#pragma once

#include <cstdint>

#include "foundation/core/Core_String.h"
#include "framework/drawn/Zemira_Text.h"
#include "game/levels/The_Varnok_StoryScript.h"

// A text that tells a story file on screen, one file line per screen: the
// line types itself out one character per update, stays two seconds after
// its last character, fades out over 41 updates and gives way to the next
// line. Space fades the line at once, dropping what was not typed yet.
//
// In a line '@' breaks the screen line: it shows as a line feed and a space.
// The first empty line, or the end of the file, ends the story; what comes
// after is never read. The conversation of the play level and the report of
// the game-over level are such texts; they differ in which file they open
// when, and in what the end of a file does.
class StoryText : public Zemira::Text
{
public:
    // Opacity lost per update while fading: a line is gone after 41 updates.
    static constexpr float kFadeStep = 0.025f;
    // How long a typed line stays, on the millisecond clock.
    static constexpr uint32_t kHoldMilliseconds = 2000;
    // Z-order of a restarted text: over everything else on the HUD.
    static constexpr float kRestartZOrder = 5.0f;

    StoryText() = default;
    StoryText(const Core::String& text, const Core::String& fontPath);
    // A copy of the text part; the story state starts afresh, with no file.
    StoryText(const StoryText& source);
    ~StoryText() override;

    // Shows newLine (nothing by default) from its first character, at full
    // opacity, shown, on top; the next story file may open. A file still
    // open stays open, and its next line follows once this one has faded.
    void Restart(const Core::String& newLine = Core::String());

    // No record holds the story (neither its file nor where the text was
    // in it): a loaded text does not start but begins telling as a started
    // one does.
    void Load(Core::File& file) override;

    // The line being told.
    Core::String line;
    // What of it is typed so far, each '@' already turned into its break.
    Core::String shownText;
    // Index in `line` of the next character to type.
    int32_t revealIndex = 0;
    // Characters `shownText` holds beyond the typed part of `line` (one per '@').
    int32_t insertedCount = 0;
    // Millisecond clock at the last typing step (or restart); the hold counts from it.
    uint32_t lastStepTime = 0;
    // The story file being told.
    StoryScript script;
    // Read the next line at the next update.
    uint8_t needLine = 0;
    Core::String lineBuffer;
    // A file has been opened for the current story; cleared at its end (by
    // the conversation) and by the act triggers.
    uint8_t scriptOpen = 0;
    // Space went down: end the hold now.
    uint8_t skipRequested = 0;

protected:
    // The shared part of the start hooks: the clock restarts and the first
    // line is read at the next update.
    void StartTelling();
    // Opens Scripts/<fileName> for the current story (even when it is
    // missing: it then reads as empty).
    void OpenScript(const char* fileName);
    // One update of telling: Space, hold and fade, the next line, one typing
    // step, and the text shown.
    void Tell();
    // The story file has ended: `line` is empty and the file closed.
    virtual void OnScriptEnded() = 0;

private:
    void ReadNextLine();
    void TypeOneCharacter();
};
