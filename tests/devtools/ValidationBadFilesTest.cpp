// Every file under tests/data/bad/<kind>/ goes through the game's own loader of that kind; what the loader
// reports must be exactly the lines tests/data/bad/expected.txt gives for that file, and every file must
// have some: a bad file that loads without a word is a fault of its loader.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/LevelCatalogueLoader.h"
#include "content/art/SpriteLibrary.h"
#include "content/breakables/BreakableTemplates.h"
#include "content/cargo/CargoTemplates.h"
#include "content/contact/ContactTemplates.h"
#include "content/objects/ObjectTemplates.h"
#include "content/police/PoliceTemplates.h"
#include "content/tiles/TileTemplates.h"
#include "content/vehicles/VehicleCatalogLoader.h"
#include "core/GameChannels.h"
#include "core/GameLevelsData.h"
#include "devtools/ValidationFixture.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/data/JsonDocument.h"
#include "engine/i18n/Localization.h"
#include "engine/prefs/FilePlayerPrefs.h"
#include "engine/prefs/MemoryPlayerPrefs.h"
#include "engine/prefs/PrefsFileFormat.h"
#include "level/SpawnData.h"

namespace Tamberlo {
namespace {

namespace fs = std::filesystem;
using Testing::ValidationFixture;

// The data is found relative to the asset directory, whose parent must also hold the tests
// directory.
fs::path BadDir() {
    return LevelCatalogueLoader::DefaultAssetDir().parent_path() / "tests" / "data" / "bad";
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again: "a" to "aa" turns "ba" into "baa" and stops.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text matches at every position, including the end, so the loop would keep
    // inserting for ever. Renamed passes one whenever no fixture directory is given.
    if (from.empty())
        return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Makes messages independent of where the files lie, so they can be compared with expected.txt.
// The file's path is replaced before the fixture directory: when the file lies in that directory,
// the other order would cut off the start of its path and the label would never be put in.
std::vector<std::string> Renamed(std::vector<std::string> problems, const std::string& from, const std::string& to,
                                 const std::string& fixtureDir = "") {
    for (std::string& problem : problems) {
        Replace(problem, from, to);
        Replace(problem, fixtureDir, "fixture");
    }
    return problems;
}

// The tile or spawn file dropped into a small consistent world, read by the tile and spawn loader.
std::vector<std::string> LoadWorldWith(const fs::path& file, const std::string& label, bool tiles) {
    ValidationFixture fixture;
    const std::string target = tiles ? fixture.TileFile() : fixture.SpawnFile();
    fs::copy_file(file, target, fs::copy_options::overwrite_existing);
    Engine::LogCapture quiet;
    Engine::Runtime runtime;
    const GameChannels channels = GameChannels::CreateIn(runtime.assets());
    GameContent::RegisterObjectTemplates(runtime, channels);
    const auto vehicles = VehicleCatalogLoader::Load(runtime.assets(), fixture.VehicleFile());
    // The vehicles are the fixture's own and must load cleanly, so that the problems returned
    // below come from the world with the dropped-in file.
    EXPECT_TRUE(vehicles.problems.empty());
    SpawnData spawnData;
    return Renamed(TileTemplates::Load(runtime, channels, spawnData, vehicles.vehicles, fixture.AssetDir()), target,
                   label, fixture.AssetDir().string());
}

// Checks a bad prefs file twice: the format reader supplies the reason, then a real store given
// the same file must warn with that reason.
std::vector<std::string> LoadPrefs(const fs::path& file, const std::string& label) {
    // Binary mode hands the reader the bytes exactly as stored, with no line end conversion.
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Engine::MemoryPlayerPrefs values;
    std::string reason;
    // A file that reads without complaint yields no lines, which the calling test then reports as
    // a mismatch.
    if (Engine::PrefsFileFormat::Read(bytes, values, reason))
        return {};

    // The store itself must keep the bad file aside, say why once, and start from the defaults.
    ValidationFixture folder;
    // The store moves the bad file away, so it gets a copy and the test data stays in place.
    fs::copy_file(file, folder.AssetDir() / "prefs.json");
    Engine::LogCapture log;
    Engine::FilePlayerPrefs prefs(folder.AssetDir());
    prefs.Load();
    const std::vector<std::string> warnings = log.Texts(Engine::LogLevel::Warning);
    EXPECT_EQ(warnings.size(), 1u) << label;
    if (!warnings.empty()) {
        EXPECT_NE(warnings.front().find(reason), std::string::npos) << warnings.front();
    }
    EXPECT_FALSE(prefs.HasKey("coins")) << label;
    EXPECT_FALSE(fs::exists(folder.AssetDir() / "prefs.json")) << label;
    return {label + ": " + reason};
}

std::vector<std::string> Load(const std::string& kind, const fs::path& file) {
    const std::string label = kind + "/" + file.filename().string();
    const std::string path = file.string();
    if (kind == "levels") {
        GameLevelsData data;
        std::vector<std::string> problems;
        // Every file of this kind is read as episode E01, whatever its name.
        LevelCatalogueLoader::LoadEpisode(Engine::JsonDocument::Load(file), GameEpisode::E01, data, problems);
        return Renamed(problems, path, label);
    }
    if (kind == "tiles" || kind == "spawn")
        return LoadWorldWith(file, label, kind == "tiles");
    if (kind == "vehicles") {
        Engine::AssetRegistry registry;
        return Renamed(VehicleCatalogLoader::Load(registry, file).problems, path, label);
    }
    if (kind == "sprites") {
        Engine::LogCapture quiet;
        return Renamed(SpriteLibrary::Load(file).problems, path, label);
    }
    if (kind == "i18n") {
        Engine::LogCapture quiet;
        Engine::Runtime runtime;
        return Renamed(Engine::Localization::Of(runtime).LoadTable("en", file), path, label);
    }
    if (kind == "prefs")
        return LoadPrefs(file, label);
    ADD_FAILURE() << "no loader for " << kind;
    return {};
}

// expected.txt: "<kind>/<file>:<line>:<column>: message" or "<kind>/<file>: message"; '#' starts a comment;
// "fixture/..." lines go with the file named before them.
std::map<std::string, std::vector<std::string>> ReadExpectations() {
    std::map<std::string, std::vector<std::string>> expected;
    std::ifstream in(BadDir() / "expected.txt");
    EXPECT_TRUE(in.good()) << "cannot read expected.txt";
    std::string line;
    std::string current;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // The label ends with the first ".json": in "tiles/a.json:3:5: message" it is found at 7,
        // and the first 7 + 5 characters give "tiles/a.json". Fixture lines must contain ".json"
        // as well to get past this check.
        const std::size_t end = line.find(".json");
        if (end == std::string::npos) {
            ADD_FAILURE() << "expected.txt: no file named in: " << line;
            continue;
        }
        // What the loader says about the world around a file belongs to the file before it.
        if (line.rfind("fixture/", 0) != 0)
            current = line.substr(0, end + 5);
        if (current.empty()) {
            ADD_FAILURE() << "expected.txt: a fixture line before any file: " << line;
            continue;
        }
        // Lines keep their order in the file, and the test compares whole vectors, so they must
        // stand in the order the loader reports them.
        expected[current].push_back(line);
    }
    return expected;
}

TEST(ValidationBadFilesTest, EveryBadFileIsReportedExactlyAsExpected) {
    // A working copy: entries are removed as their files are met, and what remains at the end
    // names files that do not exist.
    auto expected = ReadExpectations();
    const char* kinds[] = {"levels", "tiles", "spawn", "vehicles", "sprites", "i18n", "prefs"};
    int files = 0;
    for (const char* kind : kinds) {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(BadDir() / kind))
            if (entry.path().extension() == ".json")
                found.push_back(entry.path());
        // Directory order is unspecified; sorting gives the same sequence of checks on every
        // machine.
        std::sort(found.begin(), found.end());
        EXPECT_FALSE(found.empty()) << kind;
        for (const fs::path& file : found) {
            const std::string label = std::string(kind) + "/" + file.filename().string();
            SCOPED_TRACE(label);
            ++files;
            const auto it = expected.find(label);
            // Copied out of the map, so the lines outlive the erase below.
            const std::vector<std::string> wanted = it == expected.end() ? std::vector<std::string>{} : it->second;
            EXPECT_FALSE(wanted.empty()) << "expected.txt says nothing of " << label;
            const std::vector<std::string> actual = Load(kind, file);
            std::string listing;
            for (const std::string& line : actual) listing += line + "\n";
            // Text, order and number of lines must all match; one problem too many fails just like
            // one too few.
            EXPECT_EQ(actual, wanted) << "the loader reported:\n" << listing;
            if (it != expected.end())
                expected.erase(it);
        }
    }
    for (const auto& [label, lines] : expected) ADD_FAILURE() << "expected.txt names " << label << ", which is not there";
    // Guards against a pass in which no file was checked at all.
    EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace Tamberlo
