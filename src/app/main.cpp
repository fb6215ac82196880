// The `tamberlo` executable: the game in a window, a headless level run, or the content check.
#include <cstdio>
#include <string>
#include <vector>

#include "content/LevelCatalogueLoader.h"
#include "devtools/ContentValidator.h"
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
        case Tamberlo::AppOptions::Mode::Play:
            break;
    }
    std::fprintf(stderr, "tamberlo: this build has no window yet; try --help\n");
    return 1;
}
