/*
 * Reads numbers, vectors and colours for the field codecs. The vector and colour readers share
 * ReadFloats, which checks the list's length and then reads each element with ReadFloat; a wrong
 * shape or a bad number goes to ctx.Fail.
 */
#include "platform/content/FieldCodec.h"

namespace plimble {

namespace detail {

void ExpectFailure(LoadContext& ctx, const char* expected, const Json& got) { ctx.Fail(ExpectedMessage(expected, got)); }

float ReadFloat(const Json& j, LoadContext& ctx) {
    std::string problem;
    std::optional<float> v = FloatFromJson(j, problem);
    if (!v) ctx.Fail(problem);
    return *v;
}

int ReadInt(const Json& j, LoadContext& ctx) {
    std::string problem;
    std::optional<int> v = IntFromJson(j, problem);
    if (!v) ctx.Fail(problem);
    return *v;
}

// `out` must have room for `n` floats.
static void ReadFloats(const Json& j, float* out, size_t n, const char* expected, LoadContext& ctx) {
    if (!j.is_array() || j.size() != n) ExpectFailure(ctx, expected, j);
    for (size_t i = 0; i < n; ++i) out[i] = ReadFloat(j[i], ctx);
}

}  // namespace detail

void FieldCodec<Vector2>::Read(const Json& j, Vector2& out, LoadContext& ctx) {
    // The numbers go to a local array first, so a bad second element does not leave `out` half
    // changed.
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
    // Three numbers get alpha 1: [1, 0.5, 0] becomes (1, 0.5, 0, 1). Everything else goes on to
    // the read below, which takes four numbers and reports other shapes.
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
