#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Tamberlo::Testing {

/// A temporary sprite folder holding a manifest and small SVG files, removed when destroyed.
class SpriteFixtureFolder {
public:
    /// A 100 x 50 px box.
    static constexpr std::string_view kBox =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50" viewBox="0 0 100 50">)"
        R"(<rect width="100" height="50" fill="#e84a3c"/></svg>)";
    /// A 60 x 60 px disc.
    static constexpr std::string_view kWheel =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60" viewBox="-30 -30 60 60">)"
        R"(<circle r="28" fill="#2e2f38"/></svg>)";

    SpriteFixtureFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamberlo-sprites-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        root_ = pattern;
        Write("box.svg", kBox);
        Write("wheel.svg", kWheel);
        Write("broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\"");
    }
    ~SpriteFixtureFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    SpriteFixtureFolder(const SpriteFixtureFolder&) = delete;
    SpriteFixtureFolder& operator=(const SpriteFixtureFolder&) = delete;

    /// The manifest's path.
    std::filesystem::path Manifest() const { return root_ / "sprites.json"; }
    /// Writes a file into the folder.
    void Write(std::string_view name, std::string_view text) const {
        const std::filesystem::path file = root_ / name;
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!out)
            throw std::runtime_error("cannot write " + file.string());
    }
    /// Writes the manifest and returns its path.
    std::filesystem::path WriteManifest(std::string_view text) const {
        Write("sprites.json", text);
        return Manifest();
    }

private:
    std::filesystem::path root_;
};

}  // namespace Tamberlo::Testing
