#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "content/LevelCatalogueLoader.h"
#include "content/LevelFixtureFolder.h"
#include "content/cargo/CargoTemplates.h"
#include "content/police/PoliceTemplates.h"
#include "core/GameController.h"
#include "core/GameEndedChannel.h"
#include "core/GameLevelsData.h"
#include "core/GameSettings.h"
#include "core/VehicleSteeringChannel.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "level/SpawnData.h"
#include "objects/ObjectSounds.h"
#include "shell/GameScene.h"
#include "support/GameHarness.h"
#include "vehicle/VehicleController.h"
#include "vehicle/VehicleData.h"

namespace Tamberlo::Testing {

/// Keeps every sound played by name, with the game time it was played at.
class SoundLog : public ObjectSounds {
public:
    struct Played {
        std::string name;
        double gameTime = 0.0;
    };

    explicit SoundLog(std::function<double()> clock) : clock_(std::move(clock)) { ObjectSounds::Connect(this); }
    ~SoundLog() override { ObjectSounds::Disconnect(this); }
    SoundLog(const SoundLog&) = delete;
    SoundLog& operator=(const SoundLog&) = delete;

    void PlayCoinSound() override {}
    void PlaySound(std::string_view soundName, bool /*loop*/) override {
        played.push_back({std::string(soundName), clock_()});
    }
    /// How often a sound was played.
    int Count(std::string_view name) const {
        int n = 0;
        for (const Played& p : played) n += p.name == name ? 1 : 0;
        return n;
    }
    /// The game times at which a sound was played.
    std::vector<double> Times(std::string_view name) const {
        std::vector<double> out;
        for (const Played& p : played)
            if (p.name == name) out.push_back(p.gameTime);
        return out;
    }

    std::vector<Played> played;

private:
    std::function<double()> clock_;
};

/// The whole game playing levels written to a temporary level folder (one line of level JSON per
/// level), with the police and cargo templates installed and the police listed among the spawn data's
/// common templates, as the tiles' custom objects name them.
class FixtureLevelRun {
public:
    /// Writes the episode file with the given level lines.
    FixtureLevelRun(std::string_view episode, const std::vector<std::string>& levelLines) {
        WriteEpisode(episode, levelLines);
    }
    /// Writes one episode file per (episode, level lines) pair.
    explicit FixtureLevelRun(const std::vector<std::pair<std::string, std::vector<std::string>>>& episodes) {
        for (const auto& [episode, lines] : episodes) WriteEpisode(episode, lines);
    }
    ~FixtureLevelRun() {
        if (game_.channels().gameEnded) game_.channels().gameEnded->GameEnded.RemoveFunction(this);
    }

    /// Installs the game, the templates and the fixture levels and runs to the menu.
    void Start() {
        game_.UseLevels(LevelCatalogueLoader::Load(folder_.AssetDir()).data);
        game_.Start();
        PoliceTemplates::Register(runtime(), game_.channels());
        CargoTemplates::Register(runtime(), game_.channels());
        auto* spawn = runtime().assets().Get<SpawnData>(SpawnData::kAssetName);
        ASSERT_NE(spawn, nullptr);
        for (const char* path : {PoliceTemplates::kPolicePath, PoliceTemplates::kPoliceE03Path,
                                 PoliceTemplates::kChaseZonePath})
            spawn->commonPrefabs.push_back(runtime().resources().Load(path));
        game_.channels().gameEnded->GameEnded.AddFunction(
            this, [this](GameEndedStatus status) { endReports.push_back(status); });
    }

    /// Sets up a level and leaves it before play, with time frozen behind the start popup.
    void Load(GameEpisode episode, int levelNum) {
        // A level still in play would satisfy the wait for the next one; ending it first makes the wait
        // see the new level's own states.
        if (GameController::Instance && GameController::GameStateValue() == GameState::STATE_PLAY)
            GameController::Instance->GameEnded(GameEndedStatus::FAILED);
        GameSettings::SHOW_START_GAME_POPUP = true;
        game_.PlayLevel(episode, levelNum);
        ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_BEFORE_PLAY);
        endReports.clear();
    }
    /// Starts play as the start popup's play button does.
    void Play() {
        auto* scene = runtime().FindObjectOfType<GameScene>();
        ASSERT_NE(scene, nullptr);
        scene->CloseStartGamePopup();
        ASSERT_EQ(GameController::GameStateValue(), GameState::STATE_PLAY);
    }
    /// Presses or releases a driving button.
    void Press(VehicleButtonType button, bool pressed) {
        game_.channels().vehicleSteering->RaiseEvent(button, pressed);
    }
    /// The player's vehicle.
    VehicleController* Vehicle() const {
        return GameController::Instance ? GameController::Instance->currentVehicleController : nullptr;
    }
    /// Every component of type T in the loaded scenes.
    template <class T>
    std::vector<T*> All() {
        std::vector<T*> out;
        for (Engine::Behaviour* b : runtime().behaviours())
            if (auto* t = dynamic_cast<T*>(b)) out.push_back(t);
        return out;
    }
    /// Game seconds since the start of the run.
    double Now() { return runtime().time().time(); }

    GameHarness& game() { return game_; }
    Engine::Runtime& runtime() { return game_.runtime(); }
    void Step(int frames = 1) { game_.Step(frames); }
    bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
        return game_.test().StepUntil(pred, maxFrames);
    }

    std::vector<GameEndedStatus> endReports;  ///< every report on the game-ended channel, in order

    /// The position of the first vehicle of that name in the spawn data (what the vehicle settings hold).
    int VehicleIndex(std::string_view vehicleName) {
        const auto* spawn = runtime().assets().Get<SpawnData>(SpawnData::kAssetName);
        for (std::size_t i = 0; spawn && i < spawn->vehicles.size(); ++i)
            if (spawn->vehicles[i] && spawn->vehicles[i]->vehicleName == vehicleName) return static_cast<int>(i);
        ADD_FAILURE() << "no vehicle named " << vehicleName;
        return 0;
    }

private:
    void WriteEpisode(std::string_view episode, const std::vector<std::string>& levelLines) {
        std::string text = "{\"episode\": \"" + std::string(episode) + "\", \"levels\": [\n";
        for (std::size_t i = 0; i < levelLines.size(); ++i)
            text += levelLines[i] + (i + 1 < levelLines.size() ? ",\n" : "\n");
        folder_.Write(episode, text + "]}\n");
    }

    LevelFixtureFolder folder_;
    GameHarness game_;
};

}  // namespace Tamberlo::Testing
