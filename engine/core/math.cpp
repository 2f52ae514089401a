/*
 * Builds, multiplies, applies and inverts the 4x4 transforms that place nodes. TRS composes
 * translation, rotation and scale, and operator* chains such matrices, with the right-hand factor
 * acting on a point first. MultiplyPoint includes the translation column, while MultiplyVector
 * leaves it out for directions and offsets. Inverse solves for the matrix that undoes these steps.
 */
#include "engine/core/math.hpp"

namespace engine {

Matrix4x4 Matrix4x4::TRS(Vector3 t, Vector3 e, Vector3 s) {
    auto rot = [](int axis, float deg) {
        Matrix4x4 r;
        float c = std::cos(deg * Mathf::Deg2Rad), sn = std::sin(deg * Mathf::Deg2Rad);
        // The other two axes in cyclic order: axis 2 gives a = 0 and b = 1, so 90 degrees turns +x
        // into +y.
        int a = (axis + 1) % 3, b = (axis + 2) % 3;
        r.m[a][a] = c;
        r.m[a][b] = -sn;
        r.m[b][a] = sn;
        r.m[b][b] = c;
        return r;
    };
    // Each factor is appended on the right, so r is Ry * Rx * Rz and z acts on a point first.
    Matrix4x4 r;
    if (e.y != 0.0f) r = r * rot(1, e.y);
    if (e.x != 0.0f) r = r * rot(0, e.x);
    if (e.z != 0.0f) r = r * rot(2, e.z);
    Matrix4x4 out;
    // Scaling the columns equals R * S: scale is applied before rotation, along the local axes.
    for (int i = 0; i < 3; ++i) {
        out.m[i][0] = r.m[i][0] * s.x;
        out.m[i][1] = r.m[i][1] * s.y;
        out.m[i][2] = r.m[i][2] * s.z;
    }
    out.m[0][3] = t.x;
    out.m[1][3] = t.y;
    out.m[2][3] = t.z;
    return out;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += m[i][k] * o.m[k][j];
            r.m[i][j] = v;
        }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float x = m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3];
    float y = m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3];
    float z = m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3];
    float w = m[3][0] * p.x + m[3][1] * p.y + m[3][2] * p.z + m[3][3];
    // A w of 0 is left undivided to avoid infinities; products of TRS matrices keep w at 1.
    if (w != 1.0f && w != 0.0f) return {x / w, y / w, z / w};
    return {x, y, z};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan with partial pivoting; matrices here are small affine transforms.
    double a[4][8];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1.0 : 0.0;
        }
    for (int c = 0; c < 4; ++c) {
        int p = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
        if (std::fabs(a[p][c]) < 1e-12) return identity();
        if (p != c)
            for (int j = 0; j < 8; ++j) std::swap(a[p][j], a[c][j]);
        double d = a[c][c];
        for (int j = 0; j < 8; ++j) a[c][j] /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == c) continue;
            double f = a[r][c];
            if (f == 0.0) continue;
            for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
        }
    }
    // The left half is now the identity, so the right half holds the inverse.
    Matrix4x4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(a[i][j + 4]);
    return out;
}

}  // namespace engine
