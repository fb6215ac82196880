// A seeded monkey plays the whole game for a long stretch of game time: it taps, drags and holds
// anywhere (the pedals in the bottom corners more often), presses the driving and menu keys, pauses,
// toggles the sound and loses the focus, on every screen. No crash, no error line, and the store on
// disk is good at the end and holds what the game last wrote. TAMBERLO_MONKEY_SEED replays a run.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/GameController.h"
#include "core/GameSettings.h"
#include "core/GameState.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/prefs/FilePlayerPrefs.h"
#include "engine/prefs/PrefsFileFormat.h"
#include "engine/prefs/TempFolder.h"
#include "presentation/SoundManager.h"
#include "shell/SceneController.h"
#include "soak/MonkeySeed.h"
#include "soak/SoakLength.h"
#include "support/GameHarness.h"

namespace Tamberlo {
namespace {

namespace fs = std::filesystem;

// Random points are drawn inside this size, and the test gives the input system the same size, so
// a tap can land anywhere from (0, 0) to (1919, 1079).
constexpr glm::vec2 kScreen{1920.0f, 1080.0f};
constexpr int kFramesPerSecond = 60;
constexpr std::uint32_t kDefaultSeed = 20261222;
constexpr SDL_Keycode kKeys[] = {SDLK_RIGHT, SDLK_LEFT, SDLK_d, SDLK_a, SDLK_SPACE, SDLK_ESCAPE, SDLK_RETURN};

// The monkey's hands: which pointers and keys it holds, so that every press is released some time.
class Monkey {
public:
    Monkey(Testing::GameHarness& game, std::uint32_t seed) : game_(game), random_(seed) {}

    // Called once per frame, before the game steps. Presses that are due end first, then one roll
    // out of 1000 picks the action: 40 tap, 15 drag, 20 hold a pedal, 20 press a key, 2 pause, 1
    // toggles the sound, 1 loses the focus and 901 do nothing. Changing a range or adding a draw
    // shifts the random sequence, so a seed printed earlier would no longer give the same run.
    void Act() {
        Engine::Input& input = Engine::Input::Of(game_.runtime());
        ReleaseDue(input);
        const int roll = Uniform(0, 999);
        if (roll < 40) {
            Press(input, RandomPoint(), Uniform(1, 20), false);
        } else if (roll < 55) {
            Press(input, RandomPoint(), Uniform(10, 60), true);
        } else if (roll < 75) {
            // The pedals sit in the bottom corners.
            const float x = Uniform(0, 1) ? Uniform(1650, 1900) : Uniform(20, 270);
            Press(input, {x, static_cast<float>(Uniform(820, 1060))}, Uniform(30, 400), false);
        } else if (roll < 95) {
            const SDL_Keycode key = kKeys[Uniform(0, static_cast<int>(std::size(kKeys)) - 1)];
            // A key that is still down is left alone, since a second press would overwrite its
            // release frame. A hold lasts 1 to 240 frames, four seconds at most.
            if (!keyHeld_[key]) {
                input.InjectKey(key, true);
                keyHeld_[key] = true;
                keyRelease_[key] = frame_ + Uniform(1, 240);
            }
        } else if (roll < 97) {
            if (GameController::Instance && GameController::GameStateValue() == GameState::STATE_PLAY)
                GameController::Instance->PauseGame();
        } else if (roll < 98) {
            if (SoundManager::Instance) SoundManager::Instance->ToggleSound();
        } else if (roll < 999) {
            // Nothing this frame: most frames a player just watches.
        } else {
            LoseFocus(input);
        }
        ++frame_;
    }

private:
    // One finger on the screen. `start` and `end` are values of `frame_`; `to` is where a drag
    // ends, and a plain press ignores it and lifts at `at`.
    struct Held {
        std::int64_t id;
        glm::vec2 at;
        glm::vec2 to;
        int start;
        int end;
        bool drag;
    };

    // Both ends are included, so an index into an array needs its size minus one as `high`.
    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    glm::vec2 RandomPoint() {
        return {static_cast<float>(Uniform(0, static_cast<int>(kScreen.x) - 1)),
                static_cast<float>(Uniform(0, static_cast<int>(kScreen.y) - 1))};
    }

    // With three fingers down a further press is dropped. Ids count up and are not reused, so an
    // event cannot be mistaken for an earlier finger's. `frame_` moves on after this call, so even
    // a one-frame tap stays down for one game step before the next `Act` lifts it.
    void Press(Engine::Input& input, glm::vec2 at, int frames, bool drag) {
        if (held_.size() >= 3) return;
        const std::int64_t id = nextFinger_++;
        input.InjectPointerDown(id, at);
        held_.push_back({id, at, RandomPoint(), frame_, frame_ + frames, drag});
    }

    void ReleaseDue(Engine::Input& input) {
        for (auto it = held_.begin(); it != held_.end();) {
            if (it->drag && frame_ < it->end) {
                // The finger moves in a straight line. A 10-frame drag begun at frame 100 is a
                // tenth of the way at frame 101, nine tenths at 109, and is lifted at `to` at
                // frame 110. Drags last at least 10 frames, so the divisor is not zero.
                const float t = static_cast<float>(frame_ - it->start) / static_cast<float>(it->end - it->start);
                input.InjectPointerMove(it->id, it->at + (it->to - it->at) * t);
            }
            if (frame_ >= it->end) {
                input.InjectPointerUp(it->id, it->drag ? it->to : it->at);
                it = held_.erase(it);
            } else {
                ++it;
            }
        }
        // The flag is cleared and the entry stays, so the map does not change under the loop. The
        // old release frame left in `keyRelease_` does no harm, as it is read just for held keys.
        for (auto& [key, held] : keyHeld_) {
            if (held && frame_ >= keyRelease_[key]) {
                input.InjectKey(key, false);
                held = false;
            }
        }
    }

    // What the window does when it loses the focus: every press is released and play pauses.
    void LoseFocus(Engine::Input& input) {
        input.ReleaseAll();
        // The monkey's own records must follow `ReleaseAll`. Otherwise `ReleaseDue` would later
        // lift fingers and keys that are already up, and a key still marked as held could not be
        // pressed again until its old release frame.
        held_.clear();
        for (auto& [key, held] : keyHeld_) held = false;
        if (GameController::Instance && GameController::GameStateValue() == GameState::STATE_PLAY)
            GameController::Instance->PauseGame();
    }

    Testing::GameHarness& game_;
    std::mt19937 random_;
    std::vector<Held> held_;
    std::map<SDL_Keycode, bool> keyHeld_;
    std::map<SDL_Keycode, int> keyRelease_;
    std::int64_t nextFinger_ = 1;
    int frame_ = 0;
};

TEST(MonkeyTest, RandomPlayOnEveryScreenNeverLogsAnErrorAndLeavesAGoodStore) {
    const Testing::SoakLength length = Testing::SoakLength::FromEnvironment();
    const std::uint32_t seed = Testing::MonkeySeedFromEnvironment(kDefaultSeed);
    // The arguments are for the quick, short and full runs. The full one is 30 * 60 * 60 = 108000
    // frames.
    const int minutes = length.Pick(2, 3, 30);
    std::printf("monkey: %s run, %d minutes of game time, seed %u (TAMBERLO_MONKEY_SEED=%u repeats it)\n",
                length.Name().c_str(), minutes, seed, seed);
    RecordProperty("seed", static_cast<int>(seed));
    SCOPED_TRACE("monkey seed " + std::to_string(seed));

    Engine::Testing::TempFolder folder;
    std::string lastScene;
    {
        // A folder path makes the harness keep its store in a file there, which the checks at the
        // end rely on. The inner block destroys the game before the file is read for the last
        // time.
        Testing::GameHarness game(folder.Path());
        game.Start();
        Engine::Input::Of(game.runtime()).SetScreenSize(glm::ivec2(kScreen));
        Monkey monkey(game, seed);
        // A generator of its own, so that sending the monkey elsewhere uses up none of the
        // monkey's draws. It is derived from the seed, so a replay repeats these choices too.
        std::mt19937 director(seed ^ 0x5eedu);
        const int frames = minutes * 60 * kFramesPerSecond;
        int sceneFrames = 0;
        std::set<std::string> scenesSeen;
        std::set<GameState> statesSeen;
        for (int frame = 0; frame < frames; ++frame) {
            monkey.Act();
            game.Step();
            // Checked and cleared after every step, so a failure names the frame in which the
            // error appeared and the captured lines do not pile up over a long run.
            ASSERT_EQ(game.test().log().Count(Engine::LogLevel::Error), 0)
                << "at frame " << frame << ":\n" << game.test().Errors();
            game.test().log().Clear();
            const std::string scene = game.runtime().scenes().GetActiveScene().name();
            scenesSeen.insert(scene);
            statesSeen.insert(GameController::GameStateValue());
            // Zero on the first frame of a scene, then one more for each further frame in it. If
            // the limit is passed during a fade, the count keeps rising and the move happens once
            // the fade is over.
            sceneFrames = scene == lastScene ? sceneFrames + 1 : 0;
            lastScene = scene;
            // A monkey can sit on one screen for ever; after a minute it is sent elsewhere, so that every
            // screen and every episode gets its share.
            SceneController* scenes = SceneController::Instance();
            if (sceneFrames > 60 * kFramesPerSecond && scenes && !scenes->isFading) {
                if (scene == "GameScene") {
                    scenes->SetCurrentSceneName("MenuScene");
                    scenes->FadeAndLoadScene("MenuScene", true);
                } else {
                    // The episode and level are set before the scene is loaded, as `PlayLevel` in
                    // the harness does, so that the new scene starts with them.
                    const auto episode = static_cast<GameEpisode>(std::uniform_int_distribution<int>(0, 3)(director));
                    GameSettings::SetCurrentEpisode(episode);
                    GameSettings::SetCurrentLevel(std::uniform_int_distribution<int>(1, 20)(director));
                    scenes->SetCurrentSceneName("GameScene");
                    scenes->FadeAndLoadScene("GameScene", true);
                }
                sceneFrames = 0;
            }
        }
        // A monkey that never reached play proves little about it.
        EXPECT_TRUE(scenesSeen.count("MenuScene") && scenesSeen.count("GameScene"));
        EXPECT_TRUE(statesSeen.count(GameState::STATE_PLAY)) << "the monkey never got to play";
        EXPECT_TRUE(statesSeen.count(GameState::STATE_PAUSED)) << "the monkey never paused";
        // The cast holds because the harness was given a folder; with an empty path it would have
        // made a memory store.
        auto& store = static_cast<Engine::FilePlayerPrefs&>(game.store());
        // The comparison below needs this: with changes still unsaved, the file could rightly
        // differ from the store in memory.
        ASSERT_FALSE(store.HasUnsavedChanges());

        // The capture must exist before `Load`, whose warnings are the sign of a damaged file.
        Engine::LogCapture log;
        Engine::FilePlayerPrefs reloaded(folder.Path());
        reloaded.Load();
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << "the store on disk is not good";
        std::vector<std::string> ints{std::string(GameSettings::KEY_COINS_AMOUNT),
                                      std::string(GameSettings::KEY_AD_VIEW_COUNT)};
        std::vector<std::string> lists{std::string(GameSettings::KEY_LOCKED_VEHICLES)};
        for (int episode = 1; episode <= 4; ++episode) {
            ints.push_back(GameSettings::EpisodeKey(GameSettings::KEY_UNLOCKED_EPISODE_LEVELS, episode));
            ints.push_back(GameSettings::EpisodeKey(GameSettings::KEY_EPISODE_LOCKED, episode));
            lists.push_back(GameSettings::EpisodeKey(GameSettings::KEY_EPISODE_STARS_ACHIEVED, episode));
        }
        // Both sides use the same default, so a key absent from both counts as equal, while one
        // lost on disk shows up as -1 against the live value.
        for (const std::string& key : ints) EXPECT_EQ(reloaded.GetInt(key, -1), store.GetInt(key, -1)) << key;
        for (const std::string& key : lists) {
            EXPECT_EQ(reloaded.GetString(key, "absent"), store.GetString(key, "absent")) << key;
            EXPECT_NO_THROW(GameSettings::DeserializeIntList(reloaded.GetString(key, ""))) << key;
        }
    }
    // The harness is gone by now, so these are the bytes the session finally left behind. They are
    // parsed directly, which gives a reason when the format is wrong.
    const auto bytes = Engine::Testing::TempFolder::Read(folder.File("prefs.json"));
    ASSERT_TRUE(bytes.has_value()) << "the monkey's session saved nothing";
    Engine::MemoryPlayerPrefs values;
    std::string reason;
    EXPECT_TRUE(Engine::PrefsFileFormat::Read(*bytes, values, reason)) << reason;
}

}  // namespace
}  // namespace Tamberlo
