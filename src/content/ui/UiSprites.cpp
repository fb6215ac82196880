/*
 * Finds the picture for an interface name by trying three places in turn: the game's art library,
 * the sprites already kept in the asset registry, and the SVG text embedded below. One table
 * translates interface names into the library's own names; the other holds the drawings used when
 * the library or its entry is absent. Apart from these constant tables nothing is stored here:
 * sprites made from the embedded text belong to the registry, and callers get plain pointers to
 * them. IsWholeButton repeats the library step of Get, so its answer fits the picture Get would
 * return at that moment.
 */
#include "content/ui/UiSprites.h"

#include <memory>
#include <string>

#include "content/art/SpriteLibrary.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace Tamberlo {

namespace {

// One embedded drawing. Its SVG is written as adjacent raw literals that join into a single text,
// so a piece that begins with an attribute needs its leading space: without it, fill="#ffffff" and
// the following stroke= would run together. The drawing must not contain a closing parenthesis
// directly followed by a double quote, which would end the literal early.
struct Art {
    std::string_view name;
    std::string_view svg;
};

// White faces are tinted by the image colour; pictures with their own colours are drawn as they are.
constexpr Art kArt[] = {
    {"panel",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
     R"(<rect x="2" y="2" width="92" height="92" rx="30" fill="#ffffff" stroke="#c9ced8" stroke-width="3"/></svg>)"},
    {"button",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
     R"(<rect x="2" y="6" width="92" height="88" rx="32" fill="#000000" fill-opacity="0.25"/>)"
     R"(<rect x="2" y="2" width="92" height="86" rx="32" fill="#ffffff"/></svg>)"},
    {"circle",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)"
     R"(<circle cx="64" cy="64" r="60" fill="#ffffff"/></svg>)"},
    {"ring",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)"
     R"(<circle cx="64" cy="64" r="56" fill="none" stroke="#ffffff" stroke-width="10"/></svg>)"},
    {"icon_play",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
     R"(<path d="M30 18 L78 48 L30 78 Z" fill="#ffffff" stroke="#1d2b3a" stroke-width="3" stroke-linejoin="round"/></svg>)"},
    {"icon_pause",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
     R"(<rect x="24" y="18" width="16" height="60" rx="5" fill="#ffffff" stroke="#1d2b3a" stroke-width="3"/>)"
     R"(<rect x="56" y="18" width="16" height="60" rx="5" fill="#ffffff" stroke="#1d2b3a" stroke-width="3"/></svg>)"},
    {"icon_menu",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
     R"(<path d="M14 48 L48 18 L82 48 L72 48 L72 80 L56 80 L56 60 L40 60 L40 80 L24 80 L24 48 Z" fill="#ffffff")"
     R"( stroke="#1d2b3a" stroke-width="3" stroke-linejoin="round"/></svg>)"},
    {"icon_replay",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
     R"(<path d="M70 34 A28 28 0 1 0 76 54" fill="none" stroke="#1d2b3a" stroke-width="16" stroke-linecap="round"/>)"
     R"(<path d="M70 34 A28 28 0 1 0 76 54" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>)"
     R"(<path d="M58 30 L82 18 L80 44 Z" fill="#ffffff" stroke="#1d2b3a" stroke-width="3" stroke-linejoin="round"/></svg>)"},
    {"icon_next",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
     R"(<path d="M16 20 L48 48 L16 76 Z M46 20 L78 48 L46 76 Z" fill="#ffffff" stroke="#1d2b3a" stroke-width="3")"
     R"( stroke-linejoin="round"/></svg>)"},
    {"icon_sound_on",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
     R"(<path d="M14 36 L30 36 L50 18 L50 78 L30 60 L14 60 Z" fill="#ffffff" stroke="#1d2b3a" stroke-width="3")"
     R"( stroke-linejoin="round"/><path d="M62 34 Q72 48 62 62 M70 24 Q88 48 70 72" fill="none" stroke="#ffffff")"
     R"( stroke-width="6" stroke-linecap="round"/></svg>)"},
    {"icon_sound_off",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
     R"(<path d="M14 36 L30 36 L50 18 L50 78 L30 60 L14 60 Z" fill="#ffffff" stroke="#1d2b3a" stroke-width="3")"
     R"( stroke-linejoin="round"/><path d="M62 36 L84 60 M84 36 L62 60" stroke="#ff5a4a" stroke-width="8")"
     R"( stroke-linecap="round"/></svg>)"},
    {"icon_music_on",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
     R"(<path d="M36 66 L36 20 L76 12 L76 58" fill="none" stroke="#ffffff" stroke-width="7" stroke-linejoin="round"/>)"
     R"(<ellipse cx="28" cy="68" rx="12" ry="9" fill="#ffffff" stroke="#1d2b3a" stroke-width="3"/>)"
     R"(<ellipse cx="68" cy="60" rx="12" ry="9" fill="#ffffff" stroke="#1d2b3a" stroke-width="3"/></svg>)"},
    {"icon_music_off",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
     R"(<path d="M36 66 L36 20 L76 12 L76 58" fill="none" stroke="#ffffff" stroke-width="7" stroke-linejoin="round"/>)"
     R"(<ellipse cx="28" cy="68" rx="12" ry="9" fill="#ffffff" stroke="#1d2b3a" stroke-width="3"/>)"
     R"(<ellipse cx="68" cy="60" rx="12" ry="9" fill="#ffffff" stroke="#1d2b3a" stroke-width="3"/>)"
     R"(<path d="M16 16 L84 84" stroke="#ff5a4a" stroke-width="8" stroke-linecap="round"/></svg>)"},
    {"icon_close",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">)"
     R"(<path d="M26 26 L70 70 M70 26 L26 70" stroke="#ffffff" stroke-width="14" stroke-linecap="round"/></svg>)"},
    {"star_lit",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)"
     R"(<path d="M64 8 L80 46 L120 48 L89 74 L100 114 L64 92 L28 114 L39 74 L8 48 L48 46 Z" fill="#ffd23f")"
     R"( stroke="#b7791f" stroke-width="4" stroke-linejoin="round"/>)"
     R"(<path d="M64 24 L74 48 L58 50 Z" fill="#fff3b0" fill-opacity="0.8"/></svg>)"},
    {"star_grey_a",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)"
     R"(<path d="M64 8 L80 46 L120 48 L89 74 L100 114 L64 92 L28 114 L39 74 L8 48 L48 46 Z" fill="#8d96a3")"
     R"( stroke="#5b6370" stroke-width="4" stroke-linejoin="round"/></svg>)"},
    {"star_grey_b",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)"
     R"(<path d="M64 8 L80 46 L120 48 L89 74 L100 114 L64 92 L28 114 L39 74 L8 48 L48 46 Z" fill="#7b8490")"
     R"( stroke="#4f5661" stroke-width="4" stroke-linejoin="round"/></svg>)"},
    {"sparkle",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
     R"(<path d="M32 2 L38 26 L62 32 L38 38 L32 62 L26 38 L2 32 L26 26 Z" fill="#ffffff"/></svg>)"},
    {"cup_bronze",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="148" viewBox="0 0 128 148">)"
     R"(<path d="M30 10 H98 V44 Q98 86 64 92 Q30 86 30 44 Z M30 22 Q6 22 10 44 Q14 62 32 64 M98 22 Q122 22 118 44)"
     R"( Q114 62 96 64" fill="#cd7f32" stroke="#7a4716" stroke-width="4" stroke-linejoin="round"/>)"
     R"(<rect x="56" y="90" width="16" height="24" fill="#cd7f32" stroke="#7a4716" stroke-width="4"/>)"
     R"(<rect x="34" y="112" width="60" height="24" rx="6" fill="#7a4716"/></svg>)"},
    {"cup_silver",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="148" viewBox="0 0 128 148">)"
     R"(<path d="M30 10 H98 V44 Q98 86 64 92 Q30 86 30 44 Z M30 22 Q6 22 10 44 Q14 62 32 64 M98 22 Q122 22 118 44)"
     R"( Q114 62 96 64" fill="#d9dee6" stroke="#7d8694" stroke-width="4" stroke-linejoin="round"/>)"
     R"(<rect x="56" y="90" width="16" height="24" fill="#d9dee6" stroke="#7d8694" stroke-width="4"/>)"
     R"(<rect x="34" y="112" width="60" height="24" rx="6" fill="#5d6673"/></svg>)"},
    {"cup_gold",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="148" viewBox="0 0 128 148">)"
     R"(<path d="M30 10 H98 V44 Q98 86 64 92 Q30 86 30 44 Z M30 22 Q6 22 10 44 Q14 62 32 64 M98 22 Q122 22 118 44)"
     R"( Q114 62 96 64" fill="#ffc928" stroke="#a86f00" stroke-width="4" stroke-linejoin="round"/>)"
     R"(<rect x="56" y="90" width="16" height="24" fill="#ffc928" stroke="#a86f00" stroke-width="4"/>)"
     R"(<rect x="34" y="112" width="60" height="24" rx="6" fill="#8a5a00"/></svg>)"},
    {"emblem_e01",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)"
     R"(<circle cx="64" cy="64" r="58" fill="#5cb85c" stroke="#2f6b2f" stroke-width="4"/>)"
     R"(<path d="M64 20 L90 64 L76 64 L96 96 L32 96 L52 64 L38 64 Z" fill="#2f6b2f"/>)"
     R"(<rect x="58" y="96" width="12" height="14" fill="#6b4423"/></svg>)"},
    {"emblem_e02",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)"
     R"(<circle cx="64" cy="64" r="58" fill="#e8833a" stroke="#8c3f12" stroke-width="4"/>)"
     R"(<path d="M56 108 V34 Q64 22 72 34 V108 Z M56 70 H42 V50 Q36 42 32 50 V76 H56 M72 60 H86 V44 Q92 36 96 44)"
     R"( V66 H72" fill="#3f7d3a" stroke="#244d21" stroke-width="3" stroke-linejoin="round"/></svg>)"},
    {"emblem_e03",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)"
     R"(<circle cx="64" cy="64" r="58" fill="#7566c9" stroke="#3d327a" stroke-width="4"/>)"
     R"(<path d="M64 14 L70 48 L80 80 L92 108 H76 Q64 88 52 108 H36 L48 80 L58 48 Z" fill="#2b2350"/>)"
     R"(<rect x="48" y="74" width="32" height="6" fill="#2b2350"/></svg>)"},
    {"emblem_e04",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">)"
     R"(<circle cx="64" cy="64" r="58" fill="#ff6fa5" stroke="#a3345d" stroke-width="4"/>)"
     R"(<path d="M62 110 Q60 70 70 40" fill="none" stroke="#6b4423" stroke-width="8" stroke-linecap="round"/>)"
     R"(<path d="M70 40 Q50 26 28 40 Q50 34 70 40 Q76 18 100 20 Q80 28 70 40 Q96 40 106 60 Q86 46 70 40 Z")"
     R"( fill="#2e8b57" stroke="#1f5e3a" stroke-width="3" stroke-linejoin="round"/></svg>)"},
    {"failed_generic",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="160" viewBox="0 0 200 160">)"
     R"(<path d="M100 8 L116 44 L156 30 L136 66 L178 82 L134 92 L150 132 L110 110 L92 150 L82 108 L40 124 L62 88)"
     R"( L20 70 L64 62 L50 24 L88 44 Z" fill="#ff7a45" stroke="#9c3514" stroke-width="4" stroke-linejoin="round"/>)"
     R"(<path d="M100 40 L110 70 L140 74 L114 90 L120 118 L100 100 L80 118 L86 90 L60 74 L90 70 Z" fill="#ffd23f"/></svg>)"},
    {"failed_busted",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="160" viewBox="0 0 200 160">)"
     R"(<rect x="30" y="70" width="140" height="56" rx="18" fill="#263a66" stroke="#121d35" stroke-width="4"/>)"
     R"(<rect x="56" y="46" width="88" height="34" rx="10" fill="#ffffff" stroke="#121d35" stroke-width="4"/>)"
     R"(<rect x="62" y="22" width="36" height="26" rx="6" fill="#ff3b3b" stroke="#121d35" stroke-width="3"/>)"
     R"(<rect x="102" y="22" width="36" height="26" rx="6" fill="#3b7bff" stroke="#121d35" stroke-width="3"/>)"
     R"(<circle cx="62" cy="128" r="18" fill="#1d1d1d"/><circle cx="138" cy="128" r="18" fill="#1d1d1d"/></svg>)"},
    {"failed_time_out",
     R"(<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">)"
     R"(<circle cx="80" cy="86" r="64" fill="#ffffff" stroke="#1d2b3a" stroke-width="6"/>)"
     R"(<rect x="66" y="6" width="28" height="16" rx="4" fill="#1d2b3a"/>)"
     R"(<path d="M80 86 L80 46 M80 86 L108 100" stroke="#ff4a3d" stroke-width="8" stroke-linecap="round"/>)"
     R"(<circle cx="80" cy="86" r="7" fill="#1d2b3a"/></svg>)"},
};

// Pictures the game's art library draws better, by the name this set knows them under. The
// library's interface icons are whole round buttons.
struct LibraryArt {
    // The name callers pass to Get. Each one here also has a drawing in kArt, and a new row needs
    // one too, or the name would fail whenever the library is absent.
    std::string_view name;
    // The name SpriteLibrary knows the picture by. Two rows may share one: star_grey_a and
    // star_grey_b both lead to ui_star_grey, so the two shades of grey differ only when the
    // embedded drawings are used.
    std::string_view libraryName;
    // True on the icon rows, whose library picture brings its own button face; false on the stars
    // and cups.
    bool wholeButton;
};

// Names left out of this table, such as panel, ring or the emblems, are drawn from kArt even when
// a library is present.
constexpr LibraryArt kLibraryArt[] = {
    {"icon_play", "ui_play", true},          {"icon_pause", "ui_pause", true},
    {"icon_menu", "ui_home", true},          {"icon_replay", "ui_replay", true},
    {"icon_next", "ui_next", true},          {"icon_sound_on", "ui_sound_on", true},
    {"icon_sound_off", "ui_sound_off", true}, {"icon_music_on", "ui_music_on", true},
    {"icon_music_off", "ui_music_off", true}, {"icon_close", "ui_close", true},
    {"star_lit", "ui_star", false},          {"star_grey_a", "ui_star_grey", false},
    {"star_grey_b", "ui_star_grey", false},  {"cup_bronze", "cup_bronze", false},
    {"cup_silver", "cup_silver", false},     {"cup_gold", "cup_gold", false},
};

// Compares the whole name, case included, row by row. The pointer leads into a constant table, so
// it stays valid for the whole run.
const LibraryArt* FindLibraryArt(std::string_view name) {
    for (const LibraryArt& art : kLibraryArt)
        if (art.name == name) return &art;
    // Null means only that the name has no library counterpart; it may still be a good name with a
    // drawing in kArt.
    return nullptr;
}

// The library step shared by Get and IsWholeButton. It gives null for a name without a row, a
// registry without a library, or a library without that entry, and logs nothing, because each of
// these is a normal reason to fall back on the embedded drawing.
const Engine::Sprite* FromLibrary(const Engine::AssetRegistry& assets, std::string_view name) {
    const LibraryArt* art = FindLibraryArt(name);
    // The library is looked for only when the name has a row. A library that was found therefore
    // implies that art is not null, which the two lines below rely on.
    const SpriteLibrary* library = art ? SpriteLibrary::Find(assets) : nullptr;
    // Entry is asked before Get so that a picture missing from the library ends as a quiet null
    // here.
    if (!library || !library->Entry(art->libraryName)) return nullptr;
    return library->Get(art->libraryName);
}

// The same search over the embedded drawings. Get reaches it only when neither the library nor the
// registry has the sprite, so a drawing that was made once is not searched for again in that
// registry.
const Art* Find(std::string_view name) {
    for (const Art& art : kArt)
        if (art.name == name) return &art;
    return nullptr;
}

}  // namespace

// Returns a pointer the caller does not own. For "sparkle", which has no library row, the first
// call builds the sprite under "UiSprites/sparkle" and later calls with the same registry find it
// there.
const Engine::Sprite* UiSprites::Get(Engine::AssetRegistry& assets, std::string_view name) {
    // The library is asked on every call and its sprite is not stored under this set's key. If a
    // library joins the registry later, its picture takes over from the next call, even where an
    // embedded drawing was already made; pointers handed out earlier still lead to the old
    // drawing.
    if (const Engine::Sprite* drawn = FromLibrary(assets, name)) return drawn;
    const std::string key = "UiSprites/" + std::string(name);
    // Without this check each call would build another sprite and add it under a key that is
    // already taken.
    if (auto* existing = assets.Get<Engine::Sprite>(key)) return existing;
    const Art* art = Find(name);
    // An unknown name leaves nothing in the registry, so every further request for it searches
    // again and logs the error again. Callers must be ready for null.
    if (!art) {
        Engine::Log::Error("No interface sprite named '" + std::string(name) + "'");
        return nullptr;
    }
    // Ownership passes to the registry, and the reference it returns becomes the caller's pointer.
    // The SVG text is copied into a string because the table holds only a view of it.
    return &assets.Add<Engine::Sprite>(key, std::make_unique<Engine::Sprite>(key, std::string(art->svg)));
}

// Tells a caller whether to leave out its own button face behind the icon.
bool UiSprites::IsWholeButton(const Engine::AssetRegistry& assets, std::string_view name) {
    const LibraryArt* art = FindLibraryArt(name);
    // The flag alone is not enough, because it describes the library's picture. With no library,
    // "icon_play" has the flag but FromLibrary gives null, so the answer is false: Get then
    // returns the bare white triangle, which needs a face behind it.
    return art && art->wholeButton && FromLibrary(assets, name);
}

// Takes the library's own names, so "ui_play" can be found while "icon_play" is not translated. It
// does not fall back on the embedded drawings and logs nothing for a miss.
std::function<const Engine::Sprite*(std::string_view)> UiSprites::LibraryLookup(const Engine::AssetRegistry& assets) {
    // The registry is captured by address, so it must outlive every copy of the returned function.
    return [registry = &assets](std::string_view name) -> const Engine::Sprite* {
        // Looked up on each call rather than captured, so the function may be created before the
        // library is added.
        const SpriteLibrary* library = SpriteLibrary::Find(*registry);
        return library && library->Entry(name) ? library->Get(name) : nullptr;
    };
}

// The same 36 pixels on all four sides. On the 96 pixel wide panel the corner curve ends at 2 + 30
// = 32, inside the border, and 96 - 2 * 36 = 24 pixels remain in the middle to stretch. A larger
// corner radius in the drawing needs a larger border, or the curve itself would be stretched.
glm::vec4 UiSprites::SliceBorder() { return glm::vec4(kRoundedBorder); }

// Lists the embedded drawings in table order. This covers every name Get accepts, because the
// library rows use the same names; the library's own names are not included. The views point at
// literals and stay valid after the vector is gone.
std::vector<std::string_view> UiSprites::Names() {
    std::vector<std::string_view> names;
    for (const Art& art : kArt) names.push_back(art.name);
    return names;
}

}  // namespace Tamberlo
