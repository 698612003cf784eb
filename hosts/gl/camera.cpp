#include "camera.h"

#include <cmath>

namespace mova::glhost {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Vec3 {
    double x, y, z;
};

Vec3 Sub(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Normalized(Vec3 v, Vec3 fallback) {
    double len = std::sqrt(Dot(v, v));
    if (!(len > 1e-12) || !std::isfinite(len)) return fallback;
    return {v.x / len, v.y / len, v.z / len};
}

// Composition space is right-handed with y down: looking along +z with -y
// up puts +x to the right, which is what right = forward x up gives.
Mat4 LookAt(Vec3 eye, Vec3 target) {
    Vec3 forward = Normalized(Sub(target, eye), {0, 0, 1});
    Vec3 upHint = {0, -1, 0};
    Vec3 right = Normalized(Cross(forward, upHint), {1, 0, 0});
    if (std::fabs(Dot(forward, upHint)) > 0.999999) {
        // Looking straight up or down: any right angle to the view will do.
        right = Normalized(Cross(forward, Vec3{0, 0, 1}), {1, 0, 0});
    }
    Vec3 up = Cross(right, forward);
    return {{right.x, up.x, forward.x, 0,
             right.y, up.y, forward.y, 0,
             right.z, up.z, forward.z, 0,
             -Dot(right, eye), -Dot(up, eye), -Dot(forward, eye), 1}};
}

// View space (x right, y up, z the distance ahead) to clip space.
Mat4 Perspective(double fovRadians, double aspect, double nearPlane, double farPlane) {
    double sy = 1.0 / std::tan(fovRadians / 2.0);
    double sx = sy / aspect;
    double a = (farPlane + nearPlane) / (farPlane - nearPlane);
    double b = -2.0 * farPlane * nearPlane / (farPlane - nearPlane);
    return {{sx, 0, 0, 0,
             0, sy, 0, 0,
             0, 0, a, 1,
             0, 0, b, 0}};
}

}  // namespace

Mat4 Identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

Mat4 Multiply(const Mat4& a, const Mat4& b) {
    Mat4 r{};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.m[i * 4 + k] * b.m[k * 4 + j];
            r.m[i * 4 + j] = sum;
        }
    }
    return r;
}

Mat4 FromFloats(const float* m) {
    if (!m) return Identity();
    Mat4 r{};
    for (int i = 0; i < 16; ++i) r.m[i] = m[i];
    return r;
}

Mat4 ExchangeYZ() { return {{1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1}}; }

Mat4 ViewProjection(const Camera& camera, const Viewport& viewport) {
    double w = viewport.width > 0 ? viewport.width : 1;
    double h = viewport.height > 0 ? viewport.height : 1;
    double nearPlane = camera.fNear > 0 ? camera.fNear : 1.0;
    double farPlane = camera.fFar > nearPlane ? camera.fFar : nearPlane * 2.0 + 1.0;

    Vec3 eye, target;
    double fov;
    if (camera.nType == 1) {
        eye = {camera.vEye[0], camera.vEye[1], camera.vEye[2]};
        target = {camera.vTarget[0], camera.vTarget[1], camera.vTarget[2]};
        fov = camera.fFov * kPi / 180.0;
        // Outside (0, 180) degrees there is no picture; keep it just inside.
        if (!(fov > 1e-4)) fov = 1e-4;
        if (!(fov < kPi - 1e-4)) fov = kPi - 1e-4;
    } else {
        // A 36 mm wide film back behind a 50 mm lens, at the distance where
        // the plane z = 0 fills the viewport.
        double z = w * 50.0 / 36.0;
        eye = {w / 2, h / 2, -z};
        target = {w / 2, h / 2, 0};
        fov = 2.0 * std::atan(h / (2.0 * z));
    }
    return Multiply(LookAt(eye, target), Perspective(fov, w / h, nearPlane, farPlane));
}

Mat4 PixelProjection(const Viewport& viewport) {
    double w = viewport.width > 0 ? viewport.width : 1;
    double h = viewport.height > 0 ? viewport.height : 1;
    return {{2.0 / w, 0, 0, 0,
             0, -2.0 / h, 0, 0,
             0, 0, 1, 0,
             -1.0 - 2.0 * viewport.x / w, 1.0 + 2.0 * viewport.y / h, 0, 1}};
}

}  // namespace mova::glhost
