#pragma once

#include <cstdint>
#include <vector>

#include "collision/Collision_DynamicShapes.h"
#include "collision/Collision_IdleContactMemo.h"
#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_Results.h"
#include "collision/Collision_ScriptHooks.h"
#include "collision/Collision_Utilities.h"
#include "foundation/math/Math_Circle2D.h"
#include "foundation/math/Math_LineSegment2D.h"
#include "foundation/math/Math_Point2D.h"
#include "foundation/math/Math_Vector2D.h"

namespace Core
{
class File;
}

namespace Collision2D
{
class CollisionActor;
class CollisionFrame;
class StaticCollisionCircle;
class StaticCollisionLineSegment;

// The collision body of one moving game object in a collision layer.
//
// It keeps the object's pose at the start (old) and at the end (current) of
// the engine step, the collision actor that gives it its shapes with the
// animation frame and flips it shows, world copies of that frame's shapes at
// the old pose, the current pose and the sub-step under test, the broadphase
// bookkeeping (cell range, candidate partners), its filter settings and the
// step's results.
//
// Stored positions are collision origins: the owner's position minus
// `center`. A pose at t in [0, 1] interpolates from the old pose (t = 0) to
// the current one (t = 1).
class DynamicObject : public MainCollisionObject
{
public:
    DynamicObject();
    // For loading: every member holds its default until Read fills it.
    explicit DynamicObject(int);
    // Copies the source with kind 0 and slot 0; the owner stays the
    // source's until the engine sets it; the results are a fresh container.
    // The copy binds the source's actor (frame 0 of animation 0 sizes its
    // world shapes) and then shows the source's animation, frame and flips.
    DynamicObject(const DynamicObject& other);
    DynamicObject& operator=(const DynamicObject&) = delete;
    virtual ~DynamicObject() = default;

    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state)
    {
        Core::PushRecordToScript(state, this, "DynamicObject", GetScriptLifetime());
    }

    DynamicObject* Clone() const;

    // ---- configuration

    // The slot in the layer's list; its handle index is listIndex + 9535.
    int32_t GetListIndex() const { return listIndex; }
    void SetListIndex(int32_t value) { listIndex = value; }

    uint8_t GetZCollision() const { return zCollision; }
    // -1 (the byte 255) is stored as 254: no object has z 255.
    void SetZCollision(int8_t z);

    // Entry z modulo 256 of the can-collide table; returns that entry's
    // index. The pair filter reads the entry at the partner's z (0 to 254).
    int32_t SetCanCollid(int32_t z, bool flag);
    bool GetCanCollid(int32_t z) const;

    // 0: bounding-rectangle collision, 1: geometric collision; other values
    // run no pair test.
    uint8_t GetCollisionType() const { return collisionType; }
    void SetCollisionType(uint8_t value) { collisionType = value; }
    // Contact tolerance handed to the shape-pair tests.
    float GetCollisionThickness() const { return collisionThickness; }
    void SetCollisionThickness(float value) { collisionThickness = value; }
    // Seek partners even in steps without motion.
    bool GetUpdateOnIdle() const { return updateOnIdle; }
    void SetUpdateOnIdle(bool value) { updateOnIdle = value; }
    // Tile-map tests use the bounding rectangle (true) or the hot spots.
    bool GetBoundingRectangleCheckingTileMap() const { return boundingRectangleCheckingTileMap; }
    void SetBoundingRectangleCheckingTileMap(bool value) { boundingRectangleCheckingTileMap = value; }

    // The frame and flips to show; the frame and its shapes are looked up at
    // the next refresh.
    void SetCurrentCollisionFrame(int32_t animationIndex, int32_t frameIndex, bool flipH, bool flipV);
    int32_t GetCurrentAnimationIndex() const { return currentAnimationIndex; }
    int32_t GetCurrentFrameIndex() const { return currentFrameIndex; }
    bool GetFlipHorizontal() const { return flipHorizontal; }
    bool GetFlipVertical() const { return flipVertical; }

    // Binds the actor: the frame at the two indices becomes the current
    // frame (its unflipped rectangle seeds the four world rectangles), and
    // the world-shape lists grow by the shapes of the actor's largest frame
    // of each kind. The object's own animation and frame indices do not
    // change. With indices that name no frame the actor is bound and the
    // lists sized, but there is no current frame and the rectangles stay.
    void AddCollisionData(CollisionActor* actor, int32_t animationIndex, int32_t frameIndex);
    // The same on emptied world-shape lists: rebinds to another actor.
    void SetCollisionActor(CollisionActor* actor, int32_t animationIndex, int32_t frameIndex);
    CollisionActor* GetCollisionActor() const { return collisionActor; }
    CollisionFrame* GetCurrentFrame() const { return currentFrame; }

    // ---- pose

    // position := p - center.
    void SetPosition(const Math::Point2D& p);
    // oldPosition := p - center.
    void SetOldPosition(const Math::Point2D& p);
    // position moves by (old centre - c), so position + centre stays; the
    // old position does not change.
    void SetCenter(const Math::Point2D& c);
    void SetOrientation(float degrees) { orientation = degrees; }
    void SetOldOrientation(float degrees) { oldOrientation = degrees; }

    const Math::Point2D& GetPosition() const { return position; }
    const Math::Point2D& GetOldPosition() const { return oldPosition; }
    const Math::Point2D& GetCenter() const { return center; }
    float GetOrientation() const { return orientation; }
    float GetOldOrientation() const { return oldOrientation; }

    // The object enters a layer where it stands: the old pose becomes the
    // current one, the deltas 0, and the current world rectangle follows
    // the current frame's unflipped rectangle (when there is a frame).
    void ResetMotion();
    // Last in every step: the current pose becomes the old one.
    void EndStep();

    // ---- the per-step refresh

    // Looks up the current frame from the two indices (none: the object
    // sits this step out, nothing else changes), resets the results (see
    // CollisionResults::ResetReached; results not taken since the last
    // reset need none), and sets the moved flag, the deltas, the sub-step
    // count, the frame's shapes in the chosen flip variant, the four world
    // rectangles and the world shapes at the old and the current pose;
    // empties the candidates.
    void UpdateGeometry();

    // Memory hints for the layer's pass of static tests over many objects:
    // the object itself, then (once it has arrived) the lists a static
    // sweep reads and writes.
    void PrefetchObject() const;
    void PrefetchSweepLists() const;

    bool HasMoved() const { return moved; }
    int32_t GetInterpolationSteps() const { return interpolationSteps; }
    const Math::Vector2D& GetMotionDelta() const { return motionDelta; }
    float GetOrientationDelta() const { return orientationDelta; }
    const Math::Vector2D& GetStepDelta() const { return stepDelta; }
    float GetStepOrientationDelta() const { return stepOrientationDelta; }

    // The current frame's rectangle in the chosen variant (local), and the
    // world rectangles at the old pose, the current pose, their union, and
    // at the sub-step under test.
    const ZemRect& GetBoundingRectangle() const { return boundingRectangle; }
    // The next refresh replaces it with the current frame's rectangle.
    void SetBoundingRectangle(const ZemRect& value) { boundingRectangle = value; }
    const ZemRect& GetOldBoundingRectangle() const { return oldBoundingRectangle; }
    ZemRect GetCurrentBoundingRectangle() const { return currentBoundingRectangle; }
    const ZemRect& GetSweptBoundingRectangle() const { return sweptBoundingRectangle; }
    const ZemRect& GetStepBoundingRectangle() const { return stepBoundingRectangle; }
    const Math::Point2D& GetStepPosition() const { return stepPosition; }

    // The shapes of the current frame in the chosen flip variant, local
    // coordinates. The lists never shrink: only their first entries, as many
    // as the current frame holds of that kind, belong to it.
    const std::vector<const Math::LineSegment2D*>& GetFrameLineSegments() const { return frameLineSegments; }
    const std::vector<const Math::Circle2D*>& GetFrameCircles() const { return frameCircles; }
    const std::vector<const Math::Point2D*>& GetFrameHotSpots() const { return frameHotSpots; }
    // How many shapes of each kind the current frame holds (0 without one).
    int32_t GetFrameLineSegmentCount() const;
    int32_t GetFrameCircleCount() const;
    int32_t GetFrameHotSpotCount() const;

    // World shapes, sized for the actor's largest frame; the first entries
    // are the current frame's, in its order.
    const std::vector<Math::LineSegment2D>& GetOldLineSegments() const { return oldLineSegments; }
    const std::vector<Math::LineSegment2D>& GetCurrentLineSegments() const { return currentLineSegments; }
    const std::vector<Math::LineSegment2D>& GetStepLineSegments() const { return stepLineSegments; }
    const std::vector<Math::Circle2D>& GetOldCircles() const { return oldCircles; }
    const std::vector<Math::Circle2D>& GetCurrentCircles() const { return currentCircles; }
    const std::vector<Math::Circle2D>& GetStepCircles() const { return stepCircles; }
    const std::vector<Math::Point2D>& GetOldHotSpots() const { return oldHotSpots; }
    const std::vector<Math::Point2D>& GetCurrentHotSpots() const { return currentHotSpots; }
    const std::vector<Math::Point2D>& GetStepHotSpots() const { return stepHotSpots; }
    // Entry n modulo 256 of the current hot spots; (0, 0) past the list.
    Math::Point2D GetCurrentHotSpot(int32_t n) const;

    // ---- motion at a sub-step (t = 0 the old pose, t = 1 the current one)

    // oldPosition + motionDelta t + R(oldOrientation + orientationDelta t) p:
    // with p = (0, 0) the collision origin at t.
    Math::Point2D PositionAt(const Math::Point2D& p, float t) const;
    // R(orientationDelta t) p + motionDelta t.
    Math::Point2D MotionAt(const Math::Point2D& p, float t) const;
    // R(-orientationDelta t) p - motionDelta t.
    Math::Point2D InverseMotionAt(const Math::Point2D& p, float t) const;
    // orientationDelta t + oldOrientation.
    float OrientationAt(float t) const { return orientationDelta * t + oldOrientation; }
    // The pose at t that a contact record carries: the collision origin and
    // the orientation at t. A motion or turn near the float maximum can
    // overflow them; what overflows is taken from the start of the step.
    Math::Point2D ContactPositionAt(float t) const;
    float ContactOrientationAt(float t) const;

    // ---- broadphase bookkeeping

    // The cells the swept rectangle covers, set by the layer every step.
    void SetGridRange(int32_t minX, int32_t maxX, int32_t minY, int32_t maxY);
    int32_t GetGridMinX() const { return gridMinX; }
    int32_t GetGridMaxX() const { return gridMaxX; }
    int32_t GetGridMinY() const { return gridMinY; }
    int32_t GetGridMaxY() const { return gridMaxY; }

    // Takes a partner's slot unless it is already listed; the array grows by
    // 5 once full, so there is always room for the next one.
    void AddCandidate(int32_t slot);
    int32_t GetCandidateCount() const { return candidateCount; }
    int32_t GetCandidateCapacity() const { return candidateCapacity; }
    int32_t GetCandidate(int32_t i) const { return candidates[static_cast<size_t>(i)]; }

    // ---- pair tests

    // Sweeps both objects' rectangles through the larger of the two sub-step
    // counts; at the first sub-step where they intersect (at least one unit
    // each way) both objects record a bounding-rectangle result naming the
    // other, with their own pose at that sub-step.
    void TestDynamicRectangle(DynamicObject& other, uint8_t layerIndex);

    // Shape-pair tests over sub-step k (1 to n, each stepLength = 1/n long)
    // of a step in which both objects moved. Each object's earliest fraction
    // (2.0 before anything is found) and hit flag are shared by the tests of
    // one sub-step; contacts land in each object's geometry result under
    // construction, the normals pointing from the partner's shape toward
    // the recording object's, and a contact found for one object only is
    // mirrored into the other.
    //
    // This object's segments against the other's segments.
    void TestSegmentsSegmentsBothMoving(DynamicObject& other, uint8_t layerIndex, float stepLength, float k,
                                        float& thisEarliest, float& otherEarliest, int32_t n, bool& thisHit,
                                        bool& otherHit);
    // This object's segments against the other's circles: circle contacts
    // for this object, segment contacts for the other.
    void TestSegmentsCirclesBothMoving(DynamicObject& other, uint8_t layerIndex, float stepLength, float k,
                                       float& thisEarliest, float& otherEarliest, int32_t n, bool& thisHit,
                                       bool& otherHit);
    // This object's circles against the other's circles.
    void TestCirclesCirclesBothMoving(DynamicObject& other, uint8_t layerIndex, float stepLength, float k,
                                      float& thisEarliest, float& otherEarliest, bool& thisHit,
                                      bool& otherHit);
    // This object's segments over sub-step k of its own interpolationSteps
    // against the segments of an object that did not move (at its old
    // pose); true when a contact was found for this object.
    bool TestSegmentsSegmentsSwept(DynamicObject& other, uint8_t layerIndex, float stepLength, float k,
                                   float& earliest);
    // The same for this object's segments against the other's circles, its
    // circles against the other's segments, and circles against circles.
    bool TestSegmentsCirclesSwept(DynamicObject& other, uint8_t layerIndex, float stepLength, float k,
                                  float& earliest);
    bool TestCirclesSegmentsSwept(DynamicObject& other, uint8_t layerIndex, float stepLength, float k,
                                  float& earliest);
    bool TestCirclesCirclesSwept(DynamicObject& other, uint8_t layerIndex, float stepLength, float k,
                                 float& earliest);

    // Contacts at the stored pose between two objects of which neither
    // moved: every touching pair of shapes makes one entry in each object's
    // geometry result under construction (penetration 0); true when any
    // did. The segment test replays what it found for the same partner
    // and the same segments, bit for bit, in an earlier step.
    bool TestSegmentsSegmentsIdle(DynamicObject& other, uint8_t layerIndex);
    bool TestSegmentsCirclesIdle(DynamicObject& other, uint8_t layerIndex);
    bool TestCirclesSegmentsIdle(DynamicObject& other, uint8_t layerIndex);
    bool TestCirclesCirclesIdle(DynamicObject& other, uint8_t layerIndex);

    // The geometric pair test: by case (both moved, only this one, neither)
    // it runs the shape-pair tests, records each object's pose at the
    // earliest contact, names the partners and commits both geometry
    // results.
    void TestDynamicGeometry(DynamicObject& other, uint8_t layerIndex);

    // This object against one static shape of its layer: all contacts go
    // into one segment (circle) contact of its results, at most four
    // points. The swept forms follow the object's sub-steps up to the first
    // with a contact; the others test the stored pose.
    void TestStaticLineSegmentSwept(const StaticCollisionLineSegment& shape, uint8_t layerIndex);
    void TestStaticCircleSwept(const StaticCollisionCircle& shape, uint8_t layerIndex);
    void TestStaticLineSegment(const StaticCollisionLineSegment& shape, uint8_t layerIndex);
    void TestStaticCircle(const StaticCollisionCircle& shape, uint8_t layerIndex);

    // Whoever may change the results takes them here, which tells the next
    // update that they need a reset: results nobody took since the last one
    // are still exactly as it left them, and are not touched again.
    CollisionResults* GetCollisionResults()
    {
        resultsTaken = true;
        return &collisionResults;
    }
    const CollisionResults* GetCollisionResults() const { return &collisionResults; }

    // ---- saved record

    void Write(Core::File& file) const;
    // Reads the record Write makes. Counts and capacities are checked
    // against the bytes left and caps before anything is made; the stored
    // maximum interpolation value, kept within [2, 1000], becomes the
    // engine's. On failure the file is failed and neither the object nor
    // the engine's value changes. The actor, frame and world shapes are not
    // part of the record: the object stays unbound until it is bound again.
    // The lists it makes (frame lists, candidates, result reserves) are
    // charged to the budget; a read of its own has room for the largest
    // the caps allow.
    bool Read(Core::File& file);
    bool Read(Core::File& file, ReadBudget& budget);
    // The bytes of a record without candidates and with empty result lists.
    static constexpr uint32_t kMinRecordSize = 409 + 48 + 1;

private:
    void BindActor(CollisionActor* actor, int32_t animationIndex, int32_t frameIndex);
    void ComputeInterpolationSteps();
    void PointFrameShapes(FlipVariant variant);
    void TransformWorldShapes();

    // The fields a step reads or writes come first and stay together, so
    // that the layer's passes over many objects meet few cache lines of
    // each; the can-collide table and the carried values come last.
    int32_t listIndex = 0;
    uint8_t zCollision = 0;
    uint8_t collisionType = 0;
    bool updateOnIdle = false;
    bool moved = false;
    bool resultsTaken = false;
    bool flipHorizontal = false;
    bool flipVertical = false;
    bool boundingRectangleCheckingTileMap = true;
    int32_t interpolationSteps = 10;
    int32_t gridMinX = 0;
    int32_t gridMaxX = 0;
    int32_t gridMinY = 0;
    int32_t gridMaxY = 0;
    int32_t candidateCapacity = 5;
    int32_t candidateCount = 0;
    float collisionThickness = 0.0f;
    int32_t currentAnimationIndex = 0;
    int32_t currentFrameIndex = 0;
    Math::Point2D oldPosition;
    Math::Point2D position;
    Math::Point2D stepPosition;
    Math::Point2D center;
    float oldOrientation = 0.0f;
    float orientation = 0.0f;
    Math::Vector2D motionDelta;
    float orientationDelta = 0.0f;
    Math::Vector2D stepDelta;
    float stepOrientationDelta = 0.0f;
    CollisionActor* collisionActor = nullptr; // not owned
    CollisionFrame* currentFrame = nullptr;   // not owned
    ZemRect boundingRectangle;
    ZemRect oldBoundingRectangle = ZemRect(0.0f, 0.0f, 1.0f, 1.0f);
    ZemRect currentBoundingRectangle = ZemRect(0.0f, 0.0f, 1.0f, 1.0f);
    ZemRect sweptBoundingRectangle = ZemRect(0.0f, 0.0f, 1.0f, 1.0f);
    ZemRect stepBoundingRectangle = ZemRect(0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<const Math::LineSegment2D*> frameLineSegments;
    std::vector<const Math::Circle2D*> frameCircles;
    std::vector<const Math::Point2D*> frameHotSpots;
    std::vector<int32_t> candidates = std::vector<int32_t>(5, 0);
    std::vector<Math::LineSegment2D> oldLineSegments;
    std::vector<Math::LineSegment2D> currentLineSegments;
    std::vector<Math::LineSegment2D> stepLineSegments;
    std::vector<Math::Circle2D> oldCircles;
    std::vector<Math::Circle2D> currentCircles;
    std::vector<Math::Circle2D> stepCircles;
    std::vector<Math::Point2D> oldHotSpots;
    std::vector<Math::Point2D> currentHotSpots;
    std::vector<Math::Point2D> stepHotSpots;
    CollisionResults collisionResults;
    // One flag per z; entry 255 is kept but no z reads it (z 255 is stored
    // as 254), and it is not saved.
    uint8_t canCollid[256] = {};
    Math::Point2D reservedPoint; // carried through copy, save and load only
    float reservedValue = 0.0f;  // likewise
    // Derived from the segments alone: neither copied nor saved.
    IdleContactMemo idleContacts;
};

// Which test the layer runs for an object and one of its candidates: the
// rectangle sweep for collision type 0, and for type 1 when the candidate
// has type 0; the geometric test for type 1 against a non-zero type; none
// for any other type.
enum DynamicPairTest : int32_t
{
    PAIR_TEST_NONE = 0,
    PAIR_TEST_RECTANGLE = 1,
    PAIR_TEST_GEOMETRY = 2
};
DynamicPairTest ChooseDynamicPairTest(const DynamicObject& tested, const DynamicObject& candidate);
} // namespace Collision2D
