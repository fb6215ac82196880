/*
 * Drives one button of the level screen from saved progress. Each activation re-reads the current
 * episode and its unlocked count. A locked button shows only its padlock and a tinted number,
 * while an open one goes on to its stars and then to the cup and emblem taken from the level
 * catalogue. Pressing the button relies on the locked flag left by that last initialisation before
 * handing the level number to the menu controller.
 */
#include "ui/menu/LevelSelector.h"

#include <string>

#include "core/GameLevelData.h"
#include "core/GameLevelsData.h"
#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/menu/MenuController.h"

namespace Tamberlo {

namespace {

void SetShown(Engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// Switches the whole game object that carries the image, not just the picture; a null image is
// skipped.
void SetShown(Engine::Image* image, bool shown) {
    if (image) image->gameObject().SetActive(shown);
}

}  // namespace

void LevelSelector::OnEnable() { InitLevelSelector(); }

void LevelSelector::InitLevelSelector() {
    if (levelNumText) levelNumText->SetText(std::to_string(levelNum));
    _selectedEpisode = GameSettings::GetCurrentEpisode();
    // An episode outside the four cases keeps the count from the previous initialisation, which is
    // 0 on a fresh button, so every level from 1 up then reads as locked.
    switch (_selectedEpisode) {
        case GameEpisode::E01: _unlockedLevelsNum = GameSettings::UNLOCKED_LEVELS_NUM_E01; break;
        case GameEpisode::E02: _unlockedLevelsNum = GameSettings::UNLOCKED_LEVELS_NUM_E02; break;
        case GameEpisode::E03: _unlockedLevelsNum = GameSettings::UNLOCKED_LEVELS_NUM_E03; break;
        case GameEpisode::E04: _unlockedLevelsNum = GameSettings::UNLOCKED_LEVELS_NUM_E04; break;
        default: break;
    }
    // The count is inclusive: with 5 unlocked, level 5 is open and level 6 is locked.
    locked = _unlockedLevelsNum < levelNum;
    if (locked) {
        SetShown(cupImage, false);
        SetShown(star1, false);
        SetShown(star2, false);
        SetShown(star3, false);
        SetShown(padlock, true);
        if (levelNumText) levelNumText->SetColor(lockedColor);
        return;
    }
    SetShown(padlock, false);
    // Undoes the locked tint, since the same button can be enabled again after its level was
    // unlocked.
    if (levelNumText) levelNumText->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    // No episode chosen has no stars to read; the stars are left as they are rather than failing the
    // whole level screen.
    const int stars = _selectedEpisode == GameEpisode::UNDEFINED ? -1 : GameSettings::GetLevelStars(_selectedEpisode, levelNum);
    // A count outside 0 to 3 leaves the stars untouched. With 2, the first two are shown and the
    // third is hidden.
    if (stars >= 0 && stars <= 3) {
        SetShown(star1, stars >= 1);
        SetShown(star2, stars >= 2);
        SetShown(star3, stars >= 3);
    }
    ShowCup();
}

void LevelSelector::ShowCup() {
    const GameEpisode episode = GameSettings::GetCurrentEpisode();
    const MenuController* menu = MenuController::Instance;
    const GameLevelData* level =
        menu && menu->gameLevelsData ? menu->gameLevelsData->GetGameLevelData(episode, levelNum) : nullptr;
    if (!level) {
        // A hole in the catalogue hides the cup rather than stopping the whole level screen.
        Engine::Log::Error("LevelSelector: no level data for " + ToString(episode) + " level " +
                           std::to_string(levelNum));
        SetShown(cupImage, false);
        return;
    }
    // Only levels with a task to collect the episode item offer a cup.
    if (!level->levelTasks.HasCollectEpisodeItemTask()) {
        SetShown(cupImage, false);
        return;
    }
    SetShown(cupImage, true);
    if (cupImage) {
        // An item type other than the three cups keeps the sprite already set, though the image is
        // now shown.
        switch (level->levelTasks.GetEpisodeItemType()) {
            case EpisodeItemType::CUP_GOLD: cupImage->SetSprite(cupGold); break;
            case EpisodeItemType::CUP_SILVER: cupImage->SetSprite(cupSilver); break;
            case EpisodeItemType::CUP_BRONZE: cupImage->SetSprite(cupBronze); break;
            default: break;
        }
    }
    if (icoImage) {
        switch (episode) {
            case GameEpisode::E01: icoImage->SetSprite(icoE01); break;
            case GameEpisode::E02: icoImage->SetSprite(icoE02); break;
            case GameEpisode::E03: icoImage->SetSprite(icoE03); break;
            case GameEpisode::E04: icoImage->SetSprite(icoE04); break;
            default: break;
        }
    }
}

void LevelSelector::LoadLevel() {
    if (locked) return;
    if (MenuController* menu = MenuController::Instance) {
        menu->LoadLevel(levelNum);
    } else {
        Engine::Log::Error("LevelSelector: no menu controller to start level " + std::to_string(levelNum));
    }
}

}  // namespace Tamberlo
