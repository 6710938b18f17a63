/*
 * Holds two process-wide tables: layer names, and a symmetric bit matrix of which layers meet.
 * Both are function-local statics built on first use, so they are ready even during static
 * initialisation. Out-of-range layers are tolerated: setters ignore them and queries return a
 * neutral value. Collision edits raise a version number only when the matrix really changes, so a
 * reader can compare versions to notice a stale copy.
 */
#include "platform/object/Layers.h"

namespace fw {
namespace {

std::array<std::string, Layers::Count> BuiltInNames() {
    std::array<std::string, Layers::Count> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, Layers::Count>& names() {
    static std::array<std::string, Layers::Count> n = BuiltInNames();
    return n;
}

}  // namespace

void Layers::SetName(int32_t layer, std::string name) {
    if (layer >= 0 && layer < Count) names()[size_t(layer)] = std::move(name);
}

int32_t Layers::NameToLayer(std::string_view name) {
    // Unnamed slots such as 3 hold empty strings, so without this test an empty name would match
    // the first of them.
    if (name.empty()) return -1;
    for (int32_t i = 0; i < Count; ++i)
        if (names()[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int32_t layer) {
    static const std::string none;
    return layer >= 0 && layer < Count ? names()[size_t(layer)] : none;
}

void Layers::ResetNames() { names() = BuiltInNames(); }

}  // namespace fw

namespace fw {
namespace {

struct CollisionMatrix {
    std::array<uint32_t, Layers::Count> meets;
    uint32_t version = 0;
    CollisionMatrix() { meets.fill(~uint32_t(0)); }
};

CollisionMatrix& matrix() {
    static CollisionMatrix m;
    return m;
}

bool InRange(int32_t layer) { return layer >= 0 && layer < Layers::Count; }

}  // namespace

void Layers::IgnoreCollision(int32_t a, int32_t b, bool ignore) {
    if (!InRange(a) || !InRange(b) || GetIgnoreCollision(a, b) == ignore) return;
    CollisionMatrix& m = matrix();
    if (ignore) {
        // Both rows change to keep the matrix symmetric: ignoring 1 and 4 clears bit 4 in row 1
        // and bit 1 in row 4.
        m.meets[size_t(a)] &= ~(uint32_t(1) << b);
        m.meets[size_t(b)] &= ~(uint32_t(1) << a);
    } else {
        m.meets[size_t(a)] |= uint32_t(1) << b;
        m.meets[size_t(b)] |= uint32_t(1) << a;
    }
    ++m.version;
}

bool Layers::GetIgnoreCollision(int32_t a, int32_t b) {
    return InRange(a) && InRange(b) && ((matrix().meets[size_t(a)] >> b) & 1u) == 0;
}

int32_t Layers::CollisionMask(int32_t layer) { return InRange(layer) ? int32_t(matrix().meets[size_t(layer)]) : 0; }

void Layers::ResetCollisions() {
    CollisionMatrix& m = matrix();
    // The first row with a cleared bit triggers the full reset; a matrix that is already full
    // leaves the version alone.
    for (uint32_t& row : m.meets)
        if (row != ~uint32_t(0)) {
            m.meets.fill(~uint32_t(0));
            ++m.version;
            return;
        }
}

uint32_t Layers::CollisionVersion() { return matrix().version; }

}  // namespace fw
