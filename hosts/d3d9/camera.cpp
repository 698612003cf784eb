#include "camera.h"

#include <cmath>

namespace mova::d3d9host {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The view of a camera at `eye` looking at `target` with -y up. Composition
// space is right-handed (y down, z ahead), so it takes the right-handed
// D3DX functions: with up = -y they put +x on the right of the picture.
D3DXMATRIX LookAt(D3DXVECTOR3 eye, D3DXVECTOR3 target) {
    D3DXVECTOR3 forward = target - eye;
    if (!(D3DXVec3Length(&forward) > 1e-6f)) forward = D3DXVECTOR3(0, 0, 1);
    D3DXVec3Normalize(&forward, &forward);
    // Looking straight up or down: any right angle to the view will do.
    D3DXVECTOR3 up(0, -1, 0);
    if (std::fabs(D3DXVec3Dot(&forward, &up)) > 0.999999f) up = D3DXVECTOR3(0, 0, 1);
    D3DXVECTOR3 at = eye + forward;
    D3DXMATRIX view;
    D3DXMatrixLookAtRH(&view, &eye, &at, &up);
    return view;
}

// D3DXMatrixLookAtRH looks down -z of view space; the right-handed
// projection to match maps the near plane to depth 0 and the far one to 1.
D3DXMATRIX Perspective(double fovRadians, double aspect, double nearPlane, double farPlane) {
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovRH(&projection, static_cast<float>(fovRadians), static_cast<float>(aspect),
                               static_cast<float>(nearPlane), static_cast<float>(farPlane));
    return projection;
}

}  // namespace

D3DXMATRIX ExchangeYZ() {
    return D3DXMATRIX(1, 0, 0, 0,
                      0, 0, 1, 0,
                      0, 1, 0, 0,
                      0, 0, 0, 1);
}

D3DXMATRIX ViewProjection(const Camera& camera, const Viewport& viewport) {
    double w = viewport.width > 0 ? viewport.width : 1;
    double h = viewport.height > 0 ? viewport.height : 1;
    double nearPlane = camera.fNear > 0 ? camera.fNear : 1.0;
    double farPlane = camera.fFar > nearPlane ? camera.fFar : nearPlane * 2.0 + 1.0;

    D3DXVECTOR3 eye, target;
    double fov;
    if (camera.nType == 1) {
        eye = D3DXVECTOR3(camera.vEye[0], camera.vEye[1], camera.vEye[2]);
        target = D3DXVECTOR3(camera.vTarget[0], camera.vTarget[1], camera.vTarget[2]);
        fov = camera.fFov * kPi / 180.0;
        // Outside (0, 180) degrees there is no picture; keep it just inside.
        if (!(fov > 1e-4)) fov = 1e-4;
        if (!(fov < kPi - 1e-4)) fov = kPi - 1e-4;
    } else {
        // A 36 mm wide film back behind a 50 mm lens, at the distance where
        // the plane z = 0 fills the viewport.
        double z = w * 50.0 / 36.0;
        eye = D3DXVECTOR3(static_cast<float>(w / 2), static_cast<float>(h / 2), static_cast<float>(-z));
        target = D3DXVECTOR3(static_cast<float>(w / 2), static_cast<float>(h / 2), 0);
        fov = 2.0 * std::atan(h / (2.0 * z));
    }
    D3DXMATRIX view = LookAt(eye, target);
    D3DXMATRIX projection = Perspective(fov, w / h, nearPlane, farPlane);
    D3DXMATRIX result;
    D3DXMatrixMultiply(&result, &view, &projection);
    return result;
}

D3DXMATRIX PixelProjection(const Viewport& viewport) {
    float w = static_cast<float>(viewport.width > 0 ? viewport.width : 1);
    float h = static_cast<float>(viewport.height > 0 ? viewport.height : 1);
    // Depth 0.5 keeps bitmaps clear of both depth clip planes.
    return D3DXMATRIX(2.0f / w, 0, 0, 0,
                      0, -2.0f / h, 0, 0,
                      0, 0, 1, 0,
                      -1.0f - 2.0f * viewport.x / w, 1.0f + 2.0f * viewport.y / h, 0.5f, 1);
}

D3DXMATRIX HalfPixelOffset(int outputWidth, int outputHeight) {
    float dx = outputWidth > 0 ? 1.0f / outputWidth : 0.0f;
    float dy = outputHeight > 0 ? 1.0f / outputHeight : 0.0f;
    // Scaled by w, so that it holds for perspective projections too.
    return D3DXMATRIX(1, 0, 0, 0,
                      0, 1, 0, 0,
                      0, 0, 1, 0,
                      -dx, dy, 0, 1);
}

}  // namespace mova::d3d9host
