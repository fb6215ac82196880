/*
 * Flattens stacked opaque layers into bands that don't overlap, and separately lifts a full-size
 * gradient rectangle out of an SVG text. The SVG side is a small strict reader: one position moves
 * forward through the text, from root to definitions to rectangle, and markup it can't follow ends
 * in an empty result, not a guess. Tags and gradients hold views into the caller's text, so that
 * text must outlive the reading; the returned bands and remaining document are copies.
 */
#include "content/tiles/SkyGradient.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

#include "engine/render/RichText.h"

namespace Tamberlo {
namespace {

using Band = SkyGradient::Band;
using Attributes = std::vector<std::pair<std::string_view, std::string_view>>;

struct Tag {
    std::string_view name;
    Attributes attributes;
    std::size_t begin = 0;  // of '<'
    std::size_t end = 0;    // just past '>'
    bool closing = false;
    bool selfClosing = false;
};

bool Blank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

bool NameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == ':' || c == '.';
}

// The next element tag at or after pos, comments, declarations and processing instructions skipped;
// false at the end of the text or on markup this reader does not follow. text receives what lies
// between pos and the tag.
bool NextTag(std::string_view svg, std::size_t& pos, Tag& tag, std::string_view& text, bool& ended) {
    std::size_t from = pos;
    while (true) {
        const std::size_t open = svg.find('<', pos);
        if (open == std::string_view::npos) {
            ended = Blank(svg.substr(pos));
            return false;
        }
        if (svg.substr(open, 4) == "<!--" || svg.substr(open, 2) == "<?" || svg.substr(open, 2) == "<!") {
            // Comments are told apart from declarations first, because both start alike and a
            // comment may hold a '>' before its end.
            const std::string_view closer = svg.substr(open, 4) == "<!--" ? "-->" : (svg[open + 1] == '?' ? "?>" : ">");
            const std::size_t close = svg.find(closer, open);
            // The assignment is also the return value: ended is cleared and false goes back.
            if (close == std::string_view::npos)
                return ended = false;
            // Text ahead of a skipped item would drop out of what the caller gets to check, so it
            // has to be blank.
            if (!Blank(svg.substr(pos, open - pos)))
                return ended = false;
            pos = close + closer.size();
            from = pos;
            continue;
        }
        text = svg.substr(from, open - from);
        break;
    }
    const std::size_t open = svg.find('<', pos);
    std::size_t i = open + 1;
    tag = Tag{};
    tag.begin = open;
    if (i < svg.size() && svg[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < svg.size() && NameChar(svg[i])) ++i;
    tag.name = svg.substr(nameStart, i - nameStart);
    if (tag.name.empty())
        return ended = false;
    while (i < svg.size()) {
        while (i < svg.size() && (svg[i] == ' ' || svg[i] == '\t' || svg[i] == '\n' || svg[i] == '\r')) ++i;
        if (i >= svg.size())
            return ended = false;
        if (svg[i] == '>') {
            tag.end = i + 1;
            pos = tag.end;
            return true;
        }
        if (svg[i] == '/' && i + 1 < svg.size() && svg[i + 1] == '>') {
            tag.selfClosing = true;
            tag.end = i + 2;
            pos = tag.end;
            return true;
        }
        const std::size_t keyStart = i;
        while (i < svg.size() && NameChar(svg[i])) ++i;
        const std::string_view key = svg.substr(keyStart, i - keyStart);
        // The value must be quoted, with no spaces around the '='. The bound on i + 1 is tested
        // before the quote is read from there.
        if (key.empty() || i + 1 >= svg.size() || svg[i] != '=' || (svg[i + 1] != '"' && svg[i + 1] != '\''))
            return ended = false;
        const char quote = svg[i + 1];
        const std::size_t valueStart = i + 2;
        // Searching for the matching quote lets a value hold '>' or the other kind of quote;
        // entities in it stay undecoded.
        const std::size_t valueEnd = svg.find(quote, valueStart);
        if (valueEnd == std::string_view::npos)
            return ended = false;
        tag.attributes.emplace_back(key, svg.substr(valueStart, valueEnd - valueStart));
        i = valueEnd + 1;
    }
    return ended = false;
}

std::optional<std::string_view> Attribute(const Tag& tag, std::string_view key) {
    for (const auto& [name, value] : tag.attributes)
        if (name == key)
            return value;
    return std::nullopt;
}

// An unlisted attribute, such as a transform, could change what is painted, so callers refuse an
// element that carries one.
bool OnlyAttributes(const Tag& tag, std::initializer_list<std::string_view> allowed) {
    return std::all_of(tag.attributes.begin(), tag.attributes.end(), [&](const auto& attribute) {
        return std::find(allowed.begin(), allowed.end(), attribute.first) != allowed.end();
    });
}

// Reads the whole text as one finite number, after trimming spaces and the optional unit: 800px
// with unit px gives 800, while 12em, an empty text and inf give nothing.
std::optional<float> Number(std::string_view text, std::string_view unit = {}) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!unit.empty() && text.size() > unit.size() && text.substr(text.size() - unit.size()) == unit)
        text.remove_suffix(unit.size());
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// An absent attribute takes the fallback, but one that is present and unreadable gives nothing, so
// a bad value isn't mistaken for the default.
std::optional<float> NumberOr(const Tag& tag, std::string_view key, float fallback) {
    const auto value = Attribute(tag, key);
    return value ? Number(*value) : std::optional<float>(fallback);
}

// SVG writes a stop colour as "#rgb" or "#rrggbb"; the short form doubles each digit.
std::optional<glm::vec4> HexColor(std::string_view text) {
    if (text.size() == 4 && text.front() == '#')
        return Engine::RichText::ParseHexColor(std::string{'#', text[1], text[1], text[2], text[2], text[3], text[3]});
    if (text.size() != 7)
        return std::nullopt;
    return Engine::RichText::ParseHexColor(text);
}

// A gradient outside the supported shape is kept and marked, since it matters only if the
// rectangle refers to it.
struct Gradient {
    std::string_view id;
    std::vector<std::pair<float, glm::vec4>> stops;  // offset 0..1 from the top, colour
    bool usable = true;
};

// The gradient's stops as bands of the picture's height, 1 at the top and 0 at the bottom: flat
// before the first stop and after the last, as SVG pads them.
std::vector<Band> BandsOf(const Gradient& gradient) {
    // Needs at least one stop. Stops at 0.2 and 0.6 give a flat band from 1 to 0.8, a blend from
    // 0.8 to 0.4 and a flat one from 0.4 to 0.
    std::vector<Band> bands;
    const auto& stops = gradient.stops;
    if (stops.front().first > 0.0f)
        bands.push_back({1.0f, 1.0f - stops.front().first, stops.front().second, stops.front().second});
    // Two stops at one offset make a hard edge: no band of zero height is added, and the colour
    // simply changes there.
    for (std::size_t i = 0; i + 1 < stops.size(); ++i)
        if (stops[i + 1].first > stops[i].first)
            bands.push_back({1.0f - stops[i].first, 1.0f - stops[i + 1].first, stops[i].second, stops[i + 1].second});
    if (stops.back().first < 1.0f)
        bands.push_back({1.0f - stops.back().first, 0.0f, stops.back().second, stops.back().second});
    return bands;
}

// A linearGradient element and its stops; pos ends past its end.
std::optional<Gradient> ReadGradient(std::string_view svg, const Tag& open, std::size_t& pos) {
    Gradient gradient;
    gradient.id = Attribute(open, "id").value_or("");
    // The fallbacks are SVG's own defaults, a left-to-right gradient, so x2 and y2 have to be
    // written out for a vertical one.
    const auto x1 = NumberOr(open, "x1", 0.0f), y1 = NumberOr(open, "y1", 0.0f);
    const auto x2 = NumberOr(open, "x2", 1.0f), y2 = NumberOr(open, "y2", 0.0f);
    const auto units = Attribute(open, "gradientUnits");
    gradient.usable = OnlyAttributes(open, {"id", "x1", "y1", "x2", "y2", "gradientUnits"}) && x1 && *x1 == 0.0f &&
                      y1 && *y1 == 0.0f && x2 && *x2 == 0.0f && y2 && *y2 == 1.0f &&
                      (!units || *units == "objectBoundingBox");
    if (open.selfClosing)
        return gradient;
    Tag tag;
    std::string_view text;
    bool ended = false;
    // Reading goes on after an unusable stop so that pos still ends past the closing tag.
    while (NextTag(svg, pos, tag, text, ended)) {
        if (tag.closing && tag.name == "linearGradient")
            return gradient;
        if (tag.name != "stop" || tag.closing || !tag.selfClosing || !OnlyAttributes(tag, {"offset", "stop-color", "stop-opacity"})) {
            gradient.usable = false;
            continue;
        }
        const std::string_view offsetText = Attribute(tag, "offset").value_or("0");
        std::optional<float> offset = Number(offsetText, "%");
        if (offset && offsetText.back() == '%')
            *offset /= 100.0f;
        const auto color = HexColor(Attribute(tag, "stop-color").value_or("#000000"));
        const auto opacity = NumberOr(tag, "stop-opacity", 1.0f);
        // A see-through stop would let what lies behind the picture show, which an opaque band
        // can't reproduce.
        if (!offset || !color || !opacity || *opacity < 1.0f) {
            gradient.usable = false;
            continue;
        }
        // Each offset is at least the one before it, all within 0..1.
        float at = std::clamp(*offset, 0.0f, 1.0f);
        // A stop at 0.4 after one at 0.6 moves to 0.6, so BandsOf meets no pair running backwards.
        if (!gradient.stops.empty())
            at = std::max(at, gradient.stops.back().first);
        gradient.stops.emplace_back(at, *color);
    }
    return std::nullopt;
}

}  // namespace

// Cuts the height at each band edge, picks the front band for each slice and joins slices that
// were split needlessly. With back bands 10 to 5 and 5 to 0 under a front band 8 to 2, the slices
// are 10 to 8, 8 to 5, 5 to 2 and 2 to 0, and the middle two join again as 8 to 2.
std::optional<SkyGradient::Resolved> SkyGradient::Resolve(std::span<const Layer> layersInDrawOrder) {
    if (layersInDrawOrder.empty())
        return std::nullopt;
    Resolved resolved;
    resolved.left = layersInDrawOrder.front().left;
    resolved.right = layersInDrawOrder.front().right;
    std::vector<float> edges;
    for (const Layer& layer : layersInDrawOrder) {
        resolved.left = std::max(resolved.left, layer.left);
        resolved.right = std::min(resolved.right, layer.right);
        bool any = false;
        for (const Band& band : layer.bands) {
            if (band.topColor.a < 1.0f || band.bottomColor.a < 1.0f)
                return std::nullopt;
            // Written this way round, the test also drops a band with a NaN edge.
            if (!(band.top > band.bottom))
                continue;
            any = true;
            edges.push_back(band.top);
            edges.push_back(band.bottom);
        }
        if (!any)
            return std::nullopt;
    }
    if (!(resolved.right > resolved.left))
        return std::nullopt;
    // With the edges sorted and distinct, no band starts or ends inside a slice, so a band covers
    // a slice wholly or not at all.
    std::sort(edges.begin(), edges.end(), std::greater<>());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    // An index no layer can have, so the first slice matches no earlier source.
    std::pair<std::size_t, std::size_t> lastSource{~std::size_t{0}, 0};
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const float high = edges[i], low = edges[i + 1];
        // The front layer over this slice: the last drawn one with a band reaching over all of it.
        std::optional<std::pair<std::size_t, std::size_t>> source;
        for (std::size_t l = layersInDrawOrder.size(); l-- > 0 && !source;) {
            const auto& bands = layersInDrawOrder[l].bands;
            for (std::size_t b = 0; b < bands.size(); ++b)
                if (bands[b].top > bands[b].bottom && bands[b].top >= high && bands[b].bottom <= low) {
                    source = std::pair{l, b};
                    break;
                }
        }
        // Where no layer reaches, the result keeps a gap.
        if (!source) {
            lastSource = {~std::size_t{0}, 0};
            continue;
        }
        const Band& band = layersInDrawOrder[source->first].bands[source->second];
        // The colours are taken at the slice's own ends, so a gradient cut by a hidden edge goes
        // on where it stopped.
        const Band slice{high, low, Engine::GradientRenderer::ColorAt(band, high), Engine::GradientRenderer::ColorAt(band, low)};
        // Exact comparison works because both heights are copies of the same entry in edges.
        if (!resolved.bands.empty() && resolved.bands.back().bottom == high) {
            Band& previous = resolved.bands.back();
            // Slices join when they come from one band or are flat in one colour. Two different
            // gradients that merely meet in a colour stay apart, as their slopes may differ.
            const bool sameBand = lastSource == *source;
            const bool sameFlat = previous.topColor == previous.bottomColor && slice.topColor == slice.bottomColor &&
                                  previous.bottomColor == slice.topColor;
            if (sameBand || sameFlat) {
                previous.bottom = low;
                previous.bottomColor = slice.bottomColor;
                lastSource = *source;
                continue;
            }
        }
        resolved.bands.push_back(slice);
        lastSource = *source;
    }
    return resolved;
}

std::optional<SkyGradient::Backdrop> SkyGradient::ReadBackdrop(std::string_view svg) {
    std::size_t pos = 0;
    Tag tag;
    std::string_view text;
    bool ended = false;
    if (!NextTag(svg, pos, tag, text, ended) || tag.name != "svg" || tag.closing || tag.selfClosing || !Blank(text))
        return std::nullopt;
    const auto width = Number(Attribute(tag, "width").value_or(""), "px");
    const auto height = Number(Attribute(tag, "height").value_or(""), "px");
    if (!width || !height || !(*width > 0.0f) || !(*height > 0.0f))
        return std::nullopt;
    // A viewBox with another origin or size would shift or scale the picture, and the rectangle's
    // numbers could no longer be compared directly with the document's.
    if (const auto viewBox = Attribute(tag, "viewBox")) {
        std::string box(*viewBox);
        std::replace(box.begin(), box.end(), ',', ' ');
        float values[4];
        std::size_t at = 0;
        for (float& value : values) {
            while (at < box.size() && box[at] == ' ') ++at;
            const std::size_t end = std::min(box.find(' ', at), box.size());
            const auto number = Number(std::string_view(box).substr(at, end - at));
            if (!number)
                return std::nullopt;
            value = *number;
            at = end;
        }
        if (values[0] != 0.0f || values[1] != 0.0f || values[2] != *width || values[3] != *height)
            return std::nullopt;
    }
    std::vector<Gradient> gradients;
    // The first element outside the definitions decides: it is the matching rectangle or the
    // document is refused. Gradients are collected on the way, so one defined after the rectangle
    // isn't found.
    while (NextTag(svg, pos, tag, text, ended)) {
        if (!Blank(text))
            return std::nullopt;
        if (tag.name == "defs" && !tag.closing) {
            if (tag.selfClosing)
                continue;
            // Definitions paint nothing; only the gradients among them matter here.
            while (NextTag(svg, pos, tag, text, ended) && !(tag.closing && tag.name == "defs"))
                if (tag.name == "linearGradient" && !tag.closing) {
                    auto gradient = ReadGradient(svg, tag, pos);
                    if (!gradient)
                        return std::nullopt;
                    gradients.push_back(std::move(*gradient));
                }
            // The loop above also stops when tags run out, which must not pass for a closed block.
            if (!(tag.closing && tag.name == "defs"))
                return std::nullopt;
            continue;
        }
        if (tag.name != "rect" || tag.closing || !OnlyAttributes(tag, {"x", "y", "width", "height", "fill"}))
            return std::nullopt;
        const auto x = NumberOr(tag, "x", 0.0f), y = NumberOr(tag, "y", 0.0f);
        const auto w = Number(Attribute(tag, "width").value_or("")), h = Number(Attribute(tag, "height").value_or(""));
        if (!x || !y || !w || !h || *x != 0.0f || *y != 0.0f || *w != *width || *h != *height)
            return std::nullopt;
        const std::string_view fill = Attribute(tag, "fill").value_or("");
        if (fill.size() < 7 || fill.substr(0, 5) != "url(#" || fill.back() != ')')
            return std::nullopt;
        // Drops the five characters in front and the closing bracket: url(#sky) has 9 characters
        // and leaves the 3 of sky.
        const std::string_view id = fill.substr(5, fill.size() - 6);
        const auto gradient = std::find_if(gradients.begin(), gradients.end(), [&](const Gradient& g) { return g.id == id; });
        // BandsOf reads the first stop unchecked, so a gradient without stops has to be turned
        // away here.
        if (gradient == gradients.end() || !gradient->usable || gradient->stops.empty())
            return std::nullopt;
        std::size_t end = tag.end;
        // A rectangle with a separate closing tag may hold nothing but blanks and comments, since
        // a child such as an animation could change it; the closing tag is then cut out too.
        if (!tag.selfClosing) {
            Tag close;
            if (!NextTag(svg, pos, close, text, ended) || !close.closing || close.name != "rect" || !Blank(text))
                return std::nullopt;
            end = close.end;
        }
        Backdrop backdrop;
        backdrop.bands = BandsOf(*gradient);
        // Cuts from the '<' to just past the element, leaving the definitions and later elements
        // in place.
        backdrop.rest = std::string(svg.substr(0, tag.begin)) + std::string(svg.substr(end));
        return backdrop;
    }
    return std::nullopt;
}

}  // namespace Tamberlo
