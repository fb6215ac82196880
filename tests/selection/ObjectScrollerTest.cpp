/*
 * Builds a vehicle carousel on the menu rig, drives it with an injected finger and checks where
 * the vehicles end up and what the selection channel announces. The saved index and the vehicle
 * list must be set before Carousel is called, because it steps the frame in which the carousel
 * opens. A journal has to exist before that call as well if a test wants the opening
 * announcements. Drag leaves the finger down and Lift releases it at the same spot, after which
 * time must be stepped for the snap to finish. Some tests set hasMoved or positions by hand to
 * reach an exact state that pointer travel would only approximate.
 */
#include "selection/ObjectScroller.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/VehicleSelectionChannel.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "level/SpawnData.h"
#include "selection/VehicleSelector.h"
#include "ui/menu/MenuTestRig.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo::Testing {
namespace {

using ::testing::ElementsAre;

/// Writes "moving" and "selected:<index>" for each announcement of the vehicle-selection channel.
struct SelectionJournal {
    // Subscribes with its own address as the key, and the destructor removes both handlers by that
    // key. The journal must therefore die before the channel, and its handlers must not outlive
    // it, as they write into its vectors.
    explicit SelectionJournal(VehicleSelectionChannel& channel) : channel_(channel) {
        channel_.VehicleScrollMoving.AddFunction(this, [this] { entries.push_back("moving"); });
        channel_.VehicleSelected.AddFunction(this, [this](int index, const VehicleData* data) {
            entries.push_back("selected:" + std::to_string(index));
            // Grows with selections alone, so its indices do not match those of entries. After
            // "moving", "selected:2" the data of the selection is at 0 here but at 1 there.
            selectedData.push_back(data);
        });
    }
    ~SelectionJournal() {
        channel_.VehicleScrollMoving.RemoveFunction(this);
        channel_.VehicleSelected.RemoveFunction(this);
    }
    // A copy would not be subscribed itself, yet its destructor would still ask the channel to
    // remove handlers, so copying is ruled out.
    SelectionJournal(const SelectionJournal&) = delete;
    SelectionJournal& operator=(const SelectionJournal&) = delete;

    int Count(const std::string& entry) const {
        return static_cast<int>(std::count(entries.begin(), entries.end(), entry));
    }
    int Selections() const {
        int n = 0;
        for (const auto& e : entries) n += e.rfind("selected:", 0) == 0 ? 1 : 0;
        return n;
    }

    std::vector<std::string> entries;
    std::vector<const VehicleData*> selectedData;

private:
    VehicleSelectionChannel& channel_;
};

/// Five vehicles of one small body each, a menu controller holding them as spawn data, and a carousel.
class ObjectScrollerTest : public MenuTestRig {
protected:
    static constexpr int kVehicles = 5;

    void SetUp() override {
        MenuTestRig::SetUp();
        for (int i = 0; i < kVehicles; ++i) {
            auto& data = t.runtime().assets().Create<VehicleData>("test/vehicle" + std::to_string(i));
            data.vehicleName = "Vehicle" + std::to_string(i);
            // Points at a member of the fixture, so the template stays valid for as long as the
            // spawn data that refers to it.
            data.vehiclePrefab = &body;
            spawn.vehicles.push_back(&data);
        }
        // Created inactive so that the controller has its spawn data before it is first enabled.
        Engine::GameObject& menuObject = Inactive("Menu");
        MenuController& controller = Controller(menuObject);
        controller.spawnData = &spawn;
        menuObject.SetActive(true);
        input = &Engine::Input::Of(t.runtime());
    }

    // Returns a carousel that has already opened. The object stays inactive until style, channel
    // and camera are set, since enabling it before that would start it on default values.
    ObjectScroller& Carousel(ScrollerStyle style = ScrollerStyle::Line) {
        Engine::GameObject& object = Inactive("Carousel");
        // A place away from the origin lets a test tell world coordinates from local ones.
        object.transform().SetLocalPosition({10.0f, 4.0f, 0.0f});
        auto& carousel = object.AddComponent<ObjectScroller>();
        carousel.scrollerStyle = style;
        carousel._vehicleSelectionChannel = channels.vehicleSelection;
        Engine::GameObject& cameraObject = t.CreateObject("CarouselCamera");
        camera = &cameraObject.AddComponent<Engine::Camera>();
        // Starts the camera on the opposite projection, perspective for a line and orthographic
        // for a circle, so the later checks prove that the carousel switched it.
        camera->SetOrthographic(style == ScrollerStyle::Circle);
        carousel.characterScrollerCamera = &cameraObject;
        object.SetActive(true);
        t.Step();
        return carousel;
    }

    static float LocalX(const Engine::GameObject* o) { return o->transform().localPosition().x; }

    /// A finger down at x (pixels), moved by dx each frame for frames frames.
    void Drag(float x, float dx, int frames) {
        // Pressing gets a frame of its own, so the start position is taken before any travel.
        input->InjectPointerDown(0, {x, 500.0f});
        t.Step();
        for (int i = 1; i <= frames; ++i) {
            // Each position is computed from the starting x, not from the last one: 800 with a dx
            // of 4 gives 804, 808, 812.
            input->InjectPointerMove(0, {x + dx * static_cast<float>(i), 500.0f});
            t.Step();
        }
        // Remembered so that Lift releases where the finger stopped and adds no travel of its own.
        // Tests that press without Drag have to set it themselves.
        fingerX = x + dx * static_cast<float>(frames);
    }
    void Lift() {
        input->InjectPointerUp(0, {fingerX, 500.0f});
        t.Step();
    }

    Engine::Prefab body{"Body", [](Engine::GameObject& root) {
                            root.AddComponent<Engine::Rigidbody2D>();
                            root.AddComponent<Engine::BoxCollider2D>().SetSize({1.0f, 0.5f});
                        }};
    SpawnData spawn;
    Engine::Input* input = nullptr;
    // Null until Carousel has been called.
    Engine::Camera* camera = nullptr;
    float fingerX = 0.0f;
};

TEST_F(ObjectScrollerTest, ALineCarouselOpensOnTheSavedVehicleWithItsNeighboursSpacedAroundIt) {
    GameSettings::SetVehicleIndex(2);
    SelectionJournal journal(*channels.vehicleSelection);
    const ObjectScroller& carousel = Carousel();
    ASSERT_EQ(carousel.objectList.size(), 5u);
    // Neighbours stand 3 units apart, so vehicle i belongs at 3 * (i - 2) when vehicle 2 is
    // centred.
    const float expected[kVehicles] = {-6.0f, -3.0f, 0.0f, 3.0f, 6.0f};
    for (int i = 0; i < kVehicles; ++i) {
        const Engine::GameObject* vehicle = carousel.objectList[static_cast<std::size_t>(i)];
        EXPECT_NEAR(LocalX(vehicle), expected[i], 1e-4f) << "vehicle " << i;
        EXPECT_EQ(vehicle->transform().parent(), &carousel.transform());
        EXPECT_EQ(vehicle->GetComponent<VehicleSelector>()->vehicleIndex, i);
        EXPECT_EQ(vehicle->GetComponent<VehicleSelector>()->vehicleData, spawn.vehicles[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(Engine::HasConstraint(vehicle->GetComponent<Engine::Rigidbody2D>()->constraints(),
                                          Engine::RigidbodyConstraints2D::FreezePositionX));
    }
    EXPECT_EQ(carousel.currentObject, carousel.objectList[2]);
    EXPECT_EQ(carousel.currentObject->transform().localScale(), glm::vec3(1.5f));
    EXPECT_NEAR(carousel.currentObject->transform().localPosition().z, 2.0f, 1e-5f);
    EXPECT_EQ(carousel.objectList[0]->transform().localScale(), glm::vec3(1.0f));
    EXPECT_EQ(carousel.centerPoint, glm::vec3(10.0f, 4.0f, 0.0f)) << "the centre is kept in world coordinates";
    EXPECT_THAT(journal.entries, ElementsAre("moving", "selected:2"));
    EXPECT_EQ(journal.selectedData[0], spawn.vehicles[2]);
    EXPECT_TRUE(carousel.isCurrentObjectRotating);
    EXPECT_TRUE(camera->orthographic());
}

TEST_F(ObjectScrollerTest, ASavedIndexOutsideTheListIsClampedIntoIt) {
    // With five vehicles the last valid index is 4, so 9 has to come out as 4 in both the centred
    // object and the announcement.
    GameSettings::SetVehicleIndex(9);
    SelectionJournal journal(*channels.vehicleSelection);
    const ObjectScroller& carousel = Carousel();
    EXPECT_EQ(carousel.currentObject, carousel.objectList[4]);
    EXPECT_THAT(journal.entries, ElementsAre("moving", "selected:4"));
}

TEST_F(ObjectScrollerTest, PointerTravelBelowTheThresholdAddsUpAgainstTheSameStartSample) {
    SelectionJournal journal(*channels.vehicleSelection);
    ObjectScroller& carousel = Carousel();
    // Drops the opening announcements so that what follows counts drag messages alone.
    journal.entries.clear();
    std::vector<float> before;
    for (auto* v : carousel.objectList) before.push_back(LocalX(v));

    Drag(800.0f, 4.0f, 1);
    EXPECT_TRUE(journal.entries.empty()) << "4 pixels are no drag sample";
    EXPECT_FALSE(carousel.hasMoved);
    // This is 8 pixels from where the finger went down but only 4 from the last frame. Measuring
    // from the last frame would never reach the threshold during a slow drag.
    input->InjectPointerMove(0, {808.0f, 500.0f});
    t.Step();
    // One sample announces the movement once for each vehicle, hence five entries and not one.
    EXPECT_EQ(journal.Count("moving"), kVehicles) << "8 pixels over two frames make one sample";
    EXPECT_TRUE(carousel.hasMoved);
    EXPECT_FALSE(carousel.isCurrentObjectRotating) << "the first sample stops the turning";
    const float moved = LocalX(carousel.objectList[0]) - before[0];
    EXPECT_GT(moved, 0.0f) << "a drag to the right moves the vehicles right";
    // All vehicles must shift by the same amount, otherwise the spacing of the line would change
    // with the drag.
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_NEAR(LocalX(carousel.objectList[i]) - before[i], moved, 1e-4f);
}

TEST_F(ObjectScrollerTest, ReleasingBetweenTwoVehiclesSnapsTheLowerIndexOnATieAndAnnouncesItOnceAtTheEnd) {
    GameSettings::SetVehicleIndex(2);
    SelectionJournal journal(*channels.vehicleSelection);
    ObjectScroller& carousel = Carousel();
    input->InjectPointerDown(0, {800.0f, 500.0f});
    t.Step();
    // Vehicles 1 and 2 stand exactly either side of the centre.
    for (int i = 0; i < kVehicles; ++i) {
        Engine::Transform& tr = carousel.objectList[static_cast<std::size_t>(i)]->transform();
        // Vehicle 1 lands at 3 * -1 + 1.5 = -1.5 and vehicle 2 at 1.5, an exact tie that the lower
        // index must win.
        tr.SetLocalPosition({3.0f * static_cast<float>(i - 2) + 1.5f, tr.localPosition().y, 0.0f});
    }
    // The finger did not travel, so the flag is set by hand. Without it the release would count as
    // a tap and nothing would snap.
    carousel.hasMoved = true;
    journal.entries.clear();
    fingerX = 800.0f;
    Lift();
    EXPECT_EQ(carousel.currentObject, carousel.objectList[1]);
    EXPECT_EQ(carousel.lastCurrentObject, carousel.objectList[2]);
    const int framesPerStep = kVehicles;
    // Checks for whole frames only: 0, 5 or 10 entries pass, while 7 would mean that a frame
    // skipped some vehicles.
    EXPECT_EQ(journal.Count("moving") % framesPerStep, 0) << "every vehicle is announced in every snap frame";

    // The two waits bracket the end of the snap: at 0.25 s it must still be running, and at 0.40 s
    // it must be over.
    t.StepSeconds(0.25f);
    EXPECT_EQ(journal.Selections(), 0) << "the snap takes about 0.3 s";
    t.StepSeconds(0.15f);
    ASSERT_EQ(journal.Selections(), 1);
    EXPECT_EQ(journal.entries.back(), "selected:1");
    EXPECT_NEAR(LocalX(carousel.objectList[1]), 0.0f, 1e-3f);
    EXPECT_NEAR(LocalX(carousel.objectList[2]), 3.0f, 1e-3f);
    EXPECT_TRUE(carousel.isCurrentObjectRotating);
    // A further second shows that the finished snap does not announce its selection again.
    t.StepSeconds(1.0f);
    EXPECT_EQ(journal.Selections(), 1);
}

TEST_F(ObjectScrollerTest, ReleasingNearerOneVehicleSnapsToThatOne) {
    GameSettings::SetVehicleIndex(2);
    SelectionJournal journal(*channels.vehicleSelection);
    ObjectScroller& carousel = Carousel();
    Drag(1000.0f, -20.0f, 12);
    Lift();
    // 12 samples of 20 pixels move the line 0.5 units each, six units to the left: vehicle 4 is centred.
    EXPECT_EQ(carousel.currentObject, carousel.objectList[4]);
    t.StepSeconds(0.5f);
    EXPECT_EQ(journal.entries.back(), "selected:4");
    EXPECT_NEAR(LocalX(carousel.objectList[4]), 0.0f, 1e-3f);
}

TEST_F(ObjectScrollerTest, EachNewTouchDragsFromWhereTheCarouselStopped) {
    SelectionJournal journal(*channels.vehicleSelection);
    ObjectScroller& carousel = Carousel();
    // Six samples move the line by 0.5 units each, 3 units in all, which is one place from vehicle
    // 0 to vehicle 1.
    Drag(1000.0f, -20.0f, 6);
    Lift();
    t.StepSeconds(0.5f);
    ASSERT_EQ(carousel.currentObject, carousel.objectList[1]);
    // Starts at the x where the last drag ended, 1000 - 120 = 880. If the carousel still measured
    // from the first touch, the line would jump instead of moving one more place.
    Drag(fingerX, -20.0f, 6);
    Lift();
    t.StepSeconds(0.5f);
    EXPECT_EQ(carousel.currentObject, carousel.objectList[2]);
    EXPECT_EQ(journal.entries.back(), "selected:2");
}

TEST_F(ObjectScrollerTest, AZeroDistanceSnapStillAnnouncesTheSelection) {
    SelectionJournal journal(*channels.vehicleSelection);
    ObjectScroller& carousel = Carousel();
    input->InjectPointerDown(0, {800.0f, 500.0f});
    t.Step();
    carousel.hasMoved = true;
    journal.entries.clear();
    fingerX = 800.0f;
    Lift();
    t.Step();
    // The centred vehicle is already in place, so no movement is announced, but listeners still
    // need the selection that ends each release.
    EXPECT_THAT(journal.entries, ElementsAre("selected:0"));
}

TEST_F(ObjectScrollerTest, ADragThatStartsOnTheInterfaceLeavesTheCarouselAlone) {
    SelectionJournal journal(*channels.vehicleSelection);
    ObjectScroller& carousel = Carousel();
    // The finger goes down at x 960, the middle of this width, where the button has to be for the
    // touch to hit it. The second drag starts at 100, well beside a button 400 wide.
    input->SetScreenSize({1920, 1080});
    Engine::GameObject& canvas = t.CreateObject("Canvas");
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& button = t.CreateObject("Button");
    button.transform().SetParent(&canvas.transform(), false);
    Engine::RectTransform::Of(button).SetSizeDelta({400.0f, 400.0f});
    button.AddComponent<Engine::Image>();
    journal.entries.clear();
    Drag(960.0f, 20.0f, 6);
    Lift();
    t.StepSeconds(0.5f);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_FALSE(carousel.hasMoved);
    Drag(100.0f, 20.0f, 6);
    // Checked with the finger still down. It also shows that the blocked touch before it left no
    // state behind that would stop a new drag.
    EXPECT_TRUE(carousel.hasMoved) << "beside the button the carousel takes the drag";
}

TEST_F(ObjectScrollerTest, ATapWithoutDragSamplesChangesNothing) {
    SelectionJournal journal(*channels.vehicleSelection);
    ObjectScroller& carousel = Carousel();
    journal.entries.clear();
    // Two pixels stay below the sample threshold, so the release has nothing to snap and the
    // centred vehicle must go on turning.
    Drag(800.0f, 2.0f, 1);
    Lift();
    t.StepSeconds(0.5f);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_TRUE(carousel.isCurrentObjectRotating);
}

TEST_F(ObjectScrollerTest, ACircleCarouselAnnouncesOnlyAtStartAndDraggingTurnsTheRing) {
    GameSettings::SetVehicleIndex(2);
    SelectionJournal journal(*channels.vehicleSelection);
    ObjectScroller& carousel = Carousel(ScrollerStyle::Circle);
    EXPECT_FALSE(camera->orthographic()) << "the ring is seen in perspective";
    EXPECT_THAT(journal.entries, ElementsAre("moving", "selected:2"));
    const glm::vec3 front = carousel.currentObject->transform().localPosition();
    EXPECT_NEAR(front.x, 0.0f, 1e-3f);
    // The ring has a radius of 100 and its front lies at negative z, so the selected vehicle
    // stands at x 0 and z -100.
    EXPECT_NEAR(front.z, -100.0f, 1e-3f);
    // The next vehicle is a fifth of a turn further on, 72 degrees, which puts it at about 95.1 in
    // x.
    EXPECT_NEAR(carousel.objectList[3]->transform().localPosition().x, 100.0f * std::sin(glm::two_pi<float>() / 5.0f),
                1e-2f);

    // Thirty samples of 20 pixels to the right turn the ring back by three places: from 2 round to 4.
    Drag(400.0f, 20.0f, 30);
    Lift();
    t.StepSeconds(2.0f);
    EXPECT_EQ(carousel.currentObject, carousel.objectList[4]);
    // Three places back from 2 is -1, which wraps to 4, so the angle has to settle at four places
    // and not at a negative value.
    EXPECT_NEAR(carousel.currentAngle, 4.0f * carousel.characterAngleSpace, 0.011f);
    // The journal is not cleared in this test, so the single entry counted here is the one from
    // the opening.
    EXPECT_EQ(journal.Selections(), 1) << "the ring announces no selection after the start";
    EXPECT_EQ(journal.Count("moving"), 1) << "nor any movement";
    const glm::vec3 nowFront = carousel.objectList[4]->transform().localPosition();
    EXPECT_NEAR(nowFront.z, -100.0f, 0.2f);
    EXPECT_EQ(carousel.objectList[4]->transform().localScale(), glm::vec3(1.5f));
}

TEST_F(ObjectScrollerTest, TheRingSnapTakesTheShortWayAcrossTheFullTurn) {
    GameSettings::SetVehicleIndex(0);
    ObjectScroller& carousel = Carousel(ScrollerStyle::Circle);
    input->InjectPointerDown(0, {800.0f, 500.0f});
    t.Step();
    // Stands 0.2 radians short of a full turn. Vehicle 0 is that close going forward, but about
    // 6.08 radians away going back.
    carousel.currentAngle = glm::two_pi<float>() - 0.2f;
    carousel.hasMoved = true;
    fingerX = 800.0f;
    Lift();
    t.StepSeconds(1.0f);
    EXPECT_EQ(carousel.currentObject, carousel.objectList[0]);
    // Measures the distance to zero from both ends of the turn, so an angle of 0.005 and one just
    // below two pi both count as arrived.
    const float fromZero = std::min(carousel.currentAngle, glm::two_pi<float>() - carousel.currentAngle);
    EXPECT_LT(fromZero, 0.011f);
}

TEST_F(ObjectScrollerTest, EnablingAgainDropsEveryVehicleAndTurnsTheCentredOne) {
    ObjectScroller& carousel = Carousel();
    t.StepSeconds(0.5f);
    carousel.gameObject().SetActive(false);
    EXPECT_FALSE(carousel.rotateCoroutine.running());
    carousel.gameObject().SetActive(true);
    // No frame is stepped after enabling, so the drop height must be set by enabling itself,
    // before physics can move the bodies.
    for (const auto* vehicle : carousel.objectList)
        EXPECT_FLOAT_EQ(vehicle->transform().localPosition().y, ObjectScroller::kDropHeight);
    EXPECT_TRUE(carousel.rotateCoroutine.running());
    EXPECT_EQ(carousel.objectList.size(), 5u) << "the carousel is built once";
}

TEST_F(ObjectScrollerTest, AVehicleWithoutATemplateKeepsItsPlaceWithAStandIn) {
    // Changed before the carousel is built, because the templates are read while it opens.
    spawn.vehicles[1]->vehiclePrefab = nullptr;
    const ObjectScroller& carousel = Carousel();
    ASSERT_EQ(carousel.objectList.size(), 5u);
    // Had vehicle 1 been left out, index 2 of the list would hold vehicle 3 and a selection would
    // no longer match the spawn data.
    EXPECT_EQ(carousel.objectList[2]->GetComponent<VehicleSelector>()->vehicleIndex, 2);
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Error, "vehicle 1 has no template"));
}

TEST_F(ObjectScrollerTest, AnEmptyVehicleListLeavesNothingToSelect) {
    // SetUp has filled the list, so it is emptied before the carousel opens. The drag and release
    // then run through with no vehicle to centre.
    spawn.vehicles.clear();
    SelectionJournal journal(*channels.vehicleSelection);
    const ObjectScroller& carousel = Carousel();
    Drag(800.0f, 20.0f, 5);
    Lift();
    EXPECT_EQ(carousel.currentObject, nullptr);
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_TRUE(t.log().Contains(Engine::LogLevel::Warning, "the vehicle list is empty"));
}

}  // namespace
}  // namespace Tamberlo::Testing
