// The `tamberlo` executable: the game in a window, a headless level run, or the content check.
#include <cstdio>
#include <string>
#include <vector>

#include "content/LevelCatalogueLoader.h"
#include <memory>

#include "devtools/Autopilot.h"
#include "devtools/ContentValidator.h"
#include "devtools/HeadlessLevelRun.h"
#include "devtools/LevelId.h"
#include "app/WindowedGame.h"
#include "sandbox/SandboxGame.h"
#include "shell/AppOptions.h"

namespace {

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
    const auto level = Tamberlo::LevelId::Parse(options.level);
    if (!level) {
        std::fprintf(stderr, "tamberlo: --level needs a level like E01-05 (E01..E04, 01..20), got '%s'\n",
                     options.level.c_str());
        return 2;
    }
    Tamberlo::HeadlessLevelRun::Settings settings;
    settings.level = *level;
    settings.vehicle = options.vehicle;
    settings.seed = options.seed;
    settings.maxSeconds = options.maxSeconds;
    settings.assetDir = AssetDir(options);
    if (options.autopilot) {
        auto autopilot = std::make_shared<Tamberlo::Autopilot>();
        settings.driver = [autopilot](Tamberlo::Engine::Runtime& runtime) { autopilot->Drive(runtime); };
    }
    std::string error;
    const auto outcome = Tamberlo::HeadlessLevelRun::Run(settings, error);
    if (!outcome) {
        std::fprintf(stderr, "tamberlo: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", outcome->ToJsonLine().c_str());
    return outcome->errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    const auto options = Tamberlo::AppOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "tamberlo: %s\n", error.c_str());
        return 2;
    }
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
