#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/math/Math.h"
#include "platform/render/Sprites.h"
#include "platform/ui/RectTransform.h"

FW_REGISTER_COMPONENT(fw::Image)

namespace fw {
namespace {

// Where a radial fill starts, for fillOrigin 0..3: bottom, right, top, left (degrees, counter-clockwise
// from +x).
constexpr std::array<float, 4> RadialStartDegrees{270.0f, 0.0f, 90.0f, 180.0f};
constexpr std::array<float, 4> CornerDegrees{45.0f, 135.0f, 225.0f, 315.0f};

// The point where the ray from the centre of the unit square at `degrees` leaves it (0..1 coordinates).
glm::vec2 SquareBorderPoint(float degrees) {
    const glm::vec2 d(std::cos(degrees * Deg2Rad), std::sin(degrees * Deg2Rad));
    return glm::vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

float Wrap360(float degrees) {
    const float wrapped = std::fmod(degrees, 360.0f);
    return wrapped < 0.0f ? wrapped + 360.0f : wrapped;
}

}  // namespace

const Texture* Image::BuildMesh(std::vector<Vertex2D>& triangles, float) {
    const RectTransform* rt = rectTransform();
    if (!rt) return nullptr;
    const Rect r = rt->rect();
    const Texture* texture = sprite.path.empty() ? nullptr : Sprites::Load(sprite.path);
    if (type == ImageType::Simple) {
        AppendQuad(triangles, r.min(), r.max(), {0.0f, 0.0f}, {1.0f, 1.0f}, color);
        return texture;
    }
    if (type == ImageType::Sliced) {
        AppendSliced(triangles, r.min(), r.max());
        return texture;
    }
    const float amount = Clamp01(fillAmount);
    if (amount <= 0.0f) return texture;
    if (fillMethod == FillMethod::Radial360) {
        AppendRadial(triangles, r.min(), r.size(), amount);
        return texture;
    }
    // A bar: the shown part in 0..1 coordinates of the rect, along one axis from the chosen end.
    const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    glm::vec2 uvMin(0.0f), uvMax(1.0f);
    if (fillOrigin == 1) uvMin[axis] = 1.0f - amount;
    else uvMax[axis] = amount;
    AppendQuad(triangles, r.min() + uvMin * r.size(), r.min() + uvMax * r.size(), uvMin, uvMax, color);
    return texture;
}

void Image::AppendSliced(std::vector<Vertex2D>& triangles, glm::vec2 min, glm::vec2 max) const {
    const glm::vec2 size = max - min;
    const float corner = std::clamp(cornerSize, 0.0f, 0.5f * std::min(size.x, size.y));
    // Three columns and three rows: corners, edges, middle; the middle ones sample the sprite's centre
    // line, so they stretch without showing its corners.
    const float xs[4] = {min.x, min.x + corner, max.x - corner, max.x};
    const float ys[4] = {min.y, min.y + corner, max.y - corner, max.y};
    constexpr float uvs[4] = {0.0f, 0.5f, 0.5f, 1.0f};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (xs[column] >= xs[column + 1] || ys[row] >= ys[row + 1]) continue;
            AppendQuad(triangles, {xs[column], ys[row]}, {xs[column + 1], ys[row + 1]}, {uvs[column], uvs[row]},
                       {uvs[column + 1], uvs[row + 1]}, color);
        }
}

void Image::AppendRadial(std::vector<Vertex2D>& triangles, glm::vec2 min, glm::vec2 size, float amount) const {
    // A fan from the centre through the border points of the sweep: its start, the square's corners
    // it passes, its end. Angles run along the sweep, so "passes" is 0 < along < sweep.
    const float start = RadialStartDegrees[size_t(std::clamp(fillOrigin, 0, 3))];
    const float sweep = amount * 360.0f;
    const float sense = fillClockwise ? -1.0f : 1.0f;
    std::array<float, 6> along{};
    size_t count = 0;
    along[count++] = 0.0f;
    for (float corner : CornerDegrees) {
        const float a = Wrap360(sense * (corner - start));
        if (!(a > 0.0f && a < sweep)) continue;
        // Inserted in order as found: four corners at most.
        size_t at = count++;
        for (; at > 1 && along[at - 1] > a; --at) along[at] = along[at - 1];
        along[at] = a;
    }
    along[count++] = sweep;
    const auto vertex = [&](glm::vec2 uv) { return Vertex2D{min + uv * size, uv, color}; };
    const Vertex2D centre = vertex(glm::vec2(0.5f));
    for (size_t i = 0; i + 1 < count; ++i) {
        const Vertex2D a = vertex(SquareBorderPoint(start + sense * along[i]));
        const Vertex2D b = vertex(SquareBorderPoint(start + sense * along[i + 1]));
        // Counter-clockwise on screen whichever way the sweep runs.
        if (fillClockwise) triangles.insert(triangles.end(), {centre, b, a});
        else triangles.insert(triangles.end(), {centre, a, b});
    }
}

}  // namespace fw
