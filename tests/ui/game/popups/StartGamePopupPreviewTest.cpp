// The start popup's still picture of a vehicle: every drawn sprite becomes an interface image whose
// corners are the sprite's corners on the vehicle, scaled and centred into the box, back to front.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestRuntime.h"
#include "ui/game/popups/StartGamePopupPreview.h"

namespace Tamberlo {
namespace {

using Engine::GameObject;

// Draws a plain rectangle that covers the whole width and height, so the edges of the art are the
// edges of the sprite and its corners can be compared directly.
std::unique_ptr<Engine::Sprite> MakeSprite(const std::string& name, int width, int height, glm::vec2 pivot) {
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(width) +
                            "' height='" + std::to_string(height) + "'><rect width='" + std::to_string(width) +
                            "' height='" + std::to_string(height) + "' fill='red'/></svg>";
    return std::make_unique<Engine::Sprite>(name, svg, 100.0f, pivot);
}

// The fixture owns the sprites, while vehicle and box are plain pointers to objects in the
// runtime. Part attaches to whatever vehicle points at when it is called, so a test can point
// vehicle and box at new objects and build another vehicle with the same helpers.
struct StartGamePopupPreviewTest : ::testing::Test {
    Testing::TestRuntime t;
    std::unique_ptr<Engine::Sprite> chassisArt = MakeSprite("chassis", 300, 100, {0.5f, 0.5f});
    std::unique_ptr<Engine::Sprite> wheelArt = MakeSprite("wheel", 80, 80, {0.5f, 0.5f});
    // The only art whose pivot is not in the middle. Turning or mirroring it about its pivot
    // differs from doing so about its centre, which exposes a picture that mixes up the two.
    std::unique_ptr<Engine::Sprite> driverArt = MakeSprite("driver", 40, 90, {0.5f, 0.0f});
    GameObject* vehicle = nullptr;
    Engine::RectTransform* box = nullptr;

    GameObject* canvas = nullptr;

    void SetUp() override {
        // The canvas comes first because NewBox makes the box its child.
        canvas = &t.CreateObject("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        box = &NewBox();
        vehicle = &t.CreateObject("Vehicle");
    }

    // The popup's preview box: 620 x 280 canvas units left of and above the canvas centre.
    Engine::RectTransform& NewBox() {
        GameObject& boxObject = t.CreateObject("Box");
        boxObject.transform().SetParent(&canvas->transform(), false);
        auto& rect = Engine::RectTransform::Of(boxObject);
        rect.SetAnchors({0.5f, 0.5f});
        rect.SetAnchoredPosition({-370.0f, 170.0f});
        // Both anchors are at the same point, so the size delta is the full size of the box.
        rect.SetSizeDelta({620.0f, 280.0f});
        return rect;
    }

    // Adds a child with its own sprite renderer to the current vehicle. Position and angle are
    // relative to the vehicle, order is the sorting order, and art may be null for a part that has
    // nothing to draw. The renderer is returned so that a test can still mirror or disable it.
    Engine::SpriteRenderer& Part(const std::string& name, const Engine::Sprite* art, glm::vec2 position,
                                 float degrees, int order) {
        GameObject& part = t.CreateObject(name);
        part.transform().SetParent(&vehicle->transform(), false);
        part.transform().SetLocalPosition({position, 0.0f});
        part.transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
        auto& renderer = part.AddComponent<Engine::SpriteRenderer>();
        renderer.sprite = art;
        renderer.sortingOrder = order;
        return renderer;
    }
};

// Bottom-left and top-right of points.
std::pair<glm::vec2, glm::vec2> Extent(const std::vector<glm::vec2>& points) {
    // Starts from the first point, so the list must not be empty.
    glm::vec2 low = points.front(), high = points.front();
    // Works on x and y separately, so the result need not be one of the points: (1, 5) and (3, 2)
    // give (1, 2) and (3, 5).
    for (const glm::vec2& p : points) low = glm::min(low, p), high = glm::max(high, p);
    return {low, high};
}

// The expected corners are worked out here from the renderers themselves and compared with the
// corners of the images that Build creates. Rotated wheels, a mirrored driver and a tilted vehicle
// are used together so that an error in any of these steps moves at least one corner.
TEST_F(StartGamePopupPreviewTest, EachSpriteSitsWhereItIsOnTheVehicleWhateverTheVehiclePose) {
    auto& chassis = Part("Chassis", chassisArt.get(), {0.0f, 0.0f}, 0.0f, 0);
    auto& rear = Part("RearWheel", wheelArt.get(), {-1.1f, -0.5f}, 30.0f, 2);
    auto& front = Part("FrontWheel", wheelArt.get(), {1.1f, -0.5f}, -75.0f, 2);
    auto& driver = Part("Driver", driverArt.get(), {0.2f, 0.4f}, 10.0f, 1);
    driver.flipX = true;
    // The vehicle in play is tilted and far from the origin; the picture shows it upright.
    vehicle->transform().SetPosition({40.0f, -3.0f, 0.0f});
    // Posed after the parts are attached, so they all move with it. The expected corners go
    // through the vehicle's inverse matrix, which cancels this pose again.
    vehicle->transform().SetLocalEulerAngles({0.0f, 0.0f, 25.0f});

    GameObject* picture = StartGamePopupPreview::Build(*vehicle, *box);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->transform().childCount(), 4);

    // Expected: each sprite's corners in the vehicle's space, fitted into the box with its margin.
    const glm::mat4 toVehicle = vehicle->transform().worldToLocalMatrix();
    // Sorted by sorting order: chassis 0, driver 1, wheels 2. The wheels are equal and stay in the
    // order they were added, so the driver, added last, still comes before both.
    const Engine::SpriteRenderer* drawOrder[] = {&chassis, &driver, &rear, &front};
    std::vector<std::vector<glm::vec2>> expected;
    std::vector<glm::vec2> all;
    // Keeps the corners twice: grouped by sprite for the comparison, and in one list for the
    // extent of the whole vehicle.
    for (const Engine::SpriteRenderer* renderer : drawOrder) {
        expected.emplace_back();
        for (const glm::vec3& c : renderer->WorldCorners()) {
            expected.back().push_back(glm::vec2(toVehicle * glm::vec4(c, 1.0f)));
            all.push_back(expected.back().back());
        }
    }
    const auto [low, high] = Extent(all);
    const Engine::Rect area = box->rect();
    // One scale serves both directions, so the vehicle keeps its proportions. The margin is taken
    // off both sides, and the smaller ratio wins because the larger one would push the other
    // direction out of the box.
    const float scale = std::min(area.width * (1.0f - 2.0f * StartGamePopupPreview::kMargin) / (high.x - low.x),
                                 area.height * (1.0f - 2.0f * StartGamePopupPreview::kMargin) / (high.y - low.y));
    const auto boxCorners = box->GetWorldCorners();
    // Corners 0 and 2 are the bottom-left and the top-right, so their average is the centre.
    const glm::vec2 boxCentre = (boxCorners[0] + boxCorners[2]) * 0.5f;
    // The middle of the drawn extent, which need not be the vehicle's origin. Here the driver
    // rises above the chassis and the wheels hang below it.
    const glm::vec2 middle = (low + high) * 0.5f;

    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(drawOrder[i]->gameObject().name());
        // Child order is the drawing order in the interface, so piece i has to match entry i of
        // drawOrder.
        GameObject& piece = picture->transform().GetChild(i)->gameObject();
        const auto* image = piece.GetComponent<Engine::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite(), drawOrder[i]->sprite);
        // The picture is only for show and must not take taps meant for the popup.
        EXPECT_FALSE(image->raycastTarget());
        // The element's corners, in the order the sprite's were listed (top-left, top-right,
        // bottom-right, bottom-left of the drawn art) even when mirrored.
        const auto& rt = Engine::RectTransform::Of(piece);
        const Engine::Rect r = rt.rect();
        const glm::mat4 m = rt.localToCanvasMatrix();
        const glm::vec2 local[4] = {{r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}, {r.x, r.y}};
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 actual(m * glm::vec4(local[k], 0.0f, 1.0f));
            // The middle of the vehicle lands on the centre of the box, and every other corner
            // keeps its offset from that middle, multiplied by the scale. The image corners are in
            // canvas space and the box centre comes from world corners, so the two spaces have to
            // agree on this canvas.
            const glm::vec2 want = boxCentre + (expected[i][k] - middle) * scale;
            EXPECT_NEAR(actual.x, want.x, 0.05f) << "corner " << k;
            EXPECT_NEAR(actual.y, want.y, 0.05f) << "corner " << k;
        }
    }
    // The whole picture fills the box's free width or height and stays inside it.
    std::vector<glm::vec2> drawn;
    for (int i = 0; i < 4; ++i)
        for (const glm::vec2& c : Engine::RectTransform::Of(picture->transform().GetChild(i)->gameObject()).GetWorldCorners())
            drawn.push_back(c);
    // Checks the picture as a whole: no corner may lie outside the box, even for rotated parts
    // whose corners reach beyond their unrotated size.
    const auto [drawnLow, drawnHigh] = Extent(drawn);
    EXPECT_GE(drawnLow.x, boxCorners[0].x);
    EXPECT_LE(drawnHigh.x, boxCorners[2].x);
    EXPECT_GE(drawnLow.y, boxCorners[0].y);
    EXPECT_LE(drawnHigh.y, boxCorners[2].y);
}

// A part can be left out for three different reasons: its object is inactive, its renderer is
// disabled or it has no sprite. Each is tried, and the last case combines two of them so that no
// part remains.
TEST_F(StartGamePopupPreviewTest, HiddenOrArtlessPartsAreLeftOutAndNothingIsBuiltWithoutArt) {
    struct Case {
        const char* name;
        bool chassisShown;
        bool wheelHasArt;
        bool wheelEnabled;
        int expectedPieces;  // -1: no picture at all
    };
    const Case cases[] = {
        {"all drawn", true, true, true, 2},
        {"wheel without art", true, false, true, 1},
        {"wheel renderer disabled", true, true, false, 1},
        {"only an inactive chassis and a wheel without art", false, false, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a vehicle and a box of its own. Earlier ones stay in the runtime, and
        // reusing them would add old parts to the vehicle and old pictures to the box's child
        // count.
        vehicle = &t.CreateObject(std::string("Vehicle ") + c.name);
        box = &NewBox();
        auto& chassis = Part("Chassis", chassisArt.get(), {0.0f, 0.0f}, 0.0f, 0);
        chassis.gameObject().SetActive(c.chassisShown);
        auto& wheel = Part("Wheel", c.wheelHasArt ? wheelArt.get() : nullptr, {1.0f, -0.5f}, 0.0f, 1);
        wheel.SetEnabled(c.wheelEnabled);

        GameObject* picture = StartGamePopupPreview::Build(*vehicle, *box);
        // Without a single piece the result is null and the box stays empty, so no empty holder
        // object may be left behind.
        if (c.expectedPieces < 0) {
            EXPECT_EQ(picture, nullptr);
            EXPECT_EQ(box->transform().childCount(), 0);
        } else {
            ASSERT_NE(picture, nullptr);
            // The pieces hang under one picture object, so the box gets one child however many
            // parts are drawn.
            EXPECT_EQ(box->transform().childCount(), 1);
            EXPECT_EQ(picture->transform().childCount(), c.expectedPieces);
        }
    }
}

// The vehicle does have art here, so only the box can be the reason. A width of 0 would make the
// smaller ratio, and with it the scale, 0 despite the height of 280.
TEST_F(StartGamePopupPreviewTest, ABoxWithoutAreaGetsNoPicture) {
    Part("Chassis", chassisArt.get(), {0.0f, 0.0f}, 0.0f, 0);
    box->SetSizeDelta({0.0f, 280.0f});
    EXPECT_EQ(StartGamePopupPreview::Build(*vehicle, *box), nullptr);
    EXPECT_EQ(box->transform().childCount(), 0);
}

}  // namespace
}  // namespace Tamberlo
