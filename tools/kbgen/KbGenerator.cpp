/*
 * Writes a table of made-up question and answer records, the same ones for the same seed and
 * count. Random is the one source of chance: the other generator methods draw from it through
 * Below and so advance one shared state. Adding, removing or reordering a draw, or editing the
 * word lists, therefore changes the records that follow. GenerateKb numbers the records from 1,
 * appends them one at a time and returns an empty string on success or a message on failure.
 */
#include "KbGenerator.h"

#include "engine/KnowledgeBaseSchema.h"
#include "engine/TableWriter.h"

#include <array>
#include <cctype>

namespace kbgen {

namespace {

// The categories of the category box, "all" aside.
constexpr std::array<const char*, 21> kCategories{
    "Assembler", "BDE",         "Database", "DDE / OLE", "Debugger",   "DLL",     "Exceptions",
    "File",      "General",     "Graphic",  "IDE",       "Multimedia", "Network", "Pascal",
    "Print",     "ReportSmith", "Resource", "Setup",     "SQL",        "VCL",     "WinAPI"};

// The repeated "1.0" gives it two chances in six.
constexpr std::array<const char*, 6> kVersions{"1.0", "1.0", "1.1", "1.5", "2.0", "2.1"};

// The size must match the number of words: unfilled slots would be null pointers, which Sentence
// would append as strings. "record" is listed twice and so comes up twice as often as the others.
constexpr std::array<const char*, 120> kWords{
    "table",    "index",      "cursor",  "query",     "field",     "record",    "form",      "component",
    "property", "event",      "handler", "method",    "unit",      "project",   "compiler",  "linker",
    "debugger", "breakpoint", "window",  "message",   "button",    "dialog",    "menu",      "toolbar",
    "grid",     "column",     "row",     "memo",      "string",    "integer",   "pointer",   "array",
    "record",   "class",      "object",  "instance",  "exception", "resource",  "bitmap",    "icon",
    "printer",  "canvas",     "font",    "brush",     "pen",       "palette",   "clipboard", "timer",
    "thread",   "process",    "library", "procedure", "function",  "parameter", "variable",  "constant",
    "alias",    "driver",     "server",  "network",   "socket",    "protocol",  "file",      "folder",
    "path",     "stream",     "buffer",  "memory",    "stack",     "heap",      "register",  "interrupt",
    "the",      "a",          "of",      "to",        "in",        "and",       "when",      "which",
    "is",       "are",        "can",     "must",      "should",    "will",      "each",      "every",
    "first",    "last",       "next",    "prior",     "open",      "close",     "read",      "write",
    "create",   "free",       "assign",  "call",      "return",    "check",     "set",       "get",
    "local",    "global",     "shared",  "private",   "public",    "default",   "new",       "old",
    "quickly",  "safely",     "only",    "again",     "before",    "after",     "inside",    "without",
};

} // namespace

KbGenerator::KbGenerator(std::uint64_t seed) : m_state(seed ^ 0x9e3779b97f4a7c15ull)
{
}

// splitmix64: small, fast and the same everywhere.
std::uint64_t KbGenerator::Random()
{
    // The state moves on before it is mixed, and the unsigned arithmetic wraps at 64 bits by
    // definition.
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// Gives a value from 0 to bound - 1. A bound of 0 returns 0 without drawing, so the state stays
// where it was.
std::uint64_t KbGenerator::Below(std::uint64_t bound)
{
    return bound ? Random() % bound : 0;
}

const char* KbGenerator::Word()
{
    return kWords[Below(kWords.size())];
}

// Both limits are included: 3 and 9 give Below(7), so 3 to 9 words. The maximum must not be under
// the minimum, as the unsigned difference would wrap, and the minimum must be at least 1 for there
// to be a first letter to capitalise.
std::string KbGenerator::Sentence(std::size_t minWords, std::size_t maxWords)
{
    const std::size_t words = minWords + Below(maxWords - minWords + 1);
    std::string sentence;
    for (std::size_t i = 0; i < words; ++i) {
        if (i) {
            sentence += ' ';
        }
        sentence += Word();
    }
    // The cast matters because toupper is undefined for negative char values.
    sentence[0] = char(std::toupper(static_cast<unsigned char>(sentence[0])));
    return sentence;
}

// Adds whole sentences until a randomly chosen size is reached, so maxBytes limits that target and
// not the result. The last sentence can overshoot it by up to 177 bytes: sixteen words of ten
// letters, their spaces, the full stop and a paragraph break.
std::string KbGenerator::Text(std::size_t minBytes, std::size_t maxBytes)
{
    const std::size_t target = minBytes + Below(maxBytes - minBytes + 1);
    std::string text;
    while (text.size() < target) {
        if (!text.empty()) {
            // About one gap in six becomes a paragraph break.
            text += Below(6) == 0 ? "\n\n" : " ";
        }
        text += Sentence(5, 16);
        text += '.';
    }
    return text;
}

GeneratedRecord KbGenerator::Next(std::int32_t number)
{
    GeneratedRecord record;
    record.Number = number;
    record.Topic = Sentence(3, 9);
    // Nine long words can come to 98 bytes. Cutting at 78, even inside a word, leaves room for the
    // question mark and keeps the topic within 79.
    if (record.Topic.size() > 78) {
        record.Topic.resize(78);
    }
    record.Topic += '?';
    const std::size_t keywords = 2 + Below(6);
    // Two to seven keywords. With the present words seven take at most 82 bytes, so the limit of
    // 100 matters only if longer words or more keywords are brought in.
    for (std::size_t i = 0; i < keywords && record.Keywords.size() < 100; ++i) {
        record.Keywords += (i ? ", " : "") + std::string(Word());
    }
    record.Category = kCategories[Below(kCategories.size())];
    record.Ver = kVersions[Below(kVersions.size())];
    record.Q = Text(80, 600);
    record.A = Text(200, 3300);
    return record;
}

std::string GenerateKb(const std::filesystem::path& output, std::uint64_t records, std::uint64_t seed)
{
    // Keeps each number within 32 bits, whose signed maximum is 2147483647, so the cast in the
    // loop loses nothing. It is checked before the output is created.
    if (records > 2000000000ull) {
        return "too many records";
    }
    engine::TableWriter writer;
    if (const engine::Status status = writer.Create(output.string(), engine::KnowledgeBaseFileSchema());
        status != engine::kOk) {
        return engine::ErrorMessage(status);
    }
    KbGenerator generator(seed);
    for (std::uint64_t i = 1; i <= records; ++i) {
        GeneratedRecord r = generator.Next(std::int32_t(i));
        const engine::Status status =
            writer.Append({std::int64_t(r.Number), std::move(r.Topic), std::move(r.Keywords),
                           std::move(r.Category), std::move(r.Ver), std::move(r.Q), std::move(r.A)});
        if (status != engine::kOk) {
            return engine::ErrorMessage(status);
        }
    }
    // Finishing can fail like any append, so success is reported only after it. With zero records
    // the loop is skipped and the table is finished straight away.
    if (const engine::Status status = writer.Finish(); status != engine::kOk) {
        return engine::ErrorMessage(status);
    }
    return {};
}

} // namespace kbgen
