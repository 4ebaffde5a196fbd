// The INI reader and writer on any file. The input is five zero-terminated texts (section,
// key and value to write; section and key of a second entry to watch) and then the file's
// bytes. Checked for every input:
// - a write that reports failure leaves the file as it was;
// - a write that succeeds changes at most the one line of the key (or adds lines): every other
//   byte of the file stays, the watched entry reads as before, the written value reads back,
//   and no temporary file stays beside the file.
#include "fuzz/support/FuzzSupport.h"
#include "system/PrivateProfile.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

constexpr int kBufferSize = 256;

struct Entry
{
    String value;
    int count{0};
};

Entry Read(const String& section, const String& key, const String& file)
{
    Entry entry;
    entry.count = GetPrivateProfileString(section, key, String(), entry.value, kBufferSize, file);
    return entry;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// What a read of a written value gives: line breaks became blanks, surrounding blanks and one
// pair of enclosing quotes go, and at most a buffer's worth comes back.
String ReadBackOf(const String& value)
{
    String flat = value;
    flat.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flat.replace(u'\r', u' ');
    flat.replace(u'\n', u' ');
    QByteArray bytes = flat.toUtf8();
    while (!bytes.isEmpty() && IsBlank(bytes.front())) {
        bytes.remove(0, 1);
    }
    while (!bytes.isEmpty() && IsBlank(bytes.back())) {
        bytes.chop(1);
    }
    String text = String::fromUtf8(bytes);
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') && text.back() == text.front()) {
        text = text.mid(1, text.size() - 2);
    }
    return text.left(kBufferSize - 1);
}

bool SameEntry(const String& sectionA, const String& keyA, const String& sectionB, const String& keyB)
{
    return sectionA.trimmed().compare(sectionB.trimmed(), Qt::CaseInsensitive) == 0 &&
           keyA.trimmed().compare(keyB.trimmed(), Qt::CaseInsensitive) == 0;
}

// The bytes of `before` that `after` does not keep lie inside one line.
bool ChangesOneLineAtMost(const std::string& before, const std::string& after)
{
    std::size_t prefix = 0;
    while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < before.size() - prefix && suffix < after.size() - prefix &&
           before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::string removed = before.substr(prefix, before.size() - prefix - suffix);
    return removed.find_first_of("\r\n") == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzsupport;
    ClearScratchDir();
    const auto parts = SplitInput(data, size, 5);
    const String section = String::fromStdString(parts[0]);
    const String key = String::fromStdString(parts[1]);
    const String value = String::fromStdString(parts[2]);
    const String watchedSection = String::fromStdString(parts[3]);
    const String watchedKey = String::fromStdString(parts[4]);
    const std::string& before = parts[5];

    const auto path = ScratchDir() / "VELLUMAR.INI";
    const String file = String::fromStdString(path.string());
    WriteFile(path, before);

    const Entry watched = Read(watchedSection, watchedKey, file);
    const bool written = WritePrivateProfileString(section, key, value, file);
    const std::string after = ReadFile(path);

    if (ScratchFiles() != std::vector<std::string>{"VELLUMAR.INI"}) {
        Fail("files beside the INI file", after);
    }
    if (!written) {
        if (after != before) {
            Fail("a failed write changed the file", after);
        }
        return 0;
    }
    if (!ChangesOneLineAtMost(before, after)) {
        Fail("the write changed more than one line", "before:\n" + before + "\nafter:\n" + after);
    }
    if (!SameEntry(section, key, watchedSection, watchedKey)) {
        const Entry now = Read(watchedSection, watchedKey, file);
        if (now.count != watched.count || now.value != watched.value) {
            Fail("the write changed another entry", "before:\n" + before + "\nafter:\n" + after);
        }
    }
    const String expected = ReadBackOf(value);
    const Entry readBack = Read(section, key, file);
    if (readBack.value != (expected.isEmpty() ? String() : expected) || readBack.count != int(expected.size())) {
        Fail("the written value does not read back",
             "expected: " + expected.toStdString() + "\nread: " + readBack.value.toStdString() + "\nafter:\n" + after);
    }
    return 0;
}
