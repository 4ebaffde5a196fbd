#include "support/TempDir.h"
#include "system/PrivateProfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

using testsupport::TempDir;

// The process's address space in bytes, from /proc.
long long AddressSpace()
{
    long long pages = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%lld", &pages) != 1) {
            pages = 0;
        }
        std::fclose(statm);
    }
    return pages * 4096;
}

// Reads and writes `file` with the address space allowed to grow by 16 MiB, and exits 0 when
// both worked.
[[noreturn]] void ReadAndWriteWithLittleMemory(const QString& file)
{
    const rlimit limit{rlim_t(AddressSpace() + 16 * 1024 * 1024), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    QString value;
    const bool read = GetPrivateProfileString("Position", "Left", "", value, 256, file) == 2 && value == "10";
    const bool written = WritePrivateProfileString("Position", "Top", "20", file);
    std::_Exit(read && written ? 0 : 1);
}

// Reading and writing a small settings file takes memory in proportion to the file: in a child
// process whose address space may grow by 16 MiB at most, both still work.
TEST(PrivateProfileMemory, ReadAndWriteTakeMemoryForWhatTheFileHolds)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves address space that no limit can leave room for";
#endif
    TempDir dir;
    const QString file = QString::fromStdString(dir.Write("a.ini", "[Position]\nLeft=10\n").string());
    EXPECT_EXIT(ReadAndWriteWithLittleMemory(file), testing::ExitedWithCode(0), "");
}

} // namespace
