#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tamberlo::Testing {

/// A temporary asset folder with data/spawn.json and data/tiles/, removed with its content when destroyed.
class TileFixtureFolder {
public:
    TileFixtureFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamberlo-tiles-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        std::filesystem::create_directories(root_ / "data" / "tiles");
    }
    ~TileFixtureFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TileFixtureFolder(const TileFixtureFolder&) = delete;
    TileFixtureFolder& operator=(const TileFixtureFolder&) = delete;

    /// The asset folder.
    const std::filesystem::path& AssetDir() const { return root_; }
    /// Path of the spawn file as the loader names it in messages.
    std::string SpawnFile() const { return (root_ / "data" / "spawn.json").string(); }
    /// Path of a tile file ("E01") as the loader names it in messages.
    std::string TileFile(std::string_view code) const {
        return (root_ / "data" / "tiles" / (std::string(code) + ".json")).string();
    }
    /// Writes the spawn file.
    void WriteSpawn(std::string_view text) const { Write(SpawnFile(), text); }
    /// Writes a tile file.
    void WriteTiles(std::string_view code, std::string_view text) const { Write(TileFile(code), text); }

    /// "line:column" of the first occurrence of marker in text (1-based), for expected messages.
    static std::string Where(std::string_view text, std::string_view marker) {
        const std::size_t at = text.find(marker);
        if (at == std::string_view::npos)
            throw std::logic_error("marker not in text: " + std::string(marker));
        int line = 1;
        std::size_t lineStart = 0;
        for (std::size_t i = 0; i < at; ++i)
            if (text[i] == '\n') {
                ++line;
                lineStart = i + 1;
            }
        return std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
    }

private:
    static void Write(const std::string& path, std::string_view text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out)
            throw std::runtime_error("cannot write " + path);
    }

    std::filesystem::path root_;
};

}  // namespace Tamberlo::Testing
