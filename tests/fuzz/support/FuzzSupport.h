#pragma once

// Helpers shared by the fuzz targets: a scratch folder of the process's own, and checks that
// stop the run with a message, so that libFuzzer keeps the input that broke an invariant.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace fuzzsupport {

[[noreturn]] inline void Fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// A folder under the temporary directory, made on first use and removed at exit. The path is
// never destroyed: the exit handler that removes the folder is registered before the path is
// made, so it runs after a static path's destructor would have.
inline const std::filesystem::path& ScratchDir()
{
    static const std::filesystem::path& dir = *new std::filesystem::path([] {
        std::string pattern = (std::filesystem::temp_directory_path() / "vellumar-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            Fail("cannot make a scratch folder", pattern);
        }
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(ScratchDir(), error);
        });
        return std::filesystem::path(pattern);
    }());
    return dir;
}

// Empties the scratch folder, so each input starts from nothing.
inline void ClearScratchDir()
{
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir(), error)) {
        std::filesystem::remove_all(entry.path(), error);
    }
}

inline void WriteFile(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) {
        Fail("cannot write a scratch file", file.string());
    }
}

inline std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names in the scratch folder, for checks that nothing was left behind.
inline std::vector<std::string> ScratchFiles()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchDir(), error)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// Splits the input at its first `count` zero bytes: count parts, then the rest. Missing parts
// come back empty.
inline std::vector<std::string> SplitInput(const std::uint8_t* data, std::size_t size, std::size_t count)
{
    std::vector<std::string> parts;
    std::size_t pos = 0;
    const auto* text = reinterpret_cast<const char*>(data);
    while (parts.size() < count) {
        std::size_t end = pos;
        while (end < size && text[end] != '\0') {
            ++end;
        }
        parts.emplace_back(text + pos, end - pos);
        pos = end < size ? end + 1 : size;
    }
    parts.emplace_back(text + pos, size - pos);
    return parts;
}

} // namespace fuzzsupport
