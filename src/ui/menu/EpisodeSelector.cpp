/*
 * A refresh derives the name and the lock from episodeIndex and updates the icons; selection then
 * relies on those two fields. Until the first refresh episodeLocked is true, so a press does
 * nothing. An unlocked press either acts at once through ShowLevelScreen or, when delayed is set,
 * runs a routine that sets the screen type itself.
 */
#include "ui/menu/EpisodeSelector.h"

#include "core/GameEpisode.h"
#include "core/GameSettings.h"
#include "core/MenuScreenType.h"
#include "core/PersistManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/menu/MenuController.h"

namespace Tamberlo {

namespace {

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void EpisodeSelector::OnStart() { RefreshEpisodeData(); }

void EpisodeSelector::RefreshEpisodeData() {
    // Episode 3 becomes "E03", the name that selection later turns back into an episode.
    _episodeName = "E0" + std::to_string(episodeIndex);
    episodeLocked = GameSettings::IsEpisodeLocked(episodeIndex);
    if (episodeLocked) {
        // All the cups are hidden explicitly, since an earlier refresh may have left some showing.
        SetShown(cupBronze, false);
        SetShown(cupSilver, false);
        SetShown(cupGold, false);
        if (episodeImage) episodeImage->SetSprite(lockedSprite);
        SetShown(padlock, true);
        SetShown(play, false);
    } else {
        if (episodeImage) episodeImage->SetSprite(unlockedSprite);
        SetShown(padlock, false);
        SetShown(play, true);
        const int tier =
            PersistManager::GetIntParam(GameSettings::EpisodeKey(GameSettings::KEY_EPISODE_CUPS_ACHIEVED, episodeIndex), 0);
        // Cups add up: tier 2 shows bronze and silver and hides gold. With nothing stored the tier
        // is 0 and no cup shows; a value outside 0 to 3 leaves the icons as they were.
        if (tier >= 0 && tier <= 3) {
            SetShown(cupBronze, tier >= 1);
            SetShown(cupSilver, tier >= 2);
            SetShown(cupGold, tier >= 3);
        }
    }
    if (starsAchieved) starsAchieved->SetText(std::to_string(GameSettings::GetEpisodeStarsSum(episodeIndex)));
}

void EpisodeSelector::SelectEpisode() {
    if (episodeLocked) return;
    if (delayed) {
        StartRoutine(SelectDelayed());
        return;
    }
    GameSettings::SetCurrentEpisode(GameSettings::GetEpisodeByEpisodeName(_episodeName));
    Engine::Log::Info(std::string(kSelectLogPrefix) + ToString(GameSettings::GetCurrentEpisode()));
    // The index is taken from the current episode, so the current episode has to be stored first.
    GameSettings::SetSelectedEpisodeIndex(GameSettings::GetCurrentEpisode());
    if (MenuController* menu = MenuController::Instance) {
        menu->ShowLevelScreen();
    } else {
        Engine::Log::Error("EpisodeSelector: no menu controller to show the level screen");
    }
}

Engine::Routine EpisodeSelector::SelectDelayed() {
    co_await Engine::Wait::Seconds(delayTime);
    GameSettings::SetCurrentEpisode(GameSettings::GetEpisodeByEpisodeName(_episodeName));
    co_await Engine::Wait::NextFrame();
    GameSettings::SetSelectedEpisodeIndex(GameSettings::GetCurrentEpisode());
    // Looked up only after the waits, so the routine uses the controller that exists at that
    // moment.
    if (MenuController* menu = MenuController::Instance) {
        menu->SetMenuScreenType(MenuScreenType::LEVELS_SCREEN);
    } else {
        Engine::Log::Error("EpisodeSelector: no menu controller to show the level screen");
    }
}

}  // namespace Tamberlo
