#include "platform/content/FieldCodec.h"

namespace plimble {

namespace detail {

void ExpectFailure(LoadContext& ctx, const char* expected, const Json& got) {
    std::string shown = got.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    ctx.Fail(std::string("expected ") + expected + ", got " + JsonKind(got) + " " + shown);
}

float ReadFloat(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ExpectFailure(ctx, "a number", j);
    return j.get<float>();
}

static void ReadFloats(const Json& j, float* out, size_t n, const char* expected, LoadContext& ctx) {
    if (!j.is_array() || j.size() != n) ExpectFailure(ctx, expected, j);
    for (size_t i = 0; i < n; ++i) out[i] = ReadFloat(j[i], ctx);
}

}  // namespace detail

void FieldCodec<Vector2>::Read(const Json& j, Vector2& out, LoadContext& ctx) {
    float v[2];
    detail::ReadFloats(j, v, 2, "[x, y]", ctx);
    out = {v[0], v[1]};
}

void FieldCodec<Vector3>::Read(const Json& j, Vector3& out, LoadContext& ctx) {
    float v[3];
    detail::ReadFloats(j, v, 3, "[x, y, z]", ctx);
    out = {v[0], v[1], v[2]};
}

void FieldCodec<Color>::Read(const Json& j, Color& out, LoadContext& ctx) {
    if (j.is_array() && j.size() == 3) {
        float v[3];
        detail::ReadFloats(j, v, 3, "[r, g, b] or [r, g, b, a]", ctx);
        out = {v[0], v[1], v[2], 1};
        return;
    }
    float v[4];
    detail::ReadFloats(j, v, 4, "[r, g, b] or [r, g, b, a]", ctx);
    out = {v[0], v[1], v[2], v[3]};
}

}  // namespace plimble
