#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "content/LevelCatalogueLoader.h"

namespace Tamberlo::Testing {

/// A temporary asset folder holding a small, consistent world: the repository's vehicles, sprites and
/// translation tables, with a tile file, spawn data and four episode files of its own, removed when
/// destroyed. Every episode reuses the one tile file; each level sits on its own line (level n on line
/// n + 1 of its file) so that tests can replace single levels.
///
/// Route tiles (all 10 m wide): Start (height 1 down to 0), Flat (0 to 0: a row of 5 coins, a crate, a
/// barrel and a sign), Kicker (0 to 0, its shown set "Kicker" a kicker ramp and a coin pattern of at
/// least 2 coins), Hill (0 up to 2), Finish (0 to 0).
class ValidationFixture {
public:
    ValidationFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamberlo-validate-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        const std::filesystem::path shipped = LevelCatalogueLoader::DefaultAssetDir();
        std::filesystem::create_directories(root_ / "data" / "levels");
        std::filesystem::create_directories(root_ / "data" / "tiles");
        std::filesystem::copy(shipped / "sprites", root_ / "sprites", std::filesystem::copy_options::recursive);
        std::filesystem::copy(shipped / "i18n", root_ / "i18n", std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(shipped / "data" / "vehicles.json", root_ / "data" / "vehicles.json");
        WriteText(TileFile(), ValidTiles());
        const auto vehicles = nlohmann::json::parse(ReadText(VehicleFile()))["vehicles"].size();
        WriteText(SpawnFile(), ValidSpawn(static_cast<int>(vehicles)));
        for (const char* episode : {"E01", "E02", "E03", "E04"}) Write(episode, ValidEpisode(episode));
    }
    ~ValidationFixture() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ValidationFixture(const ValidationFixture&) = delete;
    ValidationFixture& operator=(const ValidationFixture&) = delete;

    /// The asset folder.
    const std::filesystem::path& AssetDir() const { return root_; }
    /// Path of an episode file, e.g. File("E02").
    std::string File(std::string_view episode) const {
        return (root_ / "data" / "levels" / (std::string(episode) + ".json")).string();
    }
    /// Path of the tile file every episode uses.
    std::string TileFile() const { return (root_ / "data" / "tiles" / "E01.json").string(); }
    /// Path of the spawn data.
    std::string SpawnFile() const { return (root_ / "data" / "spawn.json").string(); }
    /// Path of the vehicle catalogue.
    std::string VehicleFile() const { return (root_ / "data" / "vehicles.json").string(); }
    /// Writes an episode file.
    void Write(std::string_view episode, std::string_view text) const { WriteText(File(episode), text); }
    /// Writes any file.
    static void WriteText(const std::string& file, std::string_view text) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out)
            throw std::runtime_error("cannot write " + file);
    }
    /// A whole file as text.
    static std::string ReadText(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    /// The route that every fixture level drives, for an episode code: Start, Flat, Kicker, Finish, with
    /// heights that join; the Flat entry carries extra (a JSON member list, e.g. a customObjects field).
    static std::string Route(std::string_view episode, const std::string& extra = "") {
        const std::string e(episode);
        return "[{\"tileOrder\": 0, \"tileName\": \"" + e +
               "_L01_Start\", \"startYPosition\": 1, \"endYPosition\": 0}, {\"tileOrder\": 1, \"tileName\": \"" + e +
               "_L01_Flat\"" + (extra.empty() ? "" : ", " + extra) +
               "}, {\"tileOrder\": 2, \"tileName\": \"" + e + "_L01_Kicker\"}, {\"tileOrder\": 3, \"tileName\": \"" +
               e + "_L01_Finish\"}]";
    }

    /// One level on one line: a coin task and, when cup is given, a cup task with that cup on the Flat tile.
    static std::string LevelLine(std::string_view episode, int levelNum, std::string_view cup = "") {
        std::string tasks =
            "{\"taskType\": \"TASK_COLLECT_COINS\", \"minimalValueToAchieve\": 5, \"starOneThreshold\": 5, "
            "\"starTwoThreshold\": 6, \"starThreeThreshold\": 7}";
        std::string extra;
        if (!cup.empty()) {
            tasks +=
                ", {\"taskType\": \"TASK_COLLECT_EPISODE_ITEM\", \"minimalValueToAchieve\": 1, "
                "\"starOneThreshold\": 1, \"starTwoThreshold\": 1, \"starThreeThreshold\": 1, "
                "\"collectItemType\": \"" +
                std::string(cup) + "\"}";
            const std::string prefab = cup == "CUP_BRONZE" ? "CupBronze" : cup == "CUP_SILVER" ? "CupSilver" : "CupGold";
            extra = "\"customObjects\": [{\"prefabName\": \"" + prefab + "\", \"customLocalPosition\": [0, 1, 0]}]";
        }
        return "{\"levelNum\": " + std::to_string(levelNum) + ", \"vehicleStartPosition\": [0, 1, 0], \"tasks\": [" +
               tasks + "], \"tileChain\": " + Route(episode, extra) + "}";
    }

    /// A valid episode file: levels 1 to 20, cups on levels 5, 10 and 15.
    static std::string ValidEpisode(std::string_view episode) {
        std::string text = "{\"episode\": \"" + std::string(episode) + "\", \"levels\": [\n";
        for (int n = 1; n <= 20; ++n)
            text += LevelLine(episode, n,
                              n == 5    ? "CUP_BRONZE"
                              : n == 10 ? "CUP_SILVER"
                              : n == 15 ? "CUP_GOLD"
                                        : "") +
                    (n < 20 ? ",\n" : "\n");
        return text + "]}\n";
    }

    /// The fixture's tile file.
    static std::string ValidTiles() {
        const std::string flat = "\"ground\": {\"points\": [[-5, 0], [0, 0], [5, 0]]}";
        return std::string("{\"episode\": \"E01\", \"tiles\": [\n") +
               "{\"name\": \"E01_L00_Back\", \"tileWidth\": 10, " + flat + "},\n" +
               "{\"name\": \"E01_L02_Back\", \"tileWidth\": 10, " + flat + "},\n" +
               "{\"name\": \"E01_L03_Back\", \"tileWidth\": 10, " + flat + "},\n" +
               "{\"name\": \"E01_L05_Sun\"},\n" + "{\"name\": \"E01_L05_Sky\"},\n" +
               "{\"name\": \"E01_L01_Start\", \"tileWidth\": 10, \"startYPosition\": 1, \"endYPosition\": 0, "
               "\"ground\": {\"points\": [[-5, 1], [5, 0]]}},\n" +
               "{\"name\": \"E01_L01_Flat\", \"tileWidth\": 10, " + flat +
               ", \"deco\": [{\"type\": \"shape\", \"art\": \"e01_pine\"}], \"fixed\": ["
               "{\"type\": \"coinRow\", \"position\": [-2, 2], \"numOfCoins\": 5}, "
               "{\"type\": \"template\", \"path\": \"Objects/Crate\", \"position\": [1, 0]}, "
               "{\"type\": \"template\", \"path\": \"Objects/Barrel\", \"position\": [2, 0]}, "
               "{\"type\": \"template\", \"path\": \"Objects/Sign\", \"position\": [3, 0]}]},\n" +
               "{\"name\": \"E01_L01_Kicker\", \"tileWidth\": 10, " + flat +
               ", \"sets\": [{\"name\": \"Kicker\", \"shown\": true, \"elements\": ["
               "{\"type\": \"ground\", \"position\": [-2, 0], \"points\": [[0, 0], [2, 1], [2.2, 0]]}, "
               "{\"type\": \"coinPattern\", \"position\": [2, 4], \"patterns\": [[[0, 0], [1, 0], [2, 0]], [[0, 0], "
               "[1, 0]]]}]}]},\n" +
               "{\"name\": \"E01_L01_Hill\", \"tileWidth\": 10, \"endYPosition\": 2, "
               "\"ground\": {\"points\": [[-5, 0], [5, 2]]}},\n" +
               "{\"name\": \"E01_L01_Finish\", \"tileWidth\": 10, \"runOut\": 60, " + flat +
               ", \"fixed\": [{\"type\": \"template\", \"path\": \"Objects/Finish\"}]}\n" + "]}\n";
    }

    /// The fixture's spawn data: vehicles 0 to vehicleCount - 1, one record per episode.
    static std::string ValidSpawn(int vehicleCount) {
        std::string indices;
        for (int i = 0; i < vehicleCount; ++i) indices += (i ? ", " : "") + std::to_string(i);
        std::string text =
            "{\"commonPrefabs\": [{\"name\": \"Crate\", \"path\": \"Objects/Crate\"}, {\"name\": \"CupBronze\", "
            "\"path\": \"Objects/CupBronze\"}, {\"name\": \"CupSilver\", \"path\": \"Objects/CupSilver\"}, "
            "{\"name\": \"CupGold\", \"path\": \"Objects/CupGold\"}, {\"name\": \"Coin\", \"path\": \"Objects/Coin\"}],\n"
            "\"deliveryItems\": [{\"name\": \"Pig\", \"path\": \"Vehicles/Pig\"}],\n"
            "\"vehicles\": [" + indices + "],\n\"episodes\": [\n";
        const char* codes[] = {"E01", "E02", "E03", "E04"};
        for (int i = 0; i < 4; ++i) {
            const std::string e = codes[i];
            text += "{\"episode\": \"" + e + "\", \"tiles\": \"E01\", \"prefabsLayer00\": [\"" + e +
                    "_L00_Back\"], \"tileRoutesLayer01\": [\"" + e + "_L01_Start\", \"" + e + "_L01_Flat\", \"" + e +
                    "_L01_Kicker\", \"" + e + "_L01_Hill\", \"" + e + "_L01_Finish\"], \"prefabsLayer02\": [\"" + e +
                    "_L02_Back\"], \"prefabsLayer03\": [\"" + e + "_L03_Back\"], \"prefabsLayer04\": [], "
                    "\"prefabsLayer05\": [\"" + e + "_L05_Sun\", \"" + e + "_L05_Sky\"]}" + (i < 3 ? ",\n" : "\n");
        }
        return text + "]}\n";
    }

private:
    std::filesystem::path root_;
};

}  // namespace Tamberlo::Testing
