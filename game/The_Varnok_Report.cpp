/*
 * Passes the closing report's text and font path to Zemira::Text and clones the result by type.
 */
#include "game/The_Varnok_Report.h"

Report::Report(const Core::String& text, const Core::String& fontPath) : Zemira::Text(text, fontPath) {}

Report::Report(const Report& source) : Zemira::Text(source) {}

Report::~Report() = default;

Core::Object* Report::Clone() const
{
    return new (__FILE__, __LINE__) Report(*this);
}

void Report::Update(float) {}
