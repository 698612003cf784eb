#include "animation/node_transform.h"

#include <cmath>

#include "animation/matrix_math.h"
#include "animation/track_evaluation.h"

namespace mova {
namespace {

// Just below 180/pi: 57.295776 rounded to single precision and widened.
constexpr double kRadiansToDegrees = 57.2957763671875;

Vec3 Minus(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// Evaluates `track` into `value` when the track is animated.
void Evaluate(const Node& node, const Track& track, const std::vector<Keyframe>& keys, float t,
              Vec3& value, NoiseTable*& noise) {
    if (!IsAnimated(track) || EvaluateInRememberedSegment(node, track, t, value)) return;
    EvaluateTrack(node, track, keys, t, &value, nullptr, noise);
}

// A single-angle track starts from zero: an animated rotation replaces the
// static one.
float EvaluateAngle(const Node& node, const Track& track, const std::vector<Keyframe>& keys,
                    float t, float staticValue, float Vec3::*component, NoiseTable*& noise) {
    if (!IsAnimated(track)) return staticValue;
    Vec3 value;
    if (!EvaluateInRememberedSegment(node, track, t, value)) {
        EvaluateTrack(node, track, keys, t, &value, nullptr, noise);
    }
    return value.*component;
}

Quaternion StaticOrientation(const Node& node) {
    return YawPitchRollQuaternion(node.vOrientation.y * kDegreesToRadians,
                                  node.vOrientation.x * kDegreesToRadians,
                                  node.vOrientation.z * kDegreesToRadians);
}

void EvaluateCameraValues(const Node& node, float t, NoiseTable*& noise, LayerValues& v) {
    // The point of interest first, then the position.
    Evaluate(node, node.trackAnchorPoint, node.vecKeyAnchorPoint, t, v.vAnchorPoint, noise);
    Evaluate(node, node.trackPos, node.vecKeyPos, t, v.vPosition, noise);
    v.vRotation = node.vRotate;
    v.qOrientation = StaticOrientation(node);
}

void ComputeLayer(Node& node, float t, AnimationContext& context) {
    PrefetchNodeSamples(node);
    const LayerValues v = EvaluateLayerValues(node, t, context.pNoiseTable);
    node.fOpacity = v.fOpacity;

    // The X/Y/Z rotation turns points first, the orientation after it.
    Quaternion rotation = YawPitchRollQuaternion(v.vRotation.y * kDegreesToRadians,
                                                 v.vRotation.x * kDegreesToRadians,
                                                 v.vRotation.z * kDegreesToRadians);
    Quaternion q = QuaternionProduct(rotation, v.qOrientation);
    // The anchor point is the pivot of scale and rotation and lands on the position.
    const Vec3& anchor = v.vAnchorPoint;
    Matrix4 local = AffineTransformation(anchor, v.vScale, anchor, q, Minus(v.vPosition, anchor));
    node.matWorld = node.pParent ? Multiply(local, node.pParent->matWorld) : local;

    if (node.pParent) {
        // Opacity follows the document's nesting, not the links: a linked
        // layer asks the layer it was read under.
        const Node* source = node.nSettedParentId != -1 ? node.pOrigParent : node.pParent;
        if (source) node.fOpacity = source->fOpacity / 100 * node.fOpacity;
    }
    node.matDraw = ExchangeYZ(node.matWorld);
}

void ComputeCamera(Node& node, float t, AnimationContext& context) {
    node.matWorld = node.pParent ? node.pParent->matWorld : Matrix4{};

    double halfHeight = static_cast<double>(static_cast<float>(context.nRootHeight)) * 0.5;
    double zoom = node.vCameraZoom.x;
    context.camera.fCameraFov =
        static_cast<float>(2.0 * std::atan2(halfHeight, zoom) * kRadiansToDegrees);

    const LayerValues v = EvaluateLayerValues(node, t, context.pNoiseTable);
    const Vec3 eye = TransformCoord(v.vPosition, node.matWorld);
    const Vec3 target = TransformCoord(v.vAnchorPoint, node.matWorld);

    context.camera.vCameraEye = {eye.x, eye.z, eye.y};
    context.camera.vCameraTarget = {target.x, target.z, target.y};
    context.camera.nCameraType = 1;
}

}  // namespace

LayerValues EvaluateLayerValues(const Node& node, float t, NoiseTable*& noise) {
    LayerValues v;
    v.vPosition = node.vPos;
    v.vScale = node.vScale;
    v.vAnchorPoint = node.vAnchorPoint;
    Vec3 alpha = node.vAlpha;
    if (node.bIsCamera) {
        EvaluateCameraValues(node, t, noise, v);
        v.fOpacity = alpha.x;
        return v;
    }
    Evaluate(node, node.trackPos, node.vecKeyPos, t, v.vPosition, noise);
    v.vRotation.z = EvaluateAngle(node, node.trackRotate, node.vecKeyRotate, t, node.vRotate.z, &Vec3::z, noise);
    v.vRotation.x = EvaluateAngle(node, node.trackRotateX, node.vecKeyRotateX, t, node.vRotate.x, &Vec3::x, noise);
    v.vRotation.y = EvaluateAngle(node, node.trackRotateY, node.vecKeyRotateY, t, node.vRotate.y, &Vec3::y, noise);
    Evaluate(node, node.trackScale, node.vecKeyScale, t, v.vScale, noise);
    Evaluate(node, node.trackAnchorPoint, node.vecKeyAnchorPoint, t, v.vAnchorPoint, noise);
    if (IsAnimated(node.trackOrientation)) {
        EvaluateTrack(node, node.trackOrientation, node.vecKeyOrientation, t, nullptr, &v.qOrientation, noise);
    } else {
        v.qOrientation = StaticOrientation(node);
    }
    Evaluate(node, node.trackAlpha, node.vecKeyAlpha, t, alpha, noise);
    v.fOpacity = alpha.x;
    return v;
}

Matrix4 ExchangeYZ(const Matrix4& m) {
    // Two full products, as the exchange has always been formed: a product
    // with the zeros of X turns a negative zero or an infinity elsewhere in
    // the row into a different result than moving the elements would.
    static constexpr Matrix4 x{{1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1}};
    return Multiply(Multiply(x, m), x);
}

void ComputeNodeTransform(Node& node, float t, AnimationContext& context) {
    if (node.bIsCamera) {
        ComputeCamera(node, t, context);
    } else {
        ComputeLayer(node, t, context);
    }
}

}  // namespace mova
