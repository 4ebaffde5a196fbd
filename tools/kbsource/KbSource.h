#pragma once

// Reader for the readable source of the sample knowledge base (data/*.kb), which the build turns
// into qa.db. Plain C++ so that the build tools and the data writers' own checks can use it
// without Qt.
//
// A file holds records; outside them blank lines and lines starting with '#' are comments:
//
//     Number: 1203
//     Topic: ...
//     Keywords: ...
//     Category: ...
//     Ver: 1.0
//     Q:
//     question lines
//     A:
//     answer lines
//     ---
//
// Text lines are taken verbatim; a text line starting with a backslash loses that one backslash,
// which is how a text writes a line that would otherwise read "A:" or "---".
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace kbsource {

// Field limits in characters (UTF-8 code points), the column sizes of table QA.
inline constexpr std::size_t kTopicMaxChars = 80;
inline constexpr std::size_t kKeywordsMaxChars = 125;
inline constexpr std::size_t kCategoryMaxChars = 15;
inline constexpr std::size_t kVerMaxChars = 5;

struct KbRecord
{
    std::int32_t Number = 0;
    std::string Topic, Keywords, Category, Ver, Q, A; // UTF-8
    std::string File;                                 // file the record came from
    int Line = 0;                                     // line of its "Number:" header
};

// what() reads "file:line: Field: reason". Failures that concern a whole file (it cannot be read)
// carry line 0 and no field, and what() leaves those parts out.
class KbParseError : public std::runtime_error
{
public:
    KbParseError(std::string file, int line, std::string field, std::string reason);

    const std::string& File() const { return m_file; }
    int Line() const { return m_line; }
    const std::string& Field() const { return m_field; }
    const std::string& Reason() const { return m_reason; }

private:
    std::string m_file;
    int m_line = 0;
    std::string m_field;
    std::string m_reason;
};

// fileName is used only in records and messages. Numbers must be unique within the text.
std::vector<KbRecord> ParseKbText(const std::string& text, const std::string& fileName);
std::vector<KbRecord> ParseKbFile(const std::filesystem::path& file);
// All *.kb files of the folder in file-name order; numbers must be unique across them.
std::vector<KbRecord> ParseKbDirectory(const std::filesystem::path& folder);

} // namespace kbsource
