// The `tamberlo` executable: the game in a window, a headless level run, or the content check.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "content/LevelCatalogueLoader.h"
#include <memory>

#include "devtools/Autopilot.h"
#include "devtools/ContentValidator.h"
#include "devtools/HeadlessLevelRun.h"
#include "devtools/LevelId.h"
#include "devtools/ReplayFile.h"
#include "devtools/ReplayRecorder.h"
#include "app/WindowedGame.h"
#include "sandbox/SandboxGame.h"
#include "shell/AppOptions.h"

namespace {

// glibc raises its mmap threshold each time a large block is freed, after which pixel buffers,
// textures and sound scratch come from the heap and their pages stay with the process when they
// are freed. A fixed threshold keeps large blocks in their own mappings, which go back to the
// system on free; one spare arena keeps the renderer's and the sound workers' threads from each
// pinning a heap of their own.
void KeepLargeBlocksReturnable() {
#if defined(__GLIBC__)
    constexpr int kLargeBlockBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
    mallopt(M_ARENA_MAX, 2);
#endif
}

std::filesystem::path AssetDir(const Tamberlo::AppOptions& options) {
    if (!options.assetDir.empty()) return options.assetDir;
    return Tamberlo::LevelCatalogueLoader::DefaultAssetDir();
}

int RunValidate(const Tamberlo::AppOptions& options) {
    const auto problems = Tamberlo::ContentValidator::Validate(AssetDir(options));
    for (const auto& problem : problems) std::printf("%s\n", problem.c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "validate: %zu problem(s)\n", problems.size());
        return 1;
    }
    std::printf("validate: all content is consistent\n");
    return 0;
}

int RunHeadless(const Tamberlo::AppOptions& options) {
    Tamberlo::HeadlessLevelRun::Settings settings;
    std::optional<Tamberlo::ReplayFile> replay;
    if (!options.replay.empty()) {
        std::string error;
        replay = Tamberlo::ReplayFile::Load(options.replay, error);
        if (!replay) {
            std::fprintf(stderr, "tamberlo: %s\n", error.c_str());
            return 2;
        }
        settings.replay = &*replay;
        settings.level = replay->level;
        // A recorded run may have gone on longer than the usual limit.
        float recorded = 0.0f;
        for (float seconds : replay->frameSeconds) recorded += seconds;
        settings.maxSeconds = std::max(options.maxSeconds, recorded + 1.0f);
    } else {
        const auto level = Tamberlo::LevelId::Parse(options.level);
        if (!level) {
            std::fprintf(stderr, "tamberlo: --level needs a level like E01-05 (E01..E04, 01..20), got '%s'\n",
                         options.level.c_str());
            return 2;
        }
        settings.level = *level;
        settings.maxSeconds = options.maxSeconds;
    }
    settings.vehicle = options.vehicle;
    settings.seed = options.seed;
    settings.assetDir = AssetDir(options);
    if (options.autopilot) {
        auto autopilot = std::make_shared<Tamberlo::Autopilot>();
        settings.driver = [autopilot](Tamberlo::Engine::Runtime& runtime) { autopilot->Drive(runtime); };
    }
    Tamberlo::ReplayRecorder recorder;
    if (!options.record.empty()) settings.recorder = &recorder;
    std::string error;
    const auto outcome = Tamberlo::HeadlessLevelRun::Run(settings, error);
    if (!outcome) {
        std::fprintf(stderr, "tamberlo: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", outcome->ToJsonLine().c_str());
    if (!options.record.empty() && !recorder.file().Save(options.record, error)) {
        std::fprintf(stderr, "tamberlo: %s\n", error.c_str());
        return 1;
    }
    return outcome->errors.empty() ? 0 : 1;
}

std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
    return text;
}

std::string TaskText(const Tamberlo::LevelTask& task) {
    using Tamberlo::LevelTaskType;
    switch (task.taskType) {
        case LevelTaskType::TASK_EMPTY:
            return "finish";
        case LevelTaskType::TASK_TIME_LIMIT:
            return "finish within " + Number(task.minimalValueToAchieve) + " s";
        case LevelTaskType::TASK_COLLECT_COINS:
            return "collect " + Number(task.minimalValueToAchieve) + " coins";
        case LevelTaskType::TASK_COLLECT_EPISODE_ITEM:
            return "collect the " + Tamberlo::ToString(task.collectItemType) + " cup";
        case LevelTaskType::TASK_DESTROY:
            return "break " + Number(task.minimalValueToAchieve) + " objects";
        case LevelTaskType::TASK_EVO_BACKFLIP:
            return Number(task.minimalValueToAchieve) + " back flip(s)";
        case LevelTaskType::TASK_EVO_FRONTFLIP:
            return Number(task.minimalValueToAchieve) + " front flip(s)";
        case LevelTaskType::TASK_SECURE_DELIVERY:
            return "deliver the pig";
        case LevelTaskType::TASK_POLICE_CHASE:
            return "escape the police";
    }
    return Tamberlo::ToString(task.taskType);
}

// The table of docs/levels.md, measured from the game itself: each level is set up with its whole
// route laid out, and its solution (when tests/solutions has one) replayed as a headless run does.
int RunLevelsDoc(const Tamberlo::AppOptions& options) {
    const auto assetDir = AssetDir(options);
    const auto solutions = assetDir.parent_path() / "tests" / "solutions";
    std::string text =
        "# Levels\n\n"
        "Generated by `tamberlo --levels-doc docs/levels.md` from the level data and the recorded\n"
        "solutions in `tests/solutions/`; do not edit by hand. Length runs from the vehicle's start to\n"
        "the finish line. Par is the play time of the solution run (\"none\": no solution recorded).\n\n"
        "| Level | Length (m) | Coins placed | Tasks | Par (s) | Stars |\n"
        "|---|---:|---:|---|---:|---:|\n";
    int failures = 0;
    for (int episode = 1; episode <= 4; ++episode) {
        for (int number = 1; number <= 20; ++number) {
            char name[32];
            std::snprintf(name, sizeof name, "E0%d-%02d", episode, number);
            // The route grows while driving, so the length and the coins come from a run with the
            // whole route laid out; the par time from the recorded solution, played as the game plays.
            Tamberlo::HeadlessLevelRun::Settings census;
            census.level = *Tamberlo::LevelId::Parse(name);
            census.assetDir = assetDir;
            census.maxSeconds = 0.05f;
            census.wholeRoute = true;
            std::string error;
            const auto laidOut = Tamberlo::HeadlessLevelRun::Run(census, error);
            if (!laidOut) {
                std::fprintf(stderr, "tamberlo: %s: %s\n", name, error.c_str());
                text += std::string("| ") + name + " | | | (could not be set up) | | |\n";
                ++failures;
                continue;
            }
            std::optional<Tamberlo::ReplayFile> replay;
            if (std::filesystem::exists(solutions / (std::string(name) + ".replay"))) {
                replay = Tamberlo::ReplayFile::Load(solutions / (std::string(name) + ".replay"), error);
                if (!replay) std::fprintf(stderr, "tamberlo: %s\n", error.c_str());
            }
            std::optional<Tamberlo::HeadlessLevelRun::Outcome> played;
            if (replay) {
                Tamberlo::HeadlessLevelRun::Settings settings = census;
                settings.wholeRoute = false;
                settings.replay = &*replay;
                settings.maxSeconds = 300.0f;
                played = Tamberlo::HeadlessLevelRun::Run(settings, error);
                if (!played) {
                    std::fprintf(stderr, "tamberlo: %s: %s\n", name, error.c_str());
                    ++failures;
                }
            }
            const Tamberlo::HeadlessLevelRun::Outcome* outcome = &*laidOut;
            std::string tasks;
            for (const auto& task : outcome->tasks) tasks += (tasks.empty() ? "" : "; ") + TaskText(task);
            const bool won = played && played->result && played->result->status == Tamberlo::GameEndResult::Status::WIN;
            char length[32];
            std::snprintf(length, sizeof length, "%.0f", static_cast<double>(outcome->lengthMetres));
            char par[32];
            if (won) std::snprintf(par, sizeof par, "%.2f", static_cast<double>(played->playSeconds));
            text += std::string("| ") + name + " | " + length + " | " + std::to_string(outcome->coinsPlaced) + " | " +
                    tasks + " | " + (won ? par : "none") + " | " +
                    (won ? std::to_string(played->result->stars) : std::string("-")) + " |\n";
        }
    }
    std::ofstream out(options.levelsDoc, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
        std::fprintf(stderr, "tamberlo: cannot write %s\n", options.levelsDoc.c_str());
        return 1;
    }
    std::printf("levels-doc: wrote %s\n", options.levelsDoc.c_str());
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    KeepLargeBlocksReturnable();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = Tamberlo::AppOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "tamberlo: %s\n", error.c_str());
        return 2;
    }
    if (!options->levelsDoc.empty()) return RunLevelsDoc(*options);
    switch (options->mode) {
        case Tamberlo::AppOptions::Mode::Help:
            std::fputs(Tamberlo::AppOptions::HelpText().c_str(), stdout);
            return 0;
        case Tamberlo::AppOptions::Mode::Validate:
            return RunValidate(*options);
        case Tamberlo::AppOptions::Mode::Headless:
            return RunHeadless(*options);
        case Tamberlo::AppOptions::Mode::Play:
            break;
    }
    if (options->sandbox) return Tamberlo::SandboxGame::Run(*options);
    return Tamberlo::WindowedGame::Run(*options);
}
