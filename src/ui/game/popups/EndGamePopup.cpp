/*
 * Runs the timed presentation shared by the end popups. StartSequence launches two independent
 * routines: ShowTasks builds, lays out and reveals the result rows, while ShowTotalCoins waits and
 * then sets moveLevelText. OnUpdate sees that flag, slides the level block, and on arrival shows
 * the total and starts TransferCoins. The result must be set before the rows are built, because
 * their number decides the layout.
 */
#include "ui/game/popups/EndGamePopup.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "shell/GameScene.h"
#include "ui/game/hud/EndGameCoinHudController.h"
#include "ui/game/hud/EndPopupTaskUIController.h"
#include "ui/game/hud/GameCoinHudController.h"

namespace Tamberlo {

namespace {

// One row of the layout table: spacing between results, whether the heading moves, and the size
// and font size of each element.
struct ResultLayout {
    float spacing;
    bool moveGoals;
    glm::vec2 elementSize;
    float fontSize;
};

}  // namespace

void EndGamePopup::SetResult(const GameEndResult& result) { gameEndResult = result; }

void EndGamePopup::SetLevelNum(int num) {
    if (levelNumText) levelNumText->SetText(std::to_string(num));
}

void EndGamePopup::OnReplayButtonPressed() {
    // The cast yields null when the parent is not a GameScene; the popup then just closes.
    if (auto* scene = dynamic_cast<GameScene*>(parentScene.get())) scene->ReplayGame();
    Close();
}

void EndGamePopup::OnMenuButtonPressed() {
    if (auto* scene = dynamic_cast<GameScene*>(parentScene.get())) scene->GoToMenu();
    Close();
}

void EndGamePopup::TransferCoinsFromGameToGlobal() { StartRoutine(TransferCoins()); }

void EndGamePopup::OnCreate() {
    Popup::OnCreate();
    // The lookups are done once here and may yield null, so later steps check each pointer before
    // using it.
    _levelTextTransform = levelText ? &Engine::RectTransform::Of(*levelText) : nullptr;
    _endGameCoinHudController = totalCoins ? totalCoins->GetComponent<EndGameCoinHudController>() : nullptr;
    _gameCoinHudController = runtime().FindObjectOfType<GameCoinHudController>();
    if (totalCoins) totalCoins->SetActive(false);
}

void EndGamePopup::StartSequence() {
    StartRoutine(ShowTasks());
    StartRoutine(ShowTotalCoins());
}

Engine::Routine EndGamePopup::ShowTotalCoins() {
    co_await Engine::Wait::Realtime(kSlideDelaySeconds);
    // Only raises the flag; the movement itself happens frame by frame in OnUpdate.
    moveLevelText = true;
}

void EndGamePopup::OnUpdate() {
    if (!moveLevelText) return;
    // Without a level block there is nothing to slide, so the total and the coin run start on this
    // same update.
    if (_levelTextTransform) {
        const glm::vec2 p = _levelTextTransform->anchoredPosition();
        // The fraction of the remaining distance covered this frame. At 0.02 s it is 0.02 * 5 =
        // 0.1, so a block at x = 0 heading for -180 moves to -18. The clamp keeps a long frame
        // from overshooting the target.
        const float f = std::clamp(time().deltaTime() * kSlideRate, 0.0f, 1.0f);
        const glm::vec2 moved = p + (_leftPosition - p) * f;
        _levelTextTransform->SetAnchoredPosition(moved);
        // Each step covers a share of what is left, so the target may never be hit exactly; being
        // within one unit on x counts as arrival, which for -180 means x below -179. The y
        // position is not tested.
        if (!(moved.x < _leftPosition.x + 1.0f)) return;
    }
    // Cleared first so that the steps below run once per slide and later updates return at the
    // top.
    moveLevelText = false;
    if (totalCoins) totalCoins->SetActive(true);
    StartRoutine(TransferCoins());
}

Engine::Routine EndGamePopup::ShowTasks() {
    co_await Engine::Wait::Realtime(kTasksDelaySeconds);
    std::vector<Engine::Ref<EndPopupTaskUIController>> elements;
    if (endPopupTaskUIPrefab && tasksGridTransform) {
        for (std::size_t i = 0; i < gameEndResult.levelTaskResults.size(); ++i) {
            Engine::GameObject& element =
                runtime().Instantiate(*endPopupTaskUIPrefab, &tasksGridTransform->transform());
            // Elements stay hidden until their turn in the reveal loop, after the layout has been
            // applied.
            element.SetActive(false);
            auto* controller = element.GetComponent<EndPopupTaskUIController>();
            // A missing controller still gets an entry here, keeping indexes in step with the
            // results. The member list takes only non-null controllers, because LayOutResults
            // dereferences its entries unchecked.
            elements.emplace_back(controller);
            if (controller) _endPopupTaskUIList.push_back(controller);
        }
    }
    // There is no wait between building the elements and copying the results below, so each
    // element index is valid in the copy.
    LayOutResults();
    // The result list is copied: the routine outlives the frame in which it started.
    const std::vector<LevelTaskResult> results = gameEndResult.levelTaskResults;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        EndPopupTaskUIController* element = elements[i].get();
        // Skips an entry that holds no controller, without spending a reveal pause on it.
        if (!element) continue;
        element->gameObject().SetActive(true);
        element->InitTaskUI(results[i]);
        co_await Engine::Wait::Realtime(kTaskRevealSeconds);
    }
}

void EndGamePopup::LayOutResults() {
    // Indexed by the number of results minus one: more results mean lower rows and, up to three,
    // smaller text.
    static constexpr ResultLayout kLayouts[] = {
        {0.0f, true, {700.0f, 200.0f}, 46.0f},
        {-100.0f, true, {700.0f, 100.0f}, 40.0f},
        {-50.0f, false, {700.0f, 80.0f}, 36.0f},
        {0.0f, false, {700.0f, 80.0f}, 36.0f},
    };
    const std::size_t n = gameEndResult.levelTaskResults.size();
    // With no results or more than four, the spacing, sizes and heading keep their existing
    // values.
    if (n < 1 || n > 4) return;
    const ResultLayout& layout = kLayouts[n - 1];
    // The negative spacings fit a layout that spreads its rows over the grid; this grid stacks rows
    // at their own heights, where they would overlap and hide each other's text.
    if (tasksGridTransform)
        if (auto* group = tasksGridTransform->gameObject().GetComponent<Engine::VerticalLayoutGroup>())
            group->SetSpacing(std::max(layout.spacing, 0.0f));
    if (layout.moveGoals && goalsText) goalsText->rectTransform().SetAnchoredPosition({0.0f, 0.0f});
    for (EndPopupTaskUIController* element : _endPopupTaskUIList) {
        Engine::RectTransform::Of(element->gameObject()).SetSizeDelta(layout.elementSize);
        if (element->taskText) element->taskText->SetFontSize(layout.fontSize);
        // A single result has a row 200 units high, which leaves room for the larger 180 by 180
        // icon.
        if (n == 1 && element->taskImage) {
            Engine::RectTransform& icon = element->taskImage->rectTransform();
            icon.SetSizeDelta({180.0f, 180.0f});
            icon.SetAnchoredPosition({70.0f, 0.0f});
        }
    }
}

// The two animators are checked separately, so one can pulse without the other.
void EndGamePopup::SetCollectedPulse(bool on) {
    if (_gameCoinHudController && _gameCoinHudController->coinsAnimator)
        _gameCoinHudController->coinsAnimator->SetBool(_collected, on);
    if (_totalCoinsAnimator) _totalCoinsAnimator->SetBool(_collected, on);
}

Engine::Routine EndGamePopup::TransferCoins() {
    SetCollectedPulse(true);
    const int coins = _gameCoinHudController ? _gameCoinHudController->collectedCoinsValue : 0;
    // Two chunks of five for each started ten coins: 23 coins give (23 + 9) / 10 = 3 tens, so 6
    // chunks with room for 30. With no coins the loop is skipped and the pulse is switched
    // straight off.
    const int iterations = coins > 0 ? 2 * ((coins + 9) / 10) : 0;
    for (int i = 0; i < iterations; ++i) {
        co_await Engine::Wait::Condition(_transferWait);
        // The total grows by what the counter reports as taken, not by the chunk size, so a short
        // last chunk keeps the two displays in step.
        const int taken = _gameCoinHudController ? _gameCoinHudController->TakeGameCoinsToGlobalCoins(kCoinChunk) : 0;
        if (_endGameCoinHudController) _endGameCoinHudController->AddGameCoinsToGlobalCoins(taken);
    }
    SetCollectedPulse(false);
}

}  // namespace Tamberlo
