/*
 * Assembles the promo's interface on two canvases and hands back pointers to the parts that get
 * driven later. The lower canvas holds a montage of four quarters, each a hidden episode picture
 * under a padlocked cover; the upper one holds the fader, the cassette frame, the caption and the
 * skip button. Build creates the canvas roots and passes one Overlay through the helpers, which
 * fill in its fields. Objects are created back to front, so the order of the calls decides what
 * lies on top. Animated objects get their controllers from PromoAnimations, whose clips find
 * children by the names given here.
 */
#include "content/promo/PromoOverlayBuilder.h"

#include <string>
#include <utility>

#include "content/art/EpisodePalette.h"
#include "content/art/SpriteLibrary.h"
#include "content/art/TerrainSurface.h"
#include "content/menu/MenuArt.h"
#include "content/menu/MenuWidgets.h"
#include "content/promo/PromoAnimations.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/i18n/Localization.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace Tamberlo {

namespace {

using Engine::GameObject;
using W = MenuWidgets;

constexpr glm::vec4 kNavy{0.09f, 0.1f, 0.17f, 1.0f};
constexpr glm::vec4 kCoverNavy{0.13f, 0.15f, 0.26f, 1.0f};
constexpr glm::vec4 kStripe{1.0f, 0.83f, 0.3f, 1.0f};
constexpr glm::vec4 kCassetteBorder{100.0f, 100.0f, 100.0f, 100.0f};
// The quarter pictures are laid out for a 1920-unit canvas: inside the cassette frame, with a gap.
constexpr float kFrameInset = 74.0f;
// Applied on both sides of the centre lines, so neighbouring quarters end up 20 units apart.
constexpr float kGap = 10.0f;
// Comes to 960 - 74 - 10 = 876 units.
constexpr float kQuarterWidth = 1920.0f * 0.5f - kFrameInset - kGap;

// Offsets are measured from the anchors, so a negative offsetMax pulls the top or right edge
// inward. For the upper left quarter on a 1920-unit canvas, anchors 0 to 0.5 with offsets 74 and
// -10 span x from 74 to 950.
GameObject& Rect(GameObject& parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                 glm::vec2 offsetMin, glm::vec2 offsetMax) {
    GameObject& object = W::Covering(parent, name);
    Engine::RectTransform& rect = Engine::RectTransform::Of(object);
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetOffsetMin(offsetMin);
    rect.SetOffsetMax(offsetMax);
    return object;
}

// A plain colour panel. It takes no raycasts, so decoration, even when it covers the screen,
// doesn't catch taps.
Engine::Image& Fill(GameObject& object, glm::vec4 color) {
    auto& image = object.AddComponent<Engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// A strip along the bottom of the parent, bottom units up, as tall as the sprite is at the quarter's width.
GameObject& BottomRow(GameObject& parent, const std::string& name, const Engine::Sprite* sprite, float bottom) {
    // Fallback height for a missing sprite or one of zero width, which also avoids dividing by
    // zero. Otherwise a 1752 by 400 sprite becomes 876 * 400 / 1752 = 200 units tall.
    float height = 60.0f;
    if (sprite && sprite->size().x > 0.0f) height = kQuarterWidth * sprite->size().y / sprite->size().x;
    GameObject& row = Rect(parent, name, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, bottom}, {0.0f, bottom + height});
    // The row already has the sprite's proportions at the assumed width. On a canvas of another
    // width it stretches to span the quarter instead of leaving gaps at the sides.
    W::Picture(row, sprite).SetPreserveAspect(false);
    return row;
}

// One row of the montage table: the object names, the art to look up and the rectangle of a
// quarter within the montage root.
struct QuarterPlace {
    const char* cover;
    const char* picture;
    GameEpisode episode;
    const char* vehicle;
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 offsetMin;
    glm::vec2 offsetMax;
};

// Builds one quarter's scenery from back to front: sky, sun, distant layers, road, vehicle,
// foreground layer, name plate. Without a palette for the episode only the vehicle is drawn, and
// without a vehicle layout the scenery stands alone.
GameObject& Picture(GameObject& quarter, const QuarterPlace& place, const SpriteLibrary& art) {
    GameObject& picture = W::Covering(quarter, place.picture);
    picture.AddComponent<Engine::CanvasGroup>();
    picture.AddComponent<Engine::Animator>().SetController(PromoAnimations::PictureIn());
    const EpisodePalette* episode = art.Palette(place.episode);
    if (episode) {
        W::Picture(W::Covering(picture, "Sky"), art.Get(episode->sky)).SetPreserveAspect(false);
        W::Picture(W::Element(picture, "Sun", {0.2f, 0.72f}, {0.0f, 0.0f}, {120.0f, 120.0f}), art.Get(episode->sun));
        // Indexed by the order in which layers are drawn, not by layer number. A list of 3, 2, 1,
        // 0 puts them at 70, 60 and 56 and leaves 0 for later. The row check stops a fourth
        // distant layer from reading past the array.
        const float bottoms[3] = {70.0f, 60.0f, 56.0f};
        int row = 0;
        for (const ParallaxLayerArt& layer : episode->layers) {
            if (layer.layer == 0 || row >= 3) continue;
            BottomRow(picture, "Layer_0" + std::to_string(layer.layer), art.Get(layer.sprite), bottoms[row++]);
        }
        const TerrainColors& road = episode->Terrain(TerrainSurface::Road);
        Fill(Rect(picture, "Road", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 70.0f}), road.fill);
        // Spans 64 to 74, straddling the road's top at 70, so it hides the seam between the road
        // and the rows behind it. The vehicle's 66 also falls within this band.
        Fill(Rect(picture, "RoadEdge", {0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 64.0f}, {0.0f, 74.0f}), road.edge);
    }
    if (const VehicleArtLayout* vehicle = art.Vehicle(place.vehicle)) {
        GameObject& car = W::Element(picture, "Vehicle", {0.62f, 0.0f}, {0.0f, 66.0f}, {320.0f, 178.0f}, {0.5f, 0.0f});
        W::Picture(car, art.Get(vehicle->preview));
    }
    if (episode) {
        // Layer 0 waits until the vehicle exists so that it passes in front of it. Its bottom sits
        // 8 units below the quarter's edge.
        for (const ParallaxLayerArt& layer : episode->layers)
            if (layer.layer == 0) BottomRow(picture, "Layer_00", art.Get(layer.sprite), -8.0f);
        GameObject& plate = W::Element(picture, "NamePlate", {0.0f, 1.0f}, {24.0f, -24.0f}, {360.0f, 76.0f}, {0.0f, 1.0f});
        W::Sliced(plate, art.Get("ui_panel"), MenuArt::kPanelBorder, W::kPlate);
        W::Text(W::Covering(plate, "Name"), episode->name, 42.0f, W::kWhite);
    }
    // Hidden only after everything is built; activating the object later lets its animator play
    // "PictureIn".
    picture.SetActive(false);
    return picture;
}

GameObject& Cover(GameObject& quarter, const QuarterPlace& place, const SpriteLibrary& art) {
    GameObject& cover = W::Covering(quarter, place.cover);
    Fill(cover, kCoverNavy);
    GameObject& lock = W::Element(cover, "Padlock", {0.5f, 0.5f}, {0.0f, 0.0f}, {120.0f, 120.0f});
    W::Picture(lock, art.Get("ui_padlock"), glm::vec4(1.0f, 1.0f, 1.0f, 0.55f));
    return cover;
}

void Montage(GameObject& canvasRoot, const SpriteLibrary& art, PromoOverlayBuilder::Overlay& overlay) {
    GameObject& root = W::Covering(canvasRoot, "Scenario_04_Environment");
    Fill(W::Covering(root, "Backdrop"), kNavy);
    const float in = kFrameInset;
    const float gap = kGap;
    // Sides facing the screen's edge use the frame inset and sides facing the centre use the gap.
    // The order of the rows matters, because the results are assigned to the overlay by index
    // below.
    const QuarterPlace places[4] = {
        {"Env_UL", "Env_Yellowstone", GameEpisode::E01, "4x4", {0.0f, 0.5f}, {0.5f, 1.0f}, {in, gap}, {-gap, -in}},
        {"Env_UR", "Env_Arizona", GameEpisode::E02, "monster", {0.5f, 0.5f}, {1.0f, 1.0f}, {gap, gap}, {-in, -in}},
        {"Env_LL", "Env_Paris", GameEpisode::E03, "pickup", {0.0f, 0.0f}, {0.5f, 0.5f}, {in, in}, {-gap, -gap}},
        {"Env_LR", "Env_Miami", GameEpisode::E04, "sports", {0.5f, 0.0f}, {1.0f, 0.5f}, {gap, in}, {-in, -gap}},
    };
    GameObject* pictures[4] = {};
    GameObject* covers[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QuarterPlace& place = places[i];
        GameObject& quarter = Rect(root, std::string("Quarter_") + place.cover, place.anchorMin, place.anchorMax,
                                   place.offsetMin, place.offsetMax);
        // The picture comes before the cover so that the cover lies over it. They are siblings
        // under the quarter, so each can be shown or hidden without the other.
        pictures[i] = &Picture(quarter, place, art);
        covers[i] = &Cover(quarter, place, art);
    }
    // Indices follow the places table: 0 upper left, 1 upper right, 2 lower left, 3 lower right.
    // Reordering the table means changing these lines too.
    overlay.environment = &root;
    overlay.yellowstone = pictures[0];
    overlay.arizona = pictures[1];
    overlay.paris = pictures[2];
    overlay.miami = pictures[3];
    overlay.upperLeft = covers[0];
    overlay.upperRight = covers[1];
    overlay.lowerLeft = covers[2];
    overlay.lowerRight = covers[3];
}

// The names "Center", "Wipe" and the "Logo" inside "Center" are the paths keyed by
// PromoAnimations::Fader; renaming one here would leave its keys without a target.
Engine::Animator& Fader(GameObject& canvasRoot, const SpriteLibrary& art) {
    GameObject& fader = W::Covering(canvasRoot, "Fader");
    GameObject& center = W::Covering(fader, "Center");
    center.AddComponent<Engine::CanvasGroup>().SetAlpha(0.0f);
    Fill(W::Covering(center, "Cover"), kNavy);
    W::Picture(W::Element(center, "Logo", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 200.0f}), art.Get("logo"));

    GameObject& wipe = W::Covering(fader, "Wipe");
    // Together with the zero alpha above, this matches the "Clear" pose, so the screen is
    // uncovered even before the animator has applied anything.
    wipe.transform().SetLocalPosition({PromoAnimations::kWipeDistance, 0.0f, 0.0f});
    Fill(wipe, kNavy);
    // Both sides carry a stripe because the panel can travel either way, and each edge crosses the
    // screen once per wipe.
    Fill(Rect(wipe, "EdgeLeft", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {26.0f, 0.0f}), kStripe);
    Fill(Rect(wipe, "EdgeRight", {1.0f, 0.0f}, {1.0f, 1.0f}, {-26.0f, 0.0f}, {0.0f, 0.0f}), kStripe);
    W::Picture(W::Element(wipe, "Logo", {0.5f, 0.5f}, {0.0f, 0.0f}, {600.0f, 200.0f}), art.Get("logo"));

    auto& animator = fader.AddComponent<Engine::Animator>();
    animator.SetController(PromoAnimations::Fader());
    return animator;
}

void Cassette(GameObject& canvasRoot, const SpriteLibrary& art, PromoOverlayBuilder::Overlay& overlay) {
    GameObject& cassette = W::Covering(canvasRoot, "CassetteScreen");
    // The group sits on the same object as the animator, so the clips' alpha fades the frame as a
    // whole.
    cassette.AddComponent<Engine::CanvasGroup>();
    W::Sliced(W::Covering(cassette, "Frame"), art.Get("promo_cassette_frame"), kCassetteBorder);
    auto& animator = cassette.AddComponent<Engine::Animator>();
    animator.SetController(PromoAnimations::Cassette());
    overlay.cassette = &cassette;
    overlay.cassetteAnimator = &animator;
}

void Caption(GameObject& canvasRoot, const SpriteLibrary& art, PromoOverlayBuilder::Overlay& overlay) {
    GameObject& caption = W::Element(canvasRoot, "AdText", {0.5f, 1.0f}, {0.0f, -150.0f}, {1380.0f, 128.0f});
    caption.AddComponent<Engine::CanvasGroup>();
    W::Sliced(W::Covering(caption, "Plate"), art.Get("ui_panel"), MenuArt::kPanelBorder, W::kPlate);
    GameObject& text = W::Covering(caption, "Text");
    // Leaves 1380 - 72 = 1308 units for the words, and lifts them slightly with 4 units at the
    // bottom only.
    Engine::RectTransform::Of(text).SetOffsetMin({36.0f, 4.0f});
    Engine::RectTransform::Of(text).SetOffsetMax({-36.0f, 0.0f});
    // The wording is set later through this pointer, so the label is built without any.
    overlay.captionText = &W::Text(text, "", 60.0f, W::kWhite);
    auto& animator = caption.AddComponent<Engine::Animator>();
    animator.SetController(PromoAnimations::Caption());
    overlay.caption = &caption;
    overlay.captionAnimator = &animator;
}

void SkipButton(GameObject& canvasRoot, const SpriteLibrary& art, std::function<void()> onSkip,
                PromoOverlayBuilder::Overlay& overlay) {
    GameObject& skip = W::Element(canvasRoot, "SkipButton", {1.0f, 0.0f}, {-96.0f, 96.0f}, {300.0f, 108.0f},
                                  {1.0f, 0.0f});
    W::Sliced(skip, art.Get("ui_button"), MenuArt::kButtonBorder, glm::vec4(1.0f), true);
    GameObject& label = W::Covering(skip, "Label");
    Engine::RectTransform::Of(label).SetOffsetMin({24.0f, 6.0f});
    // Keeps the right 84 units for the icon, which leaves 300 - 24 - 84 = 192 for the text.
    Engine::RectTransform::Of(label).SetOffsetMax({-84.0f, 0.0f});
    // Looked up once, while building; the label gets the text of the language current at that
    // moment.
    W::Text(label, Engine::Localization::Of(canvasRoot.runtime()).Translate(PromoOverlayBuilder::kSkipTerm), 46.0f,
            W::kWhite);
    W::Picture(W::Element(skip, "Icon", {1.0f, 0.5f}, {-58.0f, 2.0f}, {64.0f, 64.0f}), art.Get("ui_next"));
    auto& button = skip.AddComponent<Engine::Button>();
    button.onClick.push_back(std::move(onSkip));
    overlay.skipButton = &skip;
}

// Makes a root object with its own canvas on the UI layer. A higher order draws above a lower one,
// whichever was created first.
GameObject& CanvasRoot(Engine::Scene& scene, const char* name, int order) {
    GameObject& root = scene.CreateGameObject(name);
    root.SetLayer(Engine::LayerMask::UI);
    root.AddComponent<Engine::Canvas>().SetSortingOrder(order);
    return root;
}

}  // namespace

// The montage gets its own canvas so that the fader can cover it while a scenario is swapped. On
// the upper canvas the fader is built first, which leaves the cassette frame, caption and skip
// button above it during a fade. The scene holds the created objects, so the returned pointers are
// plain references that must not outlive them.
PromoOverlayBuilder::Overlay PromoOverlayBuilder::Build(Engine::Scene& scene, const SpriteLibrary& art,
                                                        std::function<void()> onSkip) {
    Overlay overlay;
    Montage(CanvasRoot(scene, "MontageCanvas", kMontageCanvasOrder), art, overlay);
    GameObject& canvasRoot = CanvasRoot(scene, "PromoCanvas", kOverlayCanvasOrder);
    overlay.faderAnimator = &Fader(canvasRoot, art);
    Cassette(canvasRoot, art, overlay);
    Caption(canvasRoot, art, overlay);
    SkipButton(canvasRoot, art, std::move(onSkip), overlay);
    return overlay;
}

}  // namespace Tamberlo
