/*
 * Gathers the sprites the menu draws and composes further ones as SVG text. Load is the entry
 * point: it makes sure the sprite library is installed, looks up the ready sprites, then builds
 * the episode pictures, emblems and small shapes and registers them through Keep. Composition
 * works by nesting: Nested takes a library sprite's markup, NestableBody strips its root tag and
 * renames its ids, and the result becomes an inner svg element of a larger document. Missing art
 * travels through these steps as an empty string and ends as a null sprite.
 */
#include "content/menu/MenuArt.h"

#include <memory>
#include <utility>
#include <sstream>

#include "content/art/SpriteLibrary.h"
#include "engine/core/AssetRegistry.h"
#include "engine/render/Sprite.h"

namespace Tamberlo {

namespace {

constexpr const char* kEpisodeDecorations[4] = {"e01_pine", "e02_barrel_cactus", "e03_street_lamp", "e04_palm"};
// The decorations' own viewBoxes put their foot at the origin; these frame each one inside an emblem.
constexpr const char* kDecorationFrames[4] = {"-90 -330 180 340", "-62 -100 124 104", "-70 -330 140 340",
                                              "-120 -350 260 350"};
constexpr const char* kCardColors[4] = {"#5fa84a", "#d9774a", "#7c6ab0", "#ff4fa0"};
constexpr const char* kCardEdges[4] = {"#2f6524", "#8a3b1e", "#40306e", "#8f1560"};

// Expects the full "#rrggbb" form, because std::stoi throws when a pair holds no hex digit.
// Channel i starts at character 1 + 2 * i: in "#5fa84a" channel 0 reads "5f", which is 95 and
// becomes about 0.37. Alpha is fixed at 1.
glm::vec4 ParseColor(std::string_view hex) {
    auto channel = [hex](int i) { return static_cast<float>(std::stoi(std::string(hex.substr(1 + 2 * i, 2)), nullptr, 16)) / 255.0f; };
    return {channel(0), channel(1), channel(2), 1.0f};
}

// Replaces every occurrence of a marker followed by a name: marker + name becomes marker + prefix + name.
std::string PrefixAfter(const std::string& text, std::string_view marker, std::string_view prefix) {
    // The search position moves past each marker in the source text and the output is built
    // separately, so an inserted prefix is not searched again. The marker must not be empty, since
    // its length is what carries the loop forward.
    std::string out;
    out.reserve(text.size() + 64);
    std::size_t at = 0;
    while (true) {
        const std::size_t found = text.find(marker, at);
        if (found == std::string::npos) break;
        out.append(text, at, found - at + marker.size());
        out.append(prefix);
        at = found + marker.size();
    }
    out.append(text, at, std::string::npos);
    return out;
}

// Returns an empty string when the sprite is absent or invalid, so callers can stream the result
// without a check and that part is simply left out. An empty viewBox argument means the sprite's
// own one. The hidden overflow cuts off what a "slice" fit pushes outside the given rectangle.
std::string Nested(const SpriteLibrary& library, std::string_view spriteName, std::string_view prefix, float x,
                   float y, float width, float height, std::string_view viewBox, std::string_view aspect) {
    const Engine::Sprite* sprite = library.Entry(spriteName) ? library.Get(spriteName) : nullptr;
    if (!sprite || !sprite->valid()) return {};
    std::string ownViewBox;
    const std::string body = MenuArt::NestableBody(sprite->svg(), prefix, ownViewBox);
    std::ostringstream out;
    out << "<svg x=\"" << x << "\" y=\"" << y << "\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"" << (viewBox.empty() ? ownViewBox : std::string(viewBox)) << "\" preserveAspectRatio=\""
        << aspect << "\" overflow=\"hidden\">" << body << "</svg>";
    return out.str();
}

// The name decides: once a sprite is registered under it, that one is returned and the svg passed
// in is ignored, so different markup needs a different name. Empty markup registers nothing, which
// leaves the name free for a later call that has the art.
const Engine::Sprite* Keep(Engine::AssetRegistry& registry, const std::string& name, const std::string& svg,
                           glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f) {
    if (auto* existing = registry.Get<Engine::Sprite>(name)) return existing;
    if (svg.empty()) return nullptr;
    return &registry.Add(name, std::make_unique<Engine::Sprite>(name, svg, pixelsPerUnit, pivot));
}

// The floor of the vehicle screen: a grassy stage 40 m wide and 3 m deep, its top edge the surface.
std::string StageSvg() {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="4000" height="300" viewBox="0 0 4000 300">
  <rect x="0" y="0" width="4000" height="300" fill="#6fae4e"/>
  <rect x="0" y="0" width="4000" height="26" fill="#8cc95e"/>
  <rect x="0" y="24" width="4000" height="5" fill="#4d8a2e"/>
  <rect x="0" y="70" width="4000" height="120" fill="#b08d64"/>
  <rect x="0" y="70" width="4000" height="6" fill="#75593b"/>
  <rect x="0" y="184" width="4000" height="6" fill="#75593b"/>
  <path d="M 0,130 L 4000,130" stroke="#fff4dc" stroke-width="8" stroke-dasharray="70 60"/>
</svg>)svg";
}

// The gradient fades to nothing at the rim of the ellipse, since an SVG gradient is by default
// fitted to the box of the shape it fills.
std::string ShadowSvg() {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="400" height="60" viewBox="0 0 400 60">
  <defs><radialGradient id="shade"><stop offset="0" stop-color="#000" stop-opacity="0.45"/>
  <stop offset="1" stop-color="#000" stop-opacity="0"/></radialGradient></defs>
  <ellipse cx="200" cy="30" rx="200" ry="30" fill="url(#shade)"/>
</svg>)svg";
}

std::string ConfettiSvg() {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="26" height="16" viewBox="0 0 26 16">
  <rect x="1" y="1" width="24" height="14" rx="4" fill="#fff" stroke="#000" stroke-opacity="0.25" stroke-width="2"/>
</svg>)svg";
}

std::string RoundBadgeSvg() {
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">
  <circle cx="48" cy="51" r="44" fill="#000" fill-opacity="0.2"/>
  <circle cx="48" cy="47" r="43" fill="#fff" stroke="#3b3350" stroke-width="4"/>
  <path d="M 24,30 Q 48,12 72,30" stroke="#fff" stroke-opacity="0.6" stroke-width="6" fill="none" stroke-linecap="round"/>
</svg>)svg";
}

// Both variants share one canvas size and one outer rectangle, so swapping a point between on and
// off does not shift it.
std::string PointSvg(bool filled) {
    if (filled) {
        return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="56" height="40" viewBox="0 0 56 40">
  <rect x="3" y="3" width="50" height="34" rx="12" fill="#ffd34d" stroke="#8a5a12" stroke-width="4"/>
  <path d="M 12,12 L 44,12" stroke="#fff6c8" stroke-width="5" stroke-linecap="round"/>
</svg>)svg";
    }
    return R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="56" height="40" viewBox="0 0 56 40">
  <rect x="3" y="3" width="50" height="34" rx="12" fill="#000" fill-opacity="0.18" stroke="#6b4a2e" stroke-opacity="0.5" stroke-width="4"/>
</svg>)svg";
}

}  // namespace

std::string MenuArt::NestableBody(std::string_view svg, std::string_view idPrefix, std::string& viewBox) {
    viewBox.clear();
    const std::size_t open = svg.find("<svg");
    if (open == std::string_view::npos) return {};
    const std::size_t openEnd = svg.find('>', open);
    // Searching from the end finds the root's closing tag even when the document contains nested
    // svg elements of its own.
    const std::size_t close = svg.rfind("</svg>");
    if (openEnd == std::string_view::npos || close == std::string_view::npos || close < openEnd) return {};
    const std::string_view root = svg.substr(open, openEnd - open);
    // Only the root tag is searched, so a viewBox on an inner element is not mistaken for the
    // document's. The 9 is the length of the marker up to and including its quote. Without a match
    // viewBox stays empty, as it was cleared at the top.
    if (const std::size_t at = root.find("viewBox=\""); at != std::string_view::npos) {
        const std::size_t start = at + 9;
        viewBox = std::string(root.substr(start, root.find('"', start) - start));
    }
    std::string body(svg.substr(openEnd + 1, close - openEnd - 1));
    // Definitions and references have to get the same prefix or the links between them break. With
    // the prefix "s", an id "g" becomes "sg" and "url(#g)" becomes "url(#sg)". The href marker
    // also matches inside "xlink:href". Only double-quoted attributes are recognised.
    body = PrefixAfter(body, "id=\"", idPrefix);
    body = PrefixAfter(body, "href=\"#", idPrefix);
    body = PrefixAfter(body, "url(#", idPrefix);
    return body;
}

std::string MenuArt::RecolouredButtonSvg(std::string_view svg, std::string_view face, std::string_view rim) {
    std::string out(svg);
    // The pairs are applied one after the other on the same text, so a face colour equal to the
    // old rim colour would be recoloured again by the second pass. The match is on exact
    // lower-case text.
    for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{"#5fbf4a", face}, {"#2f7a26", rim}}) {
        // Searching resumes behind the inserted colour, which keeps the loop finite even if the
        // new colour contains the old one.
        for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + to.size()))
            out.replace(at, from.size(), to);
    }
    return out;
}

std::string MenuArt::EpisodePictureSvg(const SpriteLibrary& library, int episodeNumber, bool locked) {
    const std::string e = "e0" + std::to_string(episodeNumber);
    // The sky is the one required part: without it the whole picture is empty. Its 800 x 1100 view
    // is scaled by 0.4 to fill the width of 320, which makes it 440 high, and the centred slice
    // cuts 40 off both top and bottom.
    const std::string sky = Nested(library, e + "_sky", "s", 0, 0, 320, 360, "600 0 800 1100", "xMidYMid slice");
    if (sky.empty()) return {};
    std::ostringstream out;
    // Parts are drawn from back to front: sky, sun, then layers 04, 03 and 02. Each has its own
    // prefix letter, which keeps their ids apart from one another and from "window" and "grey".
    // The nearest layer ends at 200 + 183 = 383, so the clip at 360 trims its lower edge.
    out << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="320" height="360" viewBox="0 0 320 360"><defs>)svg"
        << R"svg(<clipPath id="window"><rect width="320" height="360" rx="18"/></clipPath>)svg"
        << R"svg(<filter id="grey"><feColorMatrix type="saturate" values="0.1"/></filter></defs>)svg"
        << R"svg(<g clip-path="url(#window)"><g)svg" << (locked ? R"svg( filter="url(#grey)")svg" : "") << ">" << sky
        << Nested(library, e + "_sun", "u", 190, 34, 96, 96, "", "xMidYMid meet")
        << Nested(library, e + "_layer04", "a", 0, 96, 320, 224, "500 0 1000 700", "xMidYMax slice")
        << Nested(library, e + "_layer03", "b", 0, 150, 320, 200, "700 0 800 500", "xMidYMax slice")
        << Nested(library, e + "_layer02", "c", 0, 200, 320, 183, "900 0 700 400", "xMidYMax slice") << "</g>";
    // The dark sheet comes after the filtered group has closed but inside the clipped one, so it
    // is not desaturated itself and still follows the rounded corners.
    if (locked) out << R"svg(<rect width="320" height="360" fill="#15172a" fill-opacity="0.45"/>)svg";
    out << "</g></svg>";
    return out.str();
}

std::string MenuArt::EmblemSvg(const SpriteLibrary& library, int episodeNumber) {
    const std::string e = "e0" + std::to_string(episodeNumber);
    const std::string sky = Nested(library, e + "_sky", "s", 0, 0, 128, 128, "700 100 600 600", "xMidYMid slice");
    if (sky.empty()) return {};
    // Indexes the four-entry colour, decoration and frame tables, so the episode number must be
    // from 1 to 4.
    const int i = episodeNumber - 1;
    std::ostringstream out;
    // The scenery is clipped to a disc of radius 54 inside the coloured disc of radius 60, which
    // leaves a rim. The last circle is drawn outside the clipped group, so its stroke from 52 to
    // 56 covers the cut edge. The decoration uses "meet" to stay whole: the pine's 180 x 340 frame
    // is limited by height and scaled by 104 / 340, about 0.31.
    out << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)svg"
        << R"svg(<defs><clipPath id="disc"><circle cx="64" cy="64" r="54"/></clipPath></defs>)svg"
        << R"svg(<circle cx="64" cy="68" r="60" fill="#000" fill-opacity="0.2"/>)svg"
        << R"svg(<circle cx="64" cy="64" r="60" fill=")svg" << kCardColors[i] << R"svg(" stroke=")svg" << kCardEdges[i]
        << R"svg(" stroke-width="4"/><g clip-path="url(#disc)">)svg" << sky
        << Nested(library, e + "_sun", "u", 72, 14, 40, 40, "", "xMidYMid meet")
        << Nested(library, e + "_layer03", "b", 0, 56, 128, 80, "800 0 500 500", "xMidYMax slice")
        << Nested(library, kEpisodeDecorations[i], "d", 14, 18, 100, 104, kDecorationFrames[i], "xMidYMax meet")
        << R"svg(</g><circle cx="64" cy="64" r="54" fill="none" stroke=")svg" << kCardEdges[i]
        << R"svg(" stroke-width="4"/></svg>)svg";
    return out.str();
}

MenuArt MenuArt::Load(Engine::AssetRegistry& registry) {
    // Install has to come before Find, or a registry without a library would give none and the
    // library lookups below would return null.
    SpriteLibrary::Install(registry);
    MenuArt art;
    const SpriteLibrary* library = SpriteLibrary::Find(registry);
    auto get = [library](std::string_view name) -> const Engine::Sprite* {
        return library && library->Entry(name) ? library->Get(name) : nullptr;
    };
    art.panel = get("ui_panel");
    art.button = get("ui_button");
    art.coinBadge = get("ui_coin_badge");
    // The recoloured variants need the markup of the green button, so without it they stay null.
    // They take over its pivot to line up the same way.
    if (art.button && art.button->valid()) {
        // The round buttons' blue and the close button's red, so that a wide button matches its kind.
        art.buttonBlue = Keep(registry, "Menu/ButtonBlue", RecolouredButtonSvg(art.button->svg(), "#2d9bd6", "#175c87"),
                              art.button->pivot());
        art.buttonRed = Keep(registry, "Menu/ButtonRed", RecolouredButtonSvg(art.button->svg(), "#e84a3c", "#8e2418"),
                             art.button->pivot());
    }
    art.coin = get("coin");
    art.padlock = get("ui_padlock");
    art.star = get("ui_star");
    art.starGrey = get("ui_star_grey");
    art.cupBronze = get("cup_bronze");
    art.cupSilver = get("cup_silver");
    art.cupGold = get("cup_gold");
    art.settings = get("ui_settings");
    art.back = get("ui_back");
    art.play = get("ui_play");
    art.shop = get("ui_buy");
    art.close = get("ui_close");
    art.soundOn = get("ui_sound_on");
    art.soundOff = get("ui_sound_off");
    art.musicOn = get("ui_music_on");
    art.musicOff = get("ui_music_off");
    art.tick = get("ui_tick");
    art.delivery = get("task_delivery");
    art.pig = get("pig");
    art.logo = get("logo");
    art.vehiclesIcon = get("vehicle_pickup_preview");
    art.sky = get("e01_sky");
    art.sun = get("e01_sun");
    art.backdropLayers = {get("e01_layer04"), get("e01_layer03"), get("e01_layer02")};
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i + 1);
        art.episodeCards[static_cast<std::size_t>(i)] = get("ui_episode_card_e0" + n);
        // Set before the library check, so the episode colours are there even when no pictures can
        // be made.
        art.episodeColors[static_cast<std::size_t>(i)] = ParseColor(kCardColors[i]);
        if (!library) continue;
        // The markup is composed before Keep looks for the name, so a repeated Load does this work
        // again even though it gets the stored sprite back.
        art.episodePictures[static_cast<std::size_t>(i)] =
            Keep(registry, "Menu/EpisodePicture/E0" + n, EpisodePictureSvg(*library, i + 1, false));
        art.lockedPictures[static_cast<std::size_t>(i)] =
            Keep(registry, "Menu/EpisodePictureLocked/E0" + n, EpisodePictureSvg(*library, i + 1, true));
        art.emblems[static_cast<std::size_t>(i)] = Keep(registry, "Menu/Emblem/E0" + n, EmblemSvg(*library, i + 1));
    }
    // The pivot is at the middle of the top edge, so placing the stage at a height puts its
    // surface there. At 100 pixels per unit the 4000 x 300 drawing measures 40 by 3 units.
    art.stage = Keep(registry, "Menu/Stage", StageSvg(), {0.5f, 1.0f});
    art.shadow = Keep(registry, "Menu/Shadow", ShadowSvg());
    art.confetti = Keep(registry, "Menu/Confetti", ConfettiSvg());
    art.roundBadge = Keep(registry, "Menu/RoundBadge", RoundBadgeSvg());
    art.pointOn = Keep(registry, "Menu/PointOn", PointSvg(true));
    art.pointOff = Keep(registry, "Menu/PointOff", PointSvg(false));
    return art;
}

}  // namespace Tamberlo
