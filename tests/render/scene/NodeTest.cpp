/*
 * Checks the scene graph: how groups list, find, drop and clone children, how an update passes
 * matrices down and bounding boxes up, and how nodes survive being written to a memory file and
 * read back. Parent links and child lists are compared side by side, because a node can be listed
 * twice, or in two groups, while it has one parent link. Attach and detach hooks are observed
 * through HookNode, which writes to a log owned by the running test. The save tests write a group
 * to one memory file and read it from a second one built on the same bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/core/Core_MemoryFile.h"
#include "render/scene/Engine_Circle.h"
#include "render/scene/Engine_Lines.h"
#include "render/scene/Engine_ParticleSystem.h"
#include "render/scene/Engine_TransformationGroup.h"
#include "tests/render/scene/SceneTestSupport.h"

using namespace SceneTest;

namespace
{
// The hooks write through this pointer without a null check, so they may run only between SetUp,
// which points it at the fixture's log, and TearDown, which clears it.
std::vector<std::string>* hookLog = nullptr;

// Logs its attach and detach hooks by name.
class HookNode : public Engine::Node
{
public:
    explicit HookNode(const char* label) { SetName(label); }
    void OnAttach() override { hookLog->push_back("attach " + GetName().ToStdString()); }
    void OnDetach() override { hookLog->push_back("detach " + GetName().ToStdString()); }
};

// Returning a counted pointer keeps a node made inside a call's argument list alive until that
// call has finished. A group that takes it then holds its own reference.
Core::Pointer<Engine::Node> Named(const char* label)
{
    Core::Pointer<Engine::Node> node = new (__FILE__, __LINE__) Engine::Node();
    node->SetName(label);
    return node;
}

Core::Pointer<Engine::Group> NamedGroup(const char* label)
{
    Core::Pointer<Engine::Group> group = new (__FILE__, __LINE__) Engine::Group();
    group->SetName(label);
    return group;
}

class NodeTest : public SceneFixture
{
protected:
    void SetUp() override { hookLog = &log; }
    void TearDown() override { hookLog = nullptr; }
    std::vector<std::string> log;
};
} // namespace

TEST_F(NodeTest, NewNodeDefaultsAndKinds)
{
    Core::Pointer<Engine::Node> node = new (__FILE__, __LINE__) Engine::Node();
    EXPECT_TRUE(node->visible);
    EXPECT_FALSE(node->showBoundingVolume);
    EXPECT_TRUE(node->propagateBounds);
    EXPECT_FALSE(node->screenSpace);
    EXPECT_TRUE(node->GetName().empty());
    EXPECT_EQ(node->parent, nullptr);
    EXPECT_TRUE(node->controllers.empty());
    EXPECT_EQ(node->GetKind(), 0);
    EXPECT_TRUE(node->IsLeaf());
    // The temporary pointer owns the new object until the comparison is done, so nothing leaks.
    EXPECT_EQ(Core::Pointer<Engine::Group>(new (__FILE__, __LINE__) Engine::Group())->GetKind(), 3);
    EXPECT_EQ(Core::Pointer<Engine::Node>(new (__FILE__, __LINE__) Engine::TransformationGroup())->GetKind(),
              4);
    EXPECT_EQ(scene->GetKind(), 5);
    EXPECT_FALSE(scene->IsLeaf());
    // The registry must build an object from the bare name, and that object must report the same
    // name back.
    for (const char* name : {"Engine::Node", "Engine::Group", "Engine::TransformationGroup"})
    {
        Core::Pointer<Core::Object> made = Core::ClassRegistry::Create(name);
        ASSERT_TRUE(made) << name;
        EXPECT_STREQ(made->GetClassName(), name);
    }
}

TEST_F(NodeTest, VisibilityIsSetAloneOrRecursively)
{
    Core::Pointer<Engine::Group> group = NamedGroup("g");
    Core::Pointer<Engine::Group> inner = NamedGroup("inner");
    Core::Pointer<ItemNode> leaf = new (__FILE__, __LINE__) ItemNode(MakeItem(1));
    group->AddChild(inner);
    inner->AddChild(leaf);
    // The second argument decides whether the flag also goes down the subtree. With false, the
    // inner group and the leaf keep their own flags.
    group->SetVisible(false, false);
    EXPECT_FALSE(group->GetVisible());
    EXPECT_TRUE(inner->GetVisible());
    EXPECT_TRUE(leaf->GetVisible());
    // The walk visits children whatever the group's own flag.
    group->RenderTree();
    EXPECT_EQ(leaf->drawCount, 1);
    group->SetVisible(false, true);
    EXPECT_FALSE(inner->GetVisible());
    EXPECT_FALSE(leaf->GetVisible());
    group->SetShowBoundingVolume(true, true);
    EXPECT_TRUE(leaf->showBoundingVolume);
}

TEST_F(NodeTest, FindByNamePrefersTheGroupThenChildOrderDepthFirst)
{
    Core::Pointer<Engine::Group> root = NamedGroup("x");
    Core::Pointer<Engine::Group> first = NamedGroup("a");
    Core::Pointer<Engine::Node> deep = Named("target");
    Core::Pointer<Engine::Node> later = Named("target");
    root->AddChild(first);
    first->AddChild(deep);
    root->AddChild(later);
    // This child shares the root's name, so getting the root back below shows that a group tests
    // its own name before its children.
    root->AddChild(Named("x"));
    EXPECT_EQ(root->FindByName("x").Get(), root.Get());
    // The group "a" is searched to its full depth before its sibling, so the node two levels down
    // wins over the one directly under the root. A search level by level would return the other
    // one.
    EXPECT_EQ(root->FindByName("target").Get(), deep.Get());
    EXPECT_EQ(root->FindByName("none").Get(), nullptr);
    EXPECT_EQ(root->FindByName("").Get(), nullptr);
}

TEST_F(NodeTest, ChildListHooksAndParentLinks)
{
    Core::Pointer<Engine::Group> group = NamedGroup("g");
    Core::Pointer<Engine::Node> a = new (__FILE__, __LINE__) HookNode("a");
    Core::Pointer<Engine::Node> b = new (__FILE__, __LINE__) HookNode("b");
    // A null child is ignored: it gets no entry, and the log below shows no hook for it.
    group->AddChild(nullptr);
    group->AddChild(a);
    group->AddChild(b);
    // Adding a listed node again makes a second entry and runs the attach hook again. The list is
    // now a, b, a.
    group->AddChild(a);
    EXPECT_EQ(a->parent, group.Get());
    EXPECT_EQ(log, (std::vector<std::string>{"attach a", "attach b", "attach a"}));
    log.clear();

    // RemoveChild calls no hook and takes only the first entry; the node
    // keeps its link while it is still listed.
    group->RemoveChild(a);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(group->GetChildren().size(), 2u);
    EXPECT_EQ(group->GetChildren()[0], b);
    EXPECT_EQ(group->GetChildren()[1], a);
    EXPECT_EQ(a->parent, group.Get());
    // Removing a node that is not in the list leaves the list as it was.
    group->RemoveChild(Named("stranger"));
    EXPECT_EQ(group->GetChildren().size(), 2u);

    // The detach hook runs once per remaining entry, in list order, and both nodes lose their
    // parent link.
    group->RemoveAllChildren();
    EXPECT_EQ(log, (std::vector<std::string>{"detach b", "detach a"}));
    EXPECT_TRUE(group->GetChildren().empty());
    EXPECT_EQ(a->parent, nullptr);
    EXPECT_EQ(b->parent, nullptr);

    // A removed child forgets its group, and so does one whose group dies.
    group->AddChild(a);
    group->RemoveChild(a);
    EXPECT_EQ(a->parent, nullptr);
    group->AddChild(b);
    // This releases the last reference to the group while the test still holds b. The dying group
    // has to clear b's link, or b would point at freed memory.
    group = nullptr;
    EXPECT_EQ(b->parent, nullptr);
}

// Many children leave in one pass: every entry of each leaving node goes,
// the others keep their order, and no hook runs. A leaving node forgets the
// group (unless another group took it since); one that only the group held
// is freed without being read afterwards (the sanitised build tells).
TEST_F(NodeTest, RemoveChildrenTakesEveryEntryOfTheNodesAndKeepsTheOrderOfTheRest)
{
    Core::Pointer<Engine::Group> group = NamedGroup("g");
    Core::Pointer<Engine::Group> other = NamedGroup("other");
    std::vector<Core::Pointer<Engine::Node>> nodes;
    for (const char* label : {"a", "b", "c", "d", "e"})
    {
        nodes.push_back(new (__FILE__, __LINE__) HookNode(label));
        group->AddChild(nodes.back());
    }
    // The list is now a, b, c, d, e, b, so b has to go from two places, one of them behind
    // children that stay.
    group->AddChild(nodes[1]);
    // A raw pointer on purpose: once the node is added, the group has the only reference, so
    // removal frees it in the middle of the pass. The test must not read it after that.
    Engine::Node* held = new (__FILE__, __LINE__) HookNode("held only by the group");
    group->AddChild(held);
    // Now d is listed in both groups, but its parent link names the second one. Leaving the first
    // group must therefore not clear the link.
    other->AddChild(nodes[3]);
    log.clear();

    // The list holds raw pointers. The stranger's temporary owner lasts until the call ends, and
    // since the group does not list that node, it has no effect.
    group->RemoveChildren({nodes[1].Get(), nodes[3].Get(), held, Named("stranger").Get()});
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(group->GetChildren(), (std::vector<Core::Pointer<Engine::Node>>{nodes[0], nodes[2], nodes[4]}));
    EXPECT_EQ(nodes[1]->parent, nullptr);
    EXPECT_EQ(nodes[3]->parent, other.Get());
    EXPECT_EQ(nodes[0]->parent, group.Get());
    // An empty list of leaving nodes is valid and changes nothing.
    group->RemoveChildren({});
    EXPECT_EQ(group->GetChildren().size(), 3u);
}

// One pass takes any number of leaving nodes from among the children that
// stay, those that fill its lookup table best (a power of two) included,
// whether they leave together or are dropped one by one.
TEST_F(NodeTest, AnyNumberOfChildrenLeaveInOnePass)
{
    for (const bool dropped : {false, true})
    {
        // The counts 15, 16 and 17 step across a power of two, and 16, 32 and 64 hit one exactly.
        for (const size_t count : {1u, 15u, 16u, 17u, 32u, 64u, 100u})
        {
            SCOPED_TRACE(std::string(dropped ? "dropped, " : "together, ") + std::to_string(count));
            Core::Pointer<Engine::Group> group = NamedGroup("g");
            std::vector<Core::Pointer<Engine::Node>> staying{Named("first")};
            std::vector<const Engine::Node*> leaving;
            group->AddChild(staying.back());
            for (size_t i = 0; i < count; ++i)
            {
                // After this turn of the loop the group alone keeps the node alive, so the raw
                // pointers in the list stay valid until RemoveChildren runs. In the dropped case
                // that list is never used, as the nodes may be gone by then.
                Core::Pointer<Engine::Node> goes = Named("goes");
                group->AddChild(goes);
                leaving.push_back(goes.Get());
                if (dropped)
                    group->DropChild(*goes);
                staying.push_back(Named("stays"));
                group->AddChild(staying.back());
            }
            if (!dropped)
                group->RemoveChildren(leaving);
            // Leaving and staying children alternate behind the first one. For a count of 100 the
            // group was given 201 children and must end with the 101 that stay, in their old
            // order.
            EXPECT_EQ(group->GetChildren(), staying);
        }
    }
}

// A dropped child is gone for every later use of the group at once: its
// link to the group goes, the list, a walk, a search and the saved form
// leave it out, and no hook runs. Every entry of it goes, and the others
// keep their order; a node dropped and added again stays, at its new place.
TEST_F(NodeTest, ADroppedChildIsGoneForEveryLaterUseOfTheGroup)
{
    Core::Pointer<Engine::Group> group = NamedGroup("g");
    std::vector<Core::Pointer<Engine::Node>> nodes;
    for (const char* label : {"a", "b", "c", "d"})
    {
        nodes.push_back(new (__FILE__, __LINE__) HookNode(label));
        group->AddChild(nodes.back());
    }
    // The list is a, b, c, d, b, so a single drop has to take two entries.
    group->AddChild(nodes[1]);
    log.clear();

    group->DropChild(*nodes[1]);
    EXPECT_EQ(nodes[1]->parent, nullptr);
    EXPECT_EQ(group->FindByName("b"), nullptr);
    // Dropping c and adding it again must not bring back its old place: a, c, d becomes a, d, c.
    group->DropChild(*nodes[2]);
    group->AddChild(nodes[2]);
    EXPECT_EQ(group->GetChildren(), (std::vector<Core::Pointer<Engine::Node>>{nodes[0], nodes[3], nodes[2]}));
    EXPECT_EQ(nodes[2]->parent, group.Get());

    // The group is written straight after this drop, with no other use in between, so writing
    // itself has to leave d out.
    group->DropChild(*nodes[3]);
    Core::MemoryFile saved;
    saved.WriteObject(group.Get());
    Core::MemoryFile in(saved.GetData(), saved.GetSize());
    Core::Pointer<Engine::Group> read = in.ReadObjectAs<Engine::Group>();
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetChildren().size(), 2u);
    EXPECT_EQ(read->GetChildren()[0]->GetName(), "a");
    EXPECT_EQ(read->GetChildren()[1]->GetName(), "c");
    group->RemoveAllChildren();
    // The log was cleared after the first adds. It holds the second attach of c and the detach of
    // the two children still listed; the drops of b, c and d left no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"attach c", "detach a", "detach c"}));
}

TEST_F(NodeTest, CloneGivesFreshChildrenUnderTheCopy)
{
    Core::Pointer<Engine::TransformationGroup> source =
        new (__FILE__, __LINE__) Engine::TransformationGroup();
    source->SetName("source");
    source->SetTransformation(Math::Matrix4::Translation(1, 2, 3));
    Core::Pointer<Engine::Node> child = new (__FILE__, __LINE__) HookNode("child");
    source->AddChild(child);
    scene->AddChild(source);
    log.clear();

    Core::Pointer<Engine::TransformationGroup> copy =
        static_cast<Engine::TransformationGroup*>(source->Clone());
    // Cloning runs neither hook on the source's child.
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(copy->GetChildren().size(), 1u);
    EXPECT_NE(copy->GetChildren()[0], child);
    // The cloned child must point at the copy. Had the link been copied as it was, it would still
    // name the source.
    EXPECT_EQ(copy->GetChildren()[0]->parent, copy.Get());
    EXPECT_EQ(copy->GetChildren()[0]->GetName(), "child");
    EXPECT_EQ(child->parent, source.Get());
    // The copy takes over the source's parent link, but the scene does not list it: the scene
    // still has one child, the source. A caller who wants the copy drawn has to add it.
    EXPECT_EQ(copy->parent, scene.Get());
    EXPECT_EQ(scene->GetChildren().size(), 1u);
    EXPECT_TRUE(SameMatrix(copy->GetTransformation(), source->GetTransformation()));
    EXPECT_NE(copy->GetBoundsEffect(), source->GetBoundsEffect());
}

TEST_F(NodeTest, UpdateWalkFlowsMatricesDownAndBoxesUp)
{
    Core::Pointer<Engine::TransformationGroup> moved = new (__FILE__, __LINE__) Engine::TransformationGroup();
    moved->SetTransformation(Math::Matrix4::Translation(100, 0, 0));
    Core::Pointer<Engine::TransformationGroup> inner = new (__FILE__, __LINE__) Engine::TransformationGroup();
    inner->SetTransformation(Math::Matrix4::Translation(0, 50, 0));
    Core::Pointer<Engine::Node> leaf = new (__FILE__, __LINE__) Engine::Node();
    scene->AddChild(moved);
    moved->AddChild(inner);
    inner->AddChild(leaf);
    scene->UpdateScene(0.016f);

    // World matrices multiply on the way down: 100 in x from the outer group and 50 in y from the
    // inner one. The leaf has no transformation of its own and takes its parent's result.
    EXPECT_TRUE(SameMatrix(inner->worldMatrix, Math::Matrix4::Translation(100, 50, 0)));
    EXPECT_TRUE(SameMatrix(leaf->worldMatrix, Math::Matrix4::Translation(100, 50, 0)));
    // The inner group's own +-5 box sits at (100, 50); the outer one's at
    // (100, 0) and grows to enclose the inner one.
    EXPECT_FLOAT_EQ(moved->boundingVolume.GetBox().corners[0].y, 55.0f);
    EXPECT_FLOAT_EQ(moved->boundingVolume.GetBox().corners[6].y, -5.0f);
    EXPECT_FLOAT_EQ(scene->boundingVolume.GetBox().corners[0].x, 105.0f);

    // Without propagation the parent's box is exactly its own.
    inner->propagateBounds = false;
    scene->UpdateScene(0.016f);
    EXPECT_FLOAT_EQ(moved->boundingVolume.GetBox().corners[0].y, 5.0f);
    EXPECT_FLOAT_EQ(moved->boundingVolume.GetBox().corners[0].x, 105.0f);

    // Computed anew: without a parent the local transformation alone.
    scene->RemoveChild(moved);
    EXPECT_TRUE(SameMatrix(moved->GetWorldMatrix(), Math::Matrix4::Translation(100, 0, 0)));
    EXPECT_TRUE(SameMatrix(inner->GetWorldMatrix(), Math::Matrix4::Translation(100, 50, 0)));
}

TEST_F(NodeTest, UpdateCallsTheCallbackFirst)
{
    // A static can be used in the lambda without a capture. It outlives the test, so it is cleared
    // first in case the test runs again in the same process.
    static std::vector<float> seen;
    seen.clear();
    Core::Pointer<Engine::Node> node = new (__FILE__, __LINE__) Engine::Node();
    node->updateCallback = [](const Core::Pointer<Engine::Node>& n, float dt)
    {
        seen.push_back(dt);
        EXPECT_GE(n->GetReferenceCount(), 3); // the test, the scene and the call hold it
    };
    scene->AddChild(node);
    scene->UpdateScene(0.5f);
    EXPECT_EQ(seen, std::vector<float>{0.5f});
    // The reference held for the callback is released after the call, which leaves the test's and
    // the scene's.
    EXPECT_EQ(node->GetReferenceCount(), 2);
}

TEST_F(NodeTest, SaveAndLoadKeepMatrixFlagsNameAndChildren)
{
    Core::Pointer<Engine::TransformationGroup> group = new (__FILE__, __LINE__) Engine::TransformationGroup();
    group->SetName("group");
    group->SetTransformation(Math::Matrix4::Translation(7, 8, 9));
    // This differs from the local translation on purpose. Reading back (1, 1, 1) shows that the
    // world matrix is stored as it is and not worked out again on load.
    group->worldMatrix = Math::Matrix4::Translation(1, 1, 1);
    Core::Pointer<Engine::Node> child = Named("child");
    child->visible = false;
    child->screenSpace = true;
    child->propagateBounds = false;
    child->worldMatrix = Math::Matrix4::Scaling(2, 3, 4);
    group->AddChild(child);
    scene->AddChild(group);

    Core::MemoryFile out;
    out.WriteObject(group.Get());
    Core::MemoryFile file(out.GetData(), out.GetSize());
    Core::Pointer<Engine::TransformationGroup> loaded = file.ReadObjectAs<Engine::TransformationGroup>();
    ASSERT_FALSE(file.HasFailed());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), "group");
    EXPECT_EQ(loaded->parent, nullptr); // a scene graph is written as no parent
    EXPECT_TRUE(SameMatrix(loaded->GetTransformation(), Math::Matrix4::Translation(7, 8, 9)));
    EXPECT_TRUE(SameMatrix(loaded->worldMatrix, Math::Matrix4::Translation(1, 1, 1)));
    ASSERT_EQ(loaded->GetChildren().size(), 1u);
    const auto& back = loaded->GetChildren()[0];
    EXPECT_EQ(back->GetName(), "child");
    EXPECT_EQ(back->parent, loaded.Get());
    EXPECT_FALSE(back->visible);
    EXPECT_TRUE(back->screenSpace);
    EXPECT_FALSE(back->propagateBounds);
    EXPECT_TRUE(SameMatrix(back->worldMatrix, Math::Matrix4::Scaling(2, 3, 4)));
}

// Particle systems, circles and lines have no registered class of their own:
// they are written under the node's name with the node's fields, so a group
// holding them reads back, each as a plain node.
TEST_F(NodeTest, AGroupWithParticlesCircleAndLinesReadsBackWithNodesInTheirPlace)
{
    Core::Pointer<Engine::Group> group = NamedGroup("shapes");
    Core::Pointer<Engine::Node> particles =
        new (__FILE__, __LINE__) Engine::ParticleSystem(new (__FILE__, __LINE__) FakeTexture(), 4);
    Core::Pointer<Engine::Node> circle = new (__FILE__, __LINE__) Engine::Circle(10.0f, 5);
    Core::Pointer<Engine::Lines> lines = new (__FILE__, __LINE__) Engine::Lines();
    lines->AddLine(Math::Vector3D(0, 0, 0), Math::Vector3D(1, 1, 0));
    const char* names[] = {"sparks", "ring", "wall"};
    // These raw pointers borrow from the counted pointers above, which stay in scope to the end of
    // the test.
    Engine::Node* children[] = {particles.Get(), circle.Get(), lines.Get()};
    for (int i = 0; i < 3; ++i)
    {
        children[i]->SetName(names[i]);
        children[i]->worldMatrix = Math::Matrix4::Translation(float(i), 2, 3);
        // Only the middle child is hidden, so a flag read back for the wrong child would show.
        children[i]->visible = i != 1;
        group->AddChild(children[i]);
        EXPECT_STREQ(children[i]->GetClassName(), "Engine::Node");
        // The size has to match a plain node's as well as the name, because the children are read
        // back as plain nodes.
        EXPECT_EQ(children[i]->GetSize(), Engine::Node().GetSize());
    }

    Core::MemoryFile out;
    out.WriteObject(group.Get());
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::Pointer<Engine::Group> loaded = in.ReadObjectAs<Engine::Group>();
    ASSERT_FALSE(in.HasFailed());
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetChildren().size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        const auto& back = loaded->GetChildren()[static_cast<size_t>(i)];
        EXPECT_STREQ(back->GetClassName(), "Engine::Node");
        EXPECT_EQ(back->GetName(), names[i]);
        EXPECT_EQ(back->visible, i != 1);
        EXPECT_EQ(back->parent, loaded.Get());
        EXPECT_TRUE(SameMatrix(back->worldMatrix, Math::Matrix4::Translation(float(i), 2, 3)));
    }
    // No bytes may be left over. A child that wrote more than a node's fields would shift what is
    // read after it or leave a remainder here.
    EXPECT_EQ(in.GetRemaining(), 0u);
}

TEST_F(NodeTest, LoadOfATruncatedOrHostileGroupFailsCleanly)
{
    Core::Pointer<Engine::Group> group = NamedGroup("g");
    group->AddChild(Named("a"));
    Core::MemoryFile good;
    good.WriteObject(group.Get());
    const std::vector<uint8_t> bytes(good.GetData(), good.GetData() + good.GetSize());
    // The cuts lose just the last byte, about half of the data, and all but the first ten bytes.
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t(10)})
    {
        Core::MemoryFile truncated(bytes.data(), static_cast<uint32_t>(cut));
        Core::Pointer<Engine::Group> loaded = truncated.ReadObjectAs<Engine::Group>();
        EXPECT_TRUE(truncated.HasFailed()) << cut;
    }
    // A child count far beyond the bytes left.
    Core::MemoryFile hostile;
    // A group without children ends with its child count, so the last four bytes can be
    // overwritten to claim 0x7FFFFFFF children with no data behind them.
    Core::Pointer<Engine::Group> empty = NamedGroup("");
    hostile.WriteObject(empty.Get());
    std::vector<uint8_t> patched(hostile.GetData(), hostile.GetData() + hostile.GetSize());
    const uint32_t huge = 0x7FFFFFFF;
    std::memcpy(patched.data() + patched.size() - 4, &huge, 4);
    Core::MemoryFile reread(patched.data(), static_cast<uint32_t>(patched.size()));
    Core::Pointer<Engine::Group> loaded = reread.ReadObjectAs<Engine::Group>();
    EXPECT_TRUE(reread.HasFailed());
    // The read may give back a group or null; if there is a group, it must have no children.
    if (loaded)
    {
        EXPECT_TRUE(loaded->GetChildren().empty());
    }
}

TEST_F(NodeTest, LoadRefusesAGroupInsideItsOwnSubtree)
{
    Core::Pointer<Engine::Group> outer = NamedGroup("outer");
    Core::Pointer<Engine::Group> inner = NamedGroup("inner");
    outer->AddChild(inner);
    // This closes a cycle, outer to inner to outer, which the writer has to get through without
    // endless recursion.
    inner->AddChild(outer);
    Core::MemoryFile out;
    out.WriteObject(outer.Get());
    // The two groups hold counted references to each other, so the cycle is broken by hand once
    // the bytes exist. Otherwise neither group would ever be freed.
    inner->RemoveAllChildren();

    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::Pointer<Engine::Group> loaded = in.ReadObjectAs<Engine::Group>();
    EXPECT_TRUE(in.HasFailed());
    EXPECT_FALSE(loaded);
}
