#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tamberlo::Testing {

/// A temporary asset folder holding assets/data/levels/, removed with its content when destroyed.
class LevelFixtureFolder {
public:
    LevelFixtureFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamberlo-levels-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        std::filesystem::create_directories(LevelsDir());
    }
    ~LevelFixtureFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    LevelFixtureFolder(const LevelFixtureFolder&) = delete;
    LevelFixtureFolder& operator=(const LevelFixtureFolder&) = delete;

    /// The asset folder (what the loader and validator are given).
    const std::filesystem::path& AssetDir() const { return root_; }
    /// Its data/levels folder.
    std::filesystem::path LevelsDir() const { return root_ / "data" / "levels"; }
    /// Path of an episode file, e.g. File("E02").
    std::string File(std::string_view episode) const {
        return (LevelsDir() / (std::string(episode) + ".json")).string();
    }
    /// Writes an episode file.
    void Write(std::string_view episode, std::string_view text) const {
        std::ofstream out(File(episode), std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out)
            throw std::runtime_error("cannot write " + File(episode));
    }

    /// A valid episode file: levels 1 to 20, one tile each, a coin task, and cups on levels 5, 10 and 15.
    /// Each level sits on its own line: level n on line n + 1.
    static std::string ValidEpisode(std::string_view episode) {
        std::string text = "{\"episode\": \"" + std::string(episode) + "\", \"levels\": [\n";
        for (int n = 1; n <= 20; ++n)
            text += LevelLine(n, n == 5    ? "CUP_BRONZE"
                                 : n == 10 ? "CUP_SILVER"
                                 : n == 15 ? "CUP_GOLD"
                                           : "") +
                    (n < 20 ? ",\n" : "\n");
        return text + "]}\n";
    }

    /// One level on one line, with a coin task and, when cup is given, a cup task.
    static std::string LevelLine(int levelNum, std::string_view cup = "") {
        std::string tasks =
            "{\"taskType\": \"TASK_COLLECT_COINS\", \"minimalValueToAchieve\": 5, \"starOneThreshold\": 5, "
            "\"starTwoThreshold\": 8, "
            "\"starThreeThreshold\": 10}";
        if (!cup.empty()) {
            tasks +=
                ", {\"taskType\": \"TASK_COLLECT_EPISODE_ITEM\", \"minimalValueToAchieve\": 1, "
                "\"starOneThreshold\": 1, "
                "\"starTwoThreshold\": 1, \"starThreeThreshold\": 1, \"collectItemType\": \"" +
                std::string(cup) + "\"}";
        }
        return "{\"levelNum\": " + std::to_string(levelNum) +
               ", \"vehicleStartPosition\": [0, 1, 0], \"tasks\": [" + tasks +
               "], \"tileChain\": [{\"tileOrder\": 0, \"tileName\": \"E01_L01_Flat01\"}]}";
    }

private:
    std::filesystem::path root_;
};

}  // namespace Tamberlo::Testing
