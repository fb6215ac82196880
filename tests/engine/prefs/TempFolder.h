#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tamberlo::Engine::Testing {

/// A fresh folder under the system temp folder, removed with everything in it when destroyed (even
/// after a test left it read-only or immutable).
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tamberlo-prefs-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        MakeRemovable(path_);
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    /// The folder.
    const std::filesystem::path& Path() const { return path_; }
    /// Path of an entry in the folder, as a string.
    std::string File(std::string_view name) const { return (path_ / name).string(); }

    /// Replaces the file's whole content.
    static void Write(const std::string& path, std::string_view bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out)
            throw std::runtime_error("cannot write " + path);
    }
    /// The file's whole content, or nothing when it cannot be opened.
    static std::optional<std::string> Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    /// Names of the entries of a folder, sorted.
    static std::vector<std::string> Names(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    /// Names in a folder that start with prefix, sorted.
    static std::vector<std::string> NamesStartingWith(const std::filesystem::path& folder,
                                                      std::string_view prefix) {
        std::vector<std::string> names = Names(folder);
        std::erase_if(names, [&](const std::string& name) { return name.rfind(prefix, 0) != 0; });
        return names;
    }

    /// Sets or clears the immutable attribute of a folder (root only, on file systems that have it);
    /// false when that is not possible here.
    static bool SetImmutable(const std::filesystem::path& folder, bool immutable) {
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }

private:
    static void MakeRemovable(const std::filesystem::path& folder) {
        std::error_code ec;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec)))
            return;
        SetImmutable(folder, false);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) MakeRemovable(entry.path());
    }

    std::filesystem::path path_;
};

}  // namespace Tamberlo::Engine::Testing
