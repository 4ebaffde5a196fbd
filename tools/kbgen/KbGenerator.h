#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace kbgen {

struct GeneratedRecord
{
    std::int32_t Number{0};
    std::string Topic, Keywords, Category, Ver, Q, A;
};

// Synthetic knowledge-base records: the same seed gives the same records on every machine
// (the generator uses its own random numbers, not the standard library's distributions).
// Every category of the category box occurs; field lengths stay within the table's sizes, and
// answers average about 2 KB, so that a million records make a file of about 2.7 GB.
class KbGenerator
{
public:
    explicit KbGenerator(std::uint64_t seed);

    GeneratedRecord Next(std::int32_t number);

private:
    std::uint64_t Random();
    std::uint64_t Below(std::uint64_t bound);
    const char* Word();
    std::string Sentence(std::size_t minWords, std::size_t maxWords);
    std::string Text(std::size_t minBytes, std::size_t maxBytes);

    std::uint64_t m_state;
};

// Writes `records` generated records (numbers 1..records) to the table file `output`
// through the engine's table writer. Answers an empty text on success, else the reason.
std::string GenerateKb(const std::filesystem::path& output, std::uint64_t records, std::uint64_t seed);

} // namespace kbgen
