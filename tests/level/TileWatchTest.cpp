/*
 * Checks when TileWatch wakes sleeping tiles. A tile's update hook is put to sleep, the tile is
 * registered with a camera and a band for the view's edges, and WakeDue later compares the
 * camera's current view with that band. Waking clears the hook's sleep bit and ends the watch, so
 * the tests read both the bit and the watch's size. Bands that are replaced, entries that are
 * forgotten and cameras or tiles that are destroyed in between are covered as well.
 */
#include "level/TileWatch.h"

#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "level/TilingSystem.h"
#include "support/TestRuntime.h"

namespace Tamberlo {
namespace {

using Band = TileWatch::Band;
// Stands for a bound that is never reached. In a Band the first two values limit the view's right
// edge and the last two its left edge.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr auto kUpdate = Engine::Behaviour::kUpdateHook;

// The sleeping hooks form a bit mask, so only the update bit is tested and other sleeping hooks
// would not count.
bool Asleep(const TilingSystem& tile) { return (tile.sleepingHooks() & kUpdate) != 0; }

// Three sleeping tiles watched through one camera of half width 10 standing at x = 0, so that its
// view's edges are at +10 (right) and -10 (left).
class TileWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject& cameraObject = test_.CreateObject("Camera");
        camera_ = &cameraObject.AddComponent<Engine::Camera>();
        camera_->SetOrthographicSize(5.0f);
        camera_->SetAspect(2.0f);
        for (int i = 0; i < 3; ++i) {
            Engine::GameObject& object = test_.CreateObject("E01_L02_Tile" + std::to_string(i));
            tiles_.push_back(&object.AddComponent<TilingSystem>());
            tiles_.back()->SleepHooks(kUpdate);
        }
    }

    void MoveCamera(float x) { camera_->transform().SetPosition({x, 0.0f, -10.0f}); }

    Testing::TestRuntime test_;
    Engine::Camera* camera_ = nullptr;
    std::vector<TilingSystem*> tiles_;
};

TEST_F(TileWatchTest, WakesExactlyTheTilesWhoseBandTheViewLeaves) {
    // Tile 0 waits for the right edge to pass 30, tile 1 for the left edge to drop to -25, tile 2 for
    // either edge to leave -40 .. 40.
    const Band bands[] = {{-kInf, 30.0f, -kInf, kInf}, {-kInf, kInf, -25.0f, kInf}, {-40.0f, 40.0f, -40.0f, 40.0f}};
    // Reaching a bound is enough to wake: with the camera at 20 the right edge is exactly 30 and
    // tile 0 wakes. At 35 the edges are 25 and 45, which also passes tile 2's 40. At -15 the left
    // edge is exactly -25, tile 1's bound. Widened to a half width of 32, the view spans -32 to
    // 32, beyond the bounds of tiles 0 and 1 but inside tile 2's.
    struct Case {
        const char* what;
        float cameraX;
        bool sizeWidened;
        std::vector<bool> woken;
    } cases[] = {
        {"the view stays inside every band", 15.0f, false, {false, false, false}},
        {"the right edge reaches tile 0's bound", 20.0f, false, {true, false, false}},
        {"the right edge passes tile 2's bound too", 35.0f, false, {true, false, true}},
        {"the left edge reaches tile 1's bound", -15.0f, false, {false, true, false}},
        {"the camera stands still but the view widens", 0.0f, true, {true, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TileWatch watch;
        // The previous case left the camera wide open, so position and size go back to the start
        // before the tiles are registered, with the view inside all three bands.
        MoveCamera(0.0f);
        camera_->SetOrthographicSize(5.0f);
        for (std::size_t i = 0; i < tiles_.size(); ++i) {
            tiles_[i]->SleepHooks(kUpdate);
            watch.Watch(*tiles_[i], *camera_, bands[i]);
        }
        MoveCamera(c.cameraX);
        if (c.sizeWidened)
            camera_->SetOrthographicSize(16.0f);  // half width 32
        watch.WakeDue();
        std::size_t stillWatched = 0;
        for (std::size_t i = 0; i < tiles_.size(); ++i) {
            EXPECT_EQ(!Asleep(*tiles_[i]), c.woken[i]) << "tile " << i;
            stillWatched += c.woken[i] ? 0 : 1;
        }
        EXPECT_EQ(watch.size(), stillWatched) << "a woken tile is forgotten";
        // A woken tile is not woken again: put back to sleep, it stays asleep until watched anew,
        // even once the view leaves every band.
        for (TilingSystem* tile : tiles_) tile->SleepHooks(kUpdate);
        MoveCamera(0.0f);
        // Half width is now 1000, past every finite bound, so whatever is still being watched must
        // wake.
        camera_->SetOrthographicSize(500.0f);
        watch.WakeDue();
        // The expectation is the reverse of the one above: tiles woken in the first round stay
        // asleep, and the remaining ones wake now.
        for (std::size_t i = 0; i < tiles_.size(); ++i) EXPECT_EQ(Asleep(*tiles_[i]), c.woken[i]) << "tile " << i;
    }
}

TEST_F(TileWatchTest, WatchingATileAgainReplacesItsBandAndForgetDropsIt) {
    TileWatch watch;
    watch.Watch(*tiles_[0], *camera_, {-kInf, 12.0f, -kInf, kInf});
    watch.Watch(*tiles_[0], *camera_, {-kInf, 50.0f, -kInf, kInf});
    // Tile 1 gets the same band as tile 0's second one, so later only Forget can account for a
    // difference between them.
    watch.Watch(*tiles_[1], *camera_, {-kInf, 50.0f, -kInf, kInf});
    EXPECT_EQ(watch.size(), 2u);
    MoveCamera(5.0f);  // right edge at 15: past the band tile 0 had first
    watch.WakeDue();
    EXPECT_TRUE(Asleep(*tiles_[0])) << "the first band no longer counts";

    watch.Forget(*tiles_[1]);
    watch.Forget(*tiles_[2]);  // never watched: nothing happens
    EXPECT_EQ(watch.size(), 1u);
    // The right edge is now at 110, far past 50, which wakes tile 0 and empties the watch.
    MoveCamera(100.0f);
    watch.WakeDue();
    EXPECT_FALSE(Asleep(*tiles_[0]));
    EXPECT_TRUE(Asleep(*tiles_[1])) << "a forgotten tile is left alone";
    EXPECT_EQ(watch.size(), 0u);
}

TEST_F(TileWatchTest, AGoneCameraOrWakeAllWakesEveryTileAndAGoneTileIsDropped) {
    // No view can leave this band, so any waking below comes from the lost camera or from WakeAll.
    const Band wide{-kInf, kInf, -kInf, kInf};
    {
        TileWatch watch;
        for (TilingSystem* tile : tiles_) watch.Watch(*tile, *camera_, wide);
        // The tile goes before the camera, so WakeDue meets an entry whose tile no longer exists
        // and must drop it without touching it.
        test_.runtime().DestroyImmediate(tiles_[2]->gameObject());
        test_.runtime().DestroyImmediate(camera_->gameObject());
        watch.WakeDue();
        EXPECT_FALSE(Asleep(*tiles_[0]));
        EXPECT_FALSE(Asleep(*tiles_[1]));
        EXPECT_EQ(watch.size(), 0u);
    }
    // camera_ and tiles_[2] point at destroyed objects from here on, hence the new camera and a
    // loop over the first two tiles only.
    Engine::GameObject& other = test_.CreateObject("Other");
    auto& camera = other.AddComponent<Engine::Camera>();
    TileWatch watch;
    for (int i = 0; i < 2; ++i) {
        tiles_[static_cast<std::size_t>(i)]->SleepHooks(kUpdate);
        watch.Watch(*tiles_[static_cast<std::size_t>(i)], camera, wide);
    }
    watch.WakeAll();
    EXPECT_FALSE(Asleep(*tiles_[0]));
    EXPECT_FALSE(Asleep(*tiles_[1]));
    EXPECT_EQ(watch.size(), 0u);
}

}  // namespace
}  // namespace Tamberlo
