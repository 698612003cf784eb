#include "animation/node_transform.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "animation/flat_transform.h"
#include "animation/layer_tracks.h"
#include "animation/matrix_math.h"
#include "animation/track_evaluation.h"
#include "animation/trig.h"

namespace mova {
namespace {

// Just below 180/pi: 57.295776 rounded to single precision and widened.
constexpr double kRadiansToDegrees = 57.2957763671875;

// The permutation of the exchange of y and z.
constexpr int kExchangeYZ[4] = {0, 2, 1, 3};

bool IsPositiveZero(float value) { return std::bit_cast<uint32_t>(value) == 0; }

// The rotation of the angles about x, y and z in degrees, as
// YawPitchRollQuaternion forms it from their radians, to the bit. A layer turned
// about z alone (the angles about x and y +0, whose half angles have the sine
// +0 and the cosine 1 exactly) needs one sine and cosine, not three.
Quaternion RotationOf(float rx, float ry, float rz) {
    if (IsPositiveZero(rx) && IsPositiveZero(ry)) {
        float sr, cr;
        SineCosine(rz * kDegreesToRadians / 2, sr, cr);
        return QuaternionFromHalfAngles(0.0f, 1.0f, 0.0f, 1.0f, sr, cr);
    }
    return YawPitchRollQuaternion(ry * kDegreesToRadians, rx * kDegreesToRadians,
                                  rz * kDegreesToRadians);
}

// The rotation followed by the orientation. A static orientation of +0
// degrees is the quaternion (+0, +0, +0, 1) exactly: the product with it is
// formed with those constants, which the compiler folds where that is exact.
FloatQuad RotationThenOrientation(const Quaternion& rotation, const Quaternion& orientation,
                                  bool upright) {
    if (upright) return QuadOf(QuaternionProduct(rotation, Quaternion{}));
    return QuaternionProduct(QuadOf(rotation), QuadOf(orientation));
}

bool IsUpright(const LayerStatics& statics, const LayerTracks& tracks) {
    return !tracks.Animated(kOrientationTrack) && IsPositiveZero(statics.vOrientation.x) &&
           IsPositiveZero(statics.vOrientation.y) && IsPositiveZero(statics.vOrientation.z);
}

// Reads track `k` the whole way, on the cursor of `tracks`.
void EvaluateFully(const Node& node, LayerTracks& tracks, int k, float t, Vec3* vector,
                   Quaternion* orientation, NoiseTable*& noise) {
    const NodeTrack& which = kNodeTracks[k];
    const Track& track = node.*(which.track);
    track.nSearchCursor = tracks.cursor[k].nCursor;
    EvaluateTrack(node, track, node.*(which.keyframes), t, vector, orientation, noise);
    tracks.cursor[k].nCursor = track.nSearchCursor;
}

// The segment in which this frame reads the layer's tracks of one sample
// count, found on the first of them, with its two sample times and the
// fraction of the way through it; `end` 0 when the time lies at or beyond
// the ends. A track whose samples at `end - 1` and `end` have the same
// times, to the bit, has the same segment at that time (it is unique in
// ascending samples) and the same fraction, so it reads its two samples and
// nothing else; any other reads its own way.
struct SharedSegment {
    size_t end = 0;
    float f = 0.0f;
    uint32_t nTracks = 0;   // the tracks whose times match the first's there

    bool Holds(int k) const { return (nTracks >> k) & 1u; }
};

// The tracks of tracks.nShared whose samples at `end - 1` and `end` have the
// times of the first's, to the bit. Kept for the segment, as a segment is
// read by several frames in a row.
uint32_t TracksMatchingAt(LayerTracks& tracks, size_t end) {
    if (tracks.nMatchedEnd == end) return tracks.nMatched;
    const TrackCursor& leader = tracks.cursor[tracks.nLeader];
    const uint32_t lo = std::bit_cast<uint32_t>(leader[end - 1].fTime);
    const uint32_t hi = std::bit_cast<uint32_t>(leader[end].fTime);
    uint32_t matched = 0;
    for (int k = 0; k < kTrackCount; ++k) {
        if (!tracks.Shares(k)) continue;
        const TrackCursor& samples = tracks.cursor[k];
        const SerialSample* upper = samples.Upper(end);
        const bool same = std::bit_cast<uint32_t>((upper - samples.nStride)->fTime) == lo &&
                          std::bit_cast<uint32_t>(upper->fTime) == hi;
        if (same) matched |= 1u << k;
    }
    tracks.nMatchedEnd = static_cast<uint32_t>(end);
    tracks.nMatched = static_cast<uint8_t>(matched);
    return matched;
}

// A time outside the remembered segment (a seek) is searched for on the
// first track alone.
SharedSegment FindSharedSegment(LayerTracks& tracks, float t) {
    SharedSegment s;
    if (!tracks.nShared) return s;
    TrackCursor& leader = tracks.cursor[tracks.nLeader];
    size_t end = RememberedSegment(leader, t);
    if (end == 0) {
        const SampleBracket b =
            FindSamplesFrom(leader, tracks.fLeaderFirstTime, tracks.fLeaderPerSecond, 0.0f, t);
        if (b.lower < 0 || b.upper < 0) return s;
        end = static_cast<size_t>(b.upper);
    }
    s.end = end;
    PrefetchNextRow(tracks, end);
    const SerialSample* upper = leader.Upper(end);
    s.f = SegmentFraction(*(upper - leader.nStride), *upper, t);
    s.nTracks = TracksMatchingAt(tracks, end);
    return s;
}

// Track `k` read in the shared segment: its cursor follows.
const TrackCursor& FollowShared(LayerTracks& tracks, int k, const SharedSegment& shared) {
    TrackCursor& cursor = tracks.cursor[k];
    cursor.nCursor = static_cast<uint32_t>(shared.end);
    return cursor;
}

// Evaluates track `k` into `value` when the track is animated. Inline, as
// is EvaluateAngle: a layer reads seven tracks this way every frame, most
// of them inside the segment of the frame before.
MOVA_ALWAYS_INLINE void Evaluate(const Node& node, LayerTracks& tracks, int k, float t,
                                 const SharedSegment& shared, Vec3& value, NoiseTable*& noise) {
    if (!tracks.Animated(k)) return;
    if (shared.Holds(k)) {
        ReadSegment(FollowShared(tracks, k, shared), shared.end, shared.f, value);
        return;
    }
    if (tracks.InSegment(k) && EvaluateInSegment(tracks.cursor[k], t, value)) return;
    EvaluateFully(node, tracks, k, t, &value, nullptr, noise);
}

// A single-angle track starts from zero: an animated rotation replaces the
// static one. Only the track's own component (0, 1, 2 for x, y, z) is read
// between samples, as the other two would be dropped.
MOVA_ALWAYS_INLINE float EvaluateAngle(const Node& node, LayerTracks& tracks, int k, float t,
                                       const SharedSegment& shared, float staticValue, int component,
                                       NoiseTable*& noise) {
    if (!tracks.Animated(k)) return staticValue;
    if (shared.Holds(k)) {
        return ReadSegmentComponent(FollowShared(tracks, k, shared), shared.end, shared.f, component);
    }
    float angle;
    if (tracks.InSegment(k) && EvaluateComponentInSegment(tracks.cursor[k], t, component, angle)) return angle;
    Vec3 value;
    EvaluateFully(node, tracks, k, t, &value, nullptr, noise);
    return component == 0 ? value.x : component == 1 ? value.y : value.z;
}

// The animated orientation.
Quaternion EvaluateOrientation(const Node& node, LayerTracks& tracks, OrientationSegment& segment, float t,
                               const SharedSegment& shared, NoiseTable*& noise) {
    const int k = kOrientationTrack;
    if (shared.Holds(k)) {
        return ReadOrientationSegment(FollowShared(tracks, k, shared), segment, shared.end, shared.f);
    }
    Quaternion q;
    if (tracks.InSegment(k) && EvaluateOrientationInSegment(tracks.cursor[k], segment, t, q)) return q;
    EvaluateFully(node, tracks, k, t, nullptr, &q, noise);
    return q;
}

Quaternion StaticOrientation(const LayerStatics& statics) {
    return YawPitchRollQuaternion(statics.vOrientation.y * kDegreesToRadians,
                                  statics.vOrientation.x * kDegreesToRadians,
                                  statics.vOrientation.z * kDegreesToRadians);
}

// A camera evaluates its point of interest, then its position; the rest of
// it stays static.
void EvaluateCameraValues(const Node& node, LayerTracks& tracks, const LayerStatics& statics, float t,
                          NoiseTable*& noise, LayerValues& v) {
    const SharedSegment none;
    Evaluate(node, tracks, kAnchorPointTrack, t, none, v.vAnchorPoint, noise);
    Evaluate(node, tracks, kPosTrack, t, none, v.vPosition, noise);
    v.vRotation = statics.vRotate;
    v.qOrientation = StaticOrientation(statics);
}

// `upright`: IsUpright(statics, tracks), whose orientation is (+0, +0, +0, 1),
// as the default quaternion is, without evaluating anything.
LayerValues EvaluateValues(const Node& node, LayerTracks& tracks, OrientationSegment& orientation,
                           const LayerStatics& statics, bool camera, float t, NoiseTable*& noise, bool upright) {
    LayerValues v;
    v.vPosition = statics.vPos;
    v.vScale = statics.vScale;
    v.vAnchorPoint = statics.vAnchorPoint;
    Vec3 alpha{statics.fAlpha, 0.0f, 0.0f};
    if (camera) {
        EvaluateCameraValues(node, tracks, statics, t, noise, v);
        v.fOpacity = alpha.x;
        return v;
    }
    const SharedSegment shared = FindSharedSegment(tracks, t);
    Evaluate(node, tracks, kPosTrack, t, shared, v.vPosition, noise);
    v.vRotation.z = EvaluateAngle(node, tracks, kRotateTrack, t, shared, statics.vRotate.z, 2, noise);
    v.vRotation.x = EvaluateAngle(node, tracks, kRotateXTrack, t, shared, statics.vRotate.x, 0, noise);
    v.vRotation.y = EvaluateAngle(node, tracks, kRotateYTrack, t, shared, statics.vRotate.y, 1, noise);
    Evaluate(node, tracks, kScaleTrack, t, shared, v.vScale, noise);
    Evaluate(node, tracks, kAnchorPointTrack, t, shared, v.vAnchorPoint, noise);
    if (upright) {
        // The default quaternion.
    } else if (tracks.Animated(kOrientationTrack)) {
        v.qOrientation = EvaluateOrientation(node, tracks, orientation, t, shared, noise);
    } else {
        v.qOrientation = StaticOrientation(statics);
    }
    Evaluate(node, tracks, kAlphaTrack, t, shared, alpha, noise);
    v.fOpacity = alpha.x;
    return v;
}

// A layer turned about z alone, upright (`upright` as IsUpright answers),
// under the composition or another layer whose world matrix is the identity.
bool IsFlatUnderIdentity(const LayerSlot& slot, const LayerValues& v, bool upright) {
    return upright && IsPositiveZero(v.vRotation.x) && IsPositiveZero(v.vRotation.y) && slot.pParent &&
           IsIdentity(slot.pParent->matWorld);
}

// The local matrix from the layer's values, chained to its parent's world
// matrix, and the drawing matrix from that.
void ComputeMatrices(const LayerSlot& slot, const LayerValues& v, bool upright) {
    // The X/Y/Z rotation turns points first, the orientation after it.
    const FloatQuad q = RotationThenOrientation(RotationOf(v.vRotation.x, v.vRotation.y, v.vRotation.z),
                                                v.qOrientation, upright);
    // The anchor point is the pivot of scale and rotation and lands on the position.
    const FloatQuad anchor = QuadOf(v.vAnchorPoint);
    const MatrixRows local = AffineRows(anchor, QuadOf(v.vScale), anchor, q, QuadOf(v.vPosition) - anchor);
    NodeFrame& out = slot.frame;
    // Set when the world matrix is finite with an unsigned fourth column, so
    // that its exchange is a move of its elements.
    bool worldAffine;
    MatrixRows world;
    const MatrixRows parent = slot.pParent ? RowsOf(slot.pParent->matWorld) : MatrixRows{};
    if (slot.pParent && IsIdentity(parent) && IsFinite(local)) {
        // Most often the composition itself: the product moves no element.
        static constexpr int kSame[4] = {0, 1, 2, 3};
        worldAffine = FourthColumnUnsigned(local);
        world = worldAffine ? UnsignedAffine(local) : RowsOf(TimesPermutation(MatrixOf(local), kSame));
    } else {
        world = slot.pParent ? Multiply(local, parent) : local;
        worldAffine = IsFinite(world) && FourthColumnUnsigned(world);
    }
    Store(world, out.matWorld);
    if (worldAffine) {
        Store(ExchangedAffine(world), out.matDraw);
    } else {
        out.matDraw = ExchangeYZ(out.matWorld);
    }
}

void ComputeLayer(const Node& node, const LayerSlot& slot, float t, AnimationContext& context) {
    const bool upright = IsUpright(slot.statics, slot.tracks);
    const LayerValues v =
        EvaluateValues(node, slot.tracks, slot.orientation, slot.statics, false, t, context.pNoiseTable, upright);
    NodeFrame& out = slot.frame;
    out.fOpacity = v.fOpacity;

    if (!(IsFlatUnderIdentity(slot, v, upright) &&
          FlatLayerMatrices(v.vPosition, v.vScale, v.vAnchorPoint, v.vRotation.z, out.matWorld, out.matDraw))) {
        ComputeMatrices(slot, v, upright);
    }

    if (slot.pOpacitySource) out.fOpacity = slot.pOpacitySource->fOpacity / 100 * out.fOpacity;
}

void ComputeCamera(const Node& node, const LayerSlot& slot, float t, AnimationContext& context) {
    Matrix4& world = slot.frame.matWorld;
    world = slot.pParent ? slot.pParent->matWorld : Matrix4{};

    double halfHeight = static_cast<double>(static_cast<float>(context.nRootHeight)) * 0.5;
    double zoom = node.vCameraZoom.x;
    context.camera.fCameraFov =
        static_cast<float>(2.0 * std::atan2(halfHeight, zoom) * kRadiansToDegrees);

    const LayerValues v =
        EvaluateValues(node, slot.tracks, slot.orientation, slot.statics, true, t, context.pNoiseTable, false);
    const Vec3 eye = TransformCoord(v.vPosition, world);
    const Vec3 target = TransformCoord(v.vAnchorPoint, world);

    context.camera.vCameraEye = {eye.x, eye.z, eye.y};
    context.camera.vCameraTarget = {target.x, target.z, target.y};
    context.camera.nCameraType = 1;
}

}  // namespace

LayerValues EvaluateLayerValues(const Node& node, float t, NoiseTable*& noise) {
    LayerTracks tracks = LayerTracksOf(node);
    OrientationSegment orientation;
    const LayerStatics statics = LayerStaticsOf(node);
    const LayerValues v = EvaluateValues(node, tracks, orientation, statics, node.bIsCamera, t, noise,
                                         !node.bIsCamera && IsUpright(statics, tracks));
    StoreCursors(tracks, node);
    return v;
}

Matrix4 ExchangeYZ(const Matrix4& m) {
    // X · m · X as two full products, the exchange as it has always been
    // formed; for finite matrices the same bits by moving elements.
    static constexpr Matrix4 x{{1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1}};
    const MatrixRows rows = RowsOf(m);
    if (!IsFinite(rows)) return Multiply(Multiply(x, m), x);
    if (FourthColumnUnsigned(rows)) return MatrixOf(ExchangedAffine(rows));
    return TimesPermutation(PermutationTimes(kExchangeYZ, m), kExchangeYZ);
}

void ComputeNodeTransform(const Node& node, const LayerSlot& slot, float t, AnimationContext& context) {
    if (slot.bIsCamera) {
        ComputeCamera(node, slot, t, context);
    } else {
        ComputeLayer(node, slot, t, context);
    }
}

Node* OpacitySource(const Node& node) {
    // Opacity follows the document's nesting, not the links: a linked layer
    // asks the layer it was read under.
    if (!node.pParent) return nullptr;
    return node.nSettedParentId != -1 ? node.pOrigParent : node.pParent;
}

void ComputeNodeTransform(Node& node, float t, AnimationContext& context) {
    LayerTracks tracks = LayerTracksOf(node);
    OrientationSegment orientation;
    const LayerStatics statics = LayerStaticsOf(node);
    PrefetchLayerSamples(tracks, t);
    const Node* source = OpacitySource(node);
    LayerSlot slot{tracks, orientation, statics, node.pParent ? &FrameOf(*node.pParent) : nullptr,
                   source ? &FrameOf(*source) : nullptr, WritableFrameOf(node), node.bIsCamera};
    ComputeNodeTransform(node, slot, t, context);
    StoreCursors(tracks, node);
}

}  // namespace mova
