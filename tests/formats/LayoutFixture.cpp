/*
 * Turns a maker and a hand-written fixture into a case that passes through WriteObject and
 * ReadObject, and joins the subsystems' lists into one table.
 */
#include "tests/formats/LayoutFixture.h"

namespace Layout
{
Case ObjectCase(const std::string& name, std::function<Core::Pointer<Core::Object>()> make,
                std::function<Fixture()> fixture)
{
    Case c;
    c.name = name;
    c.fixture = std::move(fixture);
    c.write = [make](Core::File& file)
    {
        // Made at each write, not when the table is built, so samples that set the shared id
        // counter get their expected ids.
        Core::Pointer<Core::Object> object = make();
        file.WriteObject(object.Get());
    };
    c.readBack = [](Core::File& in, Core::File& out)
    {
        Core::Pointer<Core::Object> object(in.ReadObject());
        // An object may come back although the file failed partway, so both are checked before
        // writing.
        if (!object || in.HasFailed())
            return false;
        out.WriteObject(object.Get());
        return true;
    };
    return c;
}

std::vector<Case> AllCases()
{
    std::vector<Case> all;
    for (auto part : {&FoundationCases, &SceneCases, &CollisionCases, &PhysicsCases, &FrameworkCases,
                      &FrameworkObjectCases, &NetworkCases})
    {
        std::vector<Case> cases = part();
        all.insert(all.end(), cases.begin(), cases.end());
    }
    return all;
}
} // namespace Layout
