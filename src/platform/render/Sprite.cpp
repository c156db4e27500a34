/*
 * Makes sprites either from an SVG file, of which only the root element's start tag is read to
 * learn the picture's size, or from a rectangle of a texture. Load finds that tag, splits it into
 * attributes, and takes the size from width and height or else from the viewBox. The helpers pass
 * string views into the file's text and report unusable input as an empty result, which Load turns
 * into an AssetError when no size remains.
 */
#include "platform/render/Sprite.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/content/Assets.h"

namespace plimble {

namespace {

constexpr std::string_view kSpaces = " \t\r\n";

std::string_view Trim(std::string_view s) {
    size_t first = s.find_first_not_of(kSpaces);
    // Text of nothing but spaces, or no text, gives an empty view.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpaces) - first + 1);
}

// The text between "<" and ">" of the first element, past the XML declaration, comments,
// processing instructions and a DOCTYPE; nothing when there is no complete element.
std::optional<std::string_view> RootStartTag(std::string_view text) {
    size_t pos = 0;
    while ((pos = text.find('<', pos)) != std::string_view::npos) {
        std::string_view rest = text.substr(pos);
        size_t end;
        if (rest.starts_with("<?")) {
            end = rest.find("?>");
        } else if (rest.starts_with("<!--")) {
            end = rest.find("-->");
        } else if (rest.starts_with("<!")) {
            // A DOCTYPE may carry an internal subset in brackets, with ">" inside it.
            size_t bracket = rest.find('[');
            size_t close = rest.find('>');
            // npos is the largest value, so without a bracket, or with one after the first ">",
            // the plain close is taken.
            end = bracket < close ? rest.find("]>", bracket) : close;
        } else {
            // Quoted attribute values may hold ">".
            char quote = 0;
            // Walks to the first ">" outside quotes and returns what lies before it, without the
            // "<". For "<svg/>" that is "svg/", and ParseStartTag ends the name at the slash.
            for (size_t i = 1; i < rest.size(); ++i) {
                char c = rest[i];
                if (quote) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    return rest.substr(1, i - 1);
                }
            }
            return std::nullopt;
        }
        if (end == std::string_view::npos) return std::nullopt;
        // end counts from the "<" at pos. The step may land inside the closing marker, which does
        // no harm as no marker holds a "<".
        pos += end + 1;
    }
    return std::nullopt;
}

// Both views point into the file's text, so an attribute must not outlive it.
struct Attribute {
    std::string_view name, value;
};

// Splits a start tag into its element name (first) and attributes; stops at the first thing
// that is not name="value" or name='value'.
std::vector<Attribute> ParseStartTag(std::string_view tag, std::string_view& elementName) {
    auto isNameEnd = [](char c) { return kSpaces.find(c) != std::string_view::npos || c == '=' || c == '/'; };
    size_t i = 0;
    while (i < tag.size() && !isNameEnd(tag[i])) ++i;
    elementName = tag.substr(0, i);
    std::vector<Attribute> out;
    for (;;) {
        while (i < tag.size() && kSpaces.find(tag[i]) != std::string_view::npos) ++i;
        size_t nameStart = i;
        while (i < tag.size() && !isNameEnd(tag[i])) ++i;
        std::string_view name = tag.substr(nameStart, i - nameStart);
        while (i < tag.size() && kSpaces.find(tag[i]) != std::string_view::npos) ++i;
        // The normal way out too: at the end of the tag, or at the slash of a self-closing one,
        // the name is empty. Attributes found so far are kept.
        if (name.empty() || i >= tag.size() || tag[i] != '=') return out;
        ++i;
        while (i < tag.size() && kSpaces.find(tag[i]) != std::string_view::npos) ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return out;
        // Searches for the same quote character that opened the value, so the other kind may
        // appear inside it.
        size_t close = tag.find(tag[i], i + 1);
        if (close == std::string_view::npos) return out;
        out.push_back({name, tag.substr(i + 1, close - i - 1)});
        i = close + 1;
    }
}

// The whole text must be a number: "12abc", an empty text, zero, negative, infinite and
// out-of-range values all give nothing.
std::optional<float> PositiveNumber(std::string_view s) {
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v <= 0) return std::nullopt;
    return v;
}

// "200", "200px", " 200.5 px " give 200 and 200.5; other units (%, em, mm) have no pixel size.
std::optional<float> PixelLength(std::string_view value) {
    value = Trim(value);
    if (value.ends_with("px")) value = Trim(value.substr(0, value.size() - 2));
    // Any other unit is still attached here, so "50%" fails as a number and Load turns to the
    // viewBox.
    return PositiveNumber(value);
}

// The third and fourth of the viewBox's four numbers, separated by spaces and/or commas.
std::optional<Vector2> ViewBoxSize(std::string_view value) {
    std::vector<std::string_view> numbers;
    size_t i = 0;
    auto isSeparator = [](char c) { return c == ',' || kSpaces.find(c) != std::string_view::npos; };
    // Runs of separators count as one, so "0 0 200 300" and "0, 0, 200, 300" both give 200 by 300.
    while (i < value.size()) {
        while (i < value.size() && isSeparator(value[i])) ++i;
        size_t start = i;
        while (i < value.size() && !isSeparator(value[i])) ++i;
        if (i > start) numbers.push_back(value.substr(start, i - start));
    }
    if (numbers.size() != 4) return std::nullopt;
    auto w = PositiveNumber(numbers[2]);
    auto h = PositiveNumber(numbers[3]);
    if (!w || !h) return std::nullopt;
    return Vector2{*w, *h};
}

}  // namespace

std::shared_ptr<const Sprite> Sprite::Load(Assets& assets, const std::string& name) {
    const std::string relative = "art/" + name + ".svg";
    // Must stay alive until the size is read, as the tag and all attributes are views into it.
    const std::string text = assets.ReadText(relative);
    std::optional<std::string_view> tag = RootStartTag(text);
    std::string_view elementName;
    std::vector<Attribute> attributes;
    if (tag) attributes = ParseStartTag(*tag, elementName);
    // Also catches a file with no complete element, whose name stays empty. A namespace prefix is
    // accepted, as in "svg:svg".
    if (elementName != "svg" && !elementName.ends_with(":svg"))
        throw AssetError(assets.PathOf(relative) + ": not an SVG picture (its first element is not <svg>)");

    std::optional<float> width, height;
    std::optional<Vector2> viewBox;
    for (const Attribute& a : attributes) {
        if (a.name == "width") width = PixelLength(a.value);
        if (a.name == "height") height = PixelLength(a.value);
        if (a.name == "viewBox") viewBox = ViewBoxSize(a.value);
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    // Width and height count only as a pair; with just one of them usable, both sizes come from
    // the viewBox.
    if (width && height) {
        sprite->widthPixels = *width;
        sprite->heightPixels = *height;
    } else if (viewBox) {
        sprite->widthPixels = viewBox->x;
        sprite->heightPixels = viewBox->y;
    } else {
        throw AssetError(assets.PathOf(relative) +
                         ": no usable size: give the <svg> element width and height in pixels "
                         "(width=\"200\" height=\"300\") or a viewBox (viewBox=\"0 0 200 300\")");
    }
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::FromTexture(std::shared_ptr<const Texture> texture, Rect pixels, Vector2 pivot,
                                                  float pixelsPerUnit) {
    auto sprite = std::make_shared<Sprite>();
    // A null texture is allowed and leaves the name as it was. The name is read here because the
    // pointer is moved away below.
    if (texture) sprite->name = texture->name;
    sprite->widthPixels = pixels.width;
    sprite->heightPixels = pixels.height;
    // A broken scale from a caller would make the sprite infinite; draw it at the usual one.
    sprite->pixelsPerUnit = pixelsPerUnit > 0 && std::isfinite(pixelsPerUnit) ? pixelsPerUnit : kDefaultPixelsPerUnit;
    sprite->pivot = pivot;
    sprite->texture = std::move(texture);
    sprite->textureRect = pixels;
    return sprite;
}

}  // namespace plimble
