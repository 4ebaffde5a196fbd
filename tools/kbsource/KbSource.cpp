/*
 * Turns the text form of knowledge-base records into KbRecord values and gives up at the first
 * mistake by throwing a KbParseError that names the place. A folder is parsed file by file; a file
 * is read whole and handed on as text, and a TextParser splits that text into lines and walks them
 * with one index that the parsing steps move forward. Within a record the headers come in a fixed
 * order, followed by the question block and the answer block. Number clashes are caught in two
 * stages: inside a text by the parser, across files by the folder function.
 */
#include "KbSource.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace kbsource {

namespace {

// The number of code points in well-formed UTF-8, or nothing for a malformed sequence
// (stray continuation byte, truncated, overlong, surrogate or beyond U+10FFFF), which the
// character limits could not be applied to and qa.db must not receive.
std::optional<std::size_t> CountUtf8Chars(std::string_view text)
{
    // Walks the text one encoded character at a time: the lead byte gives the length and the first
    // bits, and the continuation bytes add six bits each.
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t codePoint = 0;
        // C0 and C1 could only begin overlong two-byte forms, and F5 and above lie beyond
        // U+10FFFF, so no branch accepts them. That is why the overlong test further down needs no
        // case for length 2.
        if (lead < 0x80) {
            length = 1;
            codePoint = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07;
        } else {
            return std::nullopt;
        }
        // i is below the size here, so the subtraction cannot wrap, and the check keeps text[i +
        // k] inside the view.
        if (text.size() - i < length) {
            return std::nullopt;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) {
                return std::nullopt;
            }
            // For the bytes E2 82 AC the value goes 0x2, then 0x82, then 0x20AC, the euro sign.
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Three bytes are for values from 0x800 and four for values from 0x10000. E0 80 AF would
        // decode to 0x2F, which has a one-byte form, and is refused.
        const bool overlong = (length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000);
        const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
        // The upper bound is still needed although leads stop at F4: F4 90 80 80 decodes to
        // 0x110000.
        if (overlong || surrogate || codePoint > 0x10FFFF) {
            return std::nullopt;
        }
        i += length;
        ++count;
    }
    return count;
}

// Only space and tab count as blank; a carriage return that SplitLines left inside a line is text.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The answer is a narrower view of the same characters, so it is valid only as long as they are.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool IsBlankLine(std::string_view line)
{
    return Trim(line).empty();
}

// Lines without their terminators; a "\r" before "\n" goes too, so files saved with Windows
// line endings read the same.
std::vector<std::string_view> SplitLines(std::string_view text)
{
    // The lines are views into `text`. A final "\n" adds no empty line after it: "a\n" gives one
    // line and "a\n\n" gives two.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line loses a trailing "\r" as well, even when no "\n" follows it.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

// What is demanded of one header line's value; ParseRecord applies the rules entry by entry.
struct HeaderRule
{
    const char* Name;
    std::size_t MaxChars; // 0: no character limit (Number has its own checks)
    bool MayBeEmpty;
};

// The order is the order required in the source. ParseRecord's array of targets runs parallel to
// it, and Number must stay at index 0, which is handled separately there and in
// MissingHeaderReason.
constexpr std::array<HeaderRule, 5> kHeaders{{
    {"Number", 0, false},
    {"Topic", kTopicMaxChars, false},
    {"Keywords", kKeywordsMaxChars, true},
    {"Category", kCategoryMaxChars, true},
    {"Ver", kVerMaxChars, true},
}};

// The shape is checked before the conversion, so that a malformed value and one that is too large
// get different messages.
std::int32_t ParseNumber(std::string_view value, const std::string& file, int line)
{
    std::string_view digits = value;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        digits.remove_prefix(1);
    }
    // all_of is true for an empty range, so an empty value or a lone sign needs its own test.
    // Passing it also guarantees that value.front() exists below.
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        throw KbParseError(file, line, "Number", "not a decimal integer (\"" + std::string(value) + "\")");
    }
    // from_chars takes a '-' but not a '+'.
    const std::string_view signedDigits = value.front() == '+' ? digits : value;
    std::int32_t number = 0;
    const auto result =
        std::from_chars(signedDigits.data(), signedDigits.data() + signedDigits.size(), number);
    // With only digits left, range is the one thing that can fail: -2147483648 is accepted,
    // 2147483648 is not.
    if (result.ec != std::errc{}) {
        throw KbParseError(file, line, "Number",
                           "outside the 32-bit signed range (" + std::string(value) + ")");
    }
    return number;
}

// How a text line joins the one before it. Source files keep lines short for diffs, while the
// reader's text views wrap by themselves, so consecutive prose lines become one paragraph line;
// blank lines, list items, indented lines (code, tables) and escaped lines keep their breaks.
enum class LineKind
{
    Blank,
    Prose,
    ListItem,
    Verbatim
};

// A dash or star and a blank, or a number, a dot or closing parenthesis and a blank. "12. text"
// passes with digits = 2, while "1.5 GB" does not, because no blank follows the dot.
bool StartsListItem(std::string_view line)
{
    if (line.starts_with("- ") || line.starts_with("* ")) {
        return true;
    }
    std::size_t digits = 0;
    while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) {
        ++digits;
    }
    return digits > 0 && line.size() > digits + 1 && (line[digits] == '.' || line[digits] == ')') &&
           line[digits + 1] == ' ';
}

// A list item's second line is indented by two blanks, under the item's text.
bool ContinuesListItem(std::string_view line)
{
    // Exactly two blanks: a third one, or a tab after them, marks the line as indented text that
    // keeps its break.
    return line.size() > 2 && line.starts_with("  ") && line[2] != ' ' && line[2] != '\t';
}

// Used before lines are joined, so that blanks at the end of the first line do not add to the one
// put between them.
void TrimRight(std::string& text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
}

// Reads a text block from lines[index] on until a line equal to one of the stop markers, taking
// one escaping backslash off each line, drops the block's leading and trailing blank lines and
// flows its paragraphs (see LineKind). Answers the index of the stop line, or lines.size() when
// the text ends first.
std::size_t ReadBlock(const std::vector<std::string_view>& lines, std::size_t index,
                      std::initializer_list<std::string_view> stops, std::string& out)
{
    struct BlockLine
    {
        // The text without its escaping backslash. The flag has to be kept beside it, because
        // afterwards the line can no longer be told from an ordinary one.
        std::string_view Text;
        bool Escaped;
    };
    std::vector<BlockLine> block;
    for (; index < lines.size(); ++index) {
        const std::string_view line = lines[index];
        // The comparison uses the raw line, so "\A:" does not stop the block, nor does "A:" with a
        // blank after it.
        if (std::find(stops.begin(), stops.end(), line) != stops.end()) {
            break;
        }
        const bool escaped = !line.empty() && line.front() == '\\';
        block.push_back({escaped ? line.substr(1) : line, escaped});
    }
    // An escaped line is never blank here: a lone backslash is how a block keeps an empty line at
    // its start or end.
    const auto blank = [](const BlockLine& line) { return !line.Escaped && IsBlankLine(line.Text); };
    auto first = std::find_if_not(block.begin(), block.end(), blank);
    // The backward search ends at `first`. In a block of blank lines only, both iterators are the
    // block's end, the loop below does not run and `out` stays empty, which ParseRecord reports.
    auto last = std::find_if_not(block.rbegin(), std::make_reverse_iterator(first), blank).base();
    out.clear();
    LineKind previous = LineKind::Blank;
    for (auto it = first; it != last; ++it) {
        const std::string_view text = it->Text;
        LineKind kind = LineKind::Verbatim;
        if (it->Escaped) {
            kind = LineKind::Verbatim;
        } else if (IsBlankLine(text)) {
            kind = LineKind::Blank;
        } else if (StartsListItem(text)) {
            // List items are recognised before the prose test, since they too start with a
            // character that is not blank.
            kind = LineKind::ListItem;
        } else if (previous == LineKind::ListItem && ContinuesListItem(text)) {
            // "- one" followed by "  two" becomes "- one two". The `continue` leaves `previous` at
            // ListItem, so a third indented line joins the same item.
            TrimRight(out);
            out += ' ';
            out.append(text.substr(2));
            continue;
        } else if (text.front() != ' ' && text.front() != '\t') {
            kind = LineKind::Prose;
        }
        if (it != first) {
            // Only prose directly after prose is joined: "a" and "b" give "a b". Prose after a
            // list item, a blank or a verbatim line starts a new line.
            if (kind == LineKind::Prose && previous == LineKind::Prose) {
                TrimRight(out);
                out += ' ';
            } else {
                out += '\n';
            }
        }
        // A line of nothing but blanks is written as an empty one.
        out.append(kind == LineKind::Blank ? std::string_view() : text);
        previous = kind;
    }
    return index;
}

// Parses one text. The lines are views into the text given to the constructor, not copies, so that
// text must outlive the parser.
class TextParser
{
public:
    TextParser(const std::string& text, const std::string& fileName) : m_file(fileName)
    {
        std::string_view view = text;
        constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
        if (view.starts_with(kByteOrderMark)) {
            view.remove_prefix(kByteOrderMark.size()); // some Windows editors write one
        }
        m_lines = SplitLines(view);
    }

    std::vector<KbRecord> Parse()
    {
        std::vector<KbRecord> records;
        // The line where each number was first used, for the message about a duplicate.
        std::map<std::int32_t, int> numberLines;
        std::size_t index = 0;
        while (index < m_lines.size()) {
            const std::string_view line = m_lines[index];
            // This skipping happens only between records; inside a block a line starting with '#'
            // is ordinary text.
            if (IsBlankLine(line) || line.starts_with('#')) {
                ++index;
                continue;
            }
            // ParseRecord moves `index` past the closing line or throws, so the loop always gets
            // further.
            KbRecord record = ParseRecord(index);
            // emplace leaves an existing entry alone, so on a clash `it` still names the earlier
            // record's line.
            const auto [it, inserted] = numberLines.emplace(record.Number, record.Line);
            if (!inserted) {
                throw KbParseError(m_file, record.Line, "Number",
                                   std::to_string(record.Number) + " already used at " + m_file + ":" +
                                       std::to_string(it->second));
            }
            records.push_back(std::move(record));
        }
        return records;
    }

private:
    int LineNumber(std::size_t index) const { return static_cast<int>(index) + 1; }

    void CheckEncoding(std::size_t index, const std::string& field) const
    {
        if (!CountUtf8Chars(m_lines[index])) {
            throw KbParseError(m_file, LineNumber(index), field, "not valid UTF-8");
        }
    }

    // Checks every line of a block before it is read, so a bad byte is reported on its own line.
    void CheckBlockEncoding(std::size_t from, std::initializer_list<std::string_view> stops,
                            const std::string& field) const
    {
        // Running out of lines is no error here; ParseRecord reports it after ReadBlock. The stops
        // must be those given to ReadBlock, so that both cover the same lines.
        for (std::size_t i = from; i < m_lines.size(); ++i) {
            if (std::find(stops.begin(), stops.end(), m_lines[i]) != stops.end()) {
                return;
            }
            CheckEncoding(i, field);
        }
    }

    // index points at the record's first line and afterwards past its "---" line.
    KbRecord ParseRecord(std::size_t& index)
    {
        KbRecord record;
        record.File = m_file;
        record.Line = LineNumber(index);
        // Parallel to kHeaders. Number has no string to fill, and its null entry is never
        // dereferenced because h == 0 takes its own branch.
        std::string* const values[] = {nullptr, &record.Topic, &record.Keywords, &record.Category,
                                       &record.Ver};

        for (std::size_t h = 0; h < kHeaders.size(); ++h) {
            const HeaderRule& header = kHeaders[h];
            // There is no line at `index` to point to, so the message names the record's first
            // line.
            if (index >= m_lines.size()) {
                throw KbParseError(m_file, record.Line, header.Name,
                                   "missing: the file ends before the header line \"" +
                                       std::string(header.Name) + ":\"");
            }
            const std::string_view line = m_lines[index];
            const std::string prefix = std::string(header.Name) + ":";
            if (!line.starts_with(prefix)) {
                throw KbParseError(m_file, LineNumber(index), header.Name, MissingHeaderReason(h, line));
            }
            // Must come before the count below, which dereferences the optional unchecked.
            // Trimming removes only whole one-byte characters, so a valid line leaves a valid
            // value.
            CheckEncoding(index, header.Name);
            const std::string_view value = Trim(line.substr(prefix.size()));
            const std::size_t valueChars = *CountUtf8Chars(value);
            if (h == 0) {
                record.Number = ParseNumber(value, m_file, LineNumber(index));
            } else {
                if (value.empty() && !header.MayBeEmpty) {
                    throw KbParseError(m_file, LineNumber(index), header.Name, "empty");
                }
                // The limit is in characters, not bytes: a Ver of five two-byte letters takes ten
                // bytes and still fits.
                if (valueChars > header.MaxChars) {
                    throw KbParseError(m_file, LineNumber(index), header.Name,
                                       "longer than " + std::to_string(header.MaxChars) + " characters (" +
                                           std::to_string(valueChars) + ")");
                }
                *values[h] = std::string(value);
            }
            ++index;
        }

        // The marker must be the whole line; a question written on the same line as "Q:" is
        // refused.
        if (index >= m_lines.size() || m_lines[index] != "Q:") {
            throw KbParseError(m_file, index >= m_lines.size() ? record.Line : LineNumber(index), "Q",
                               "missing: a line \"Q:\" must follow the \"Ver:\" line");
        }
        // Remembered because an empty question is noticed only after the whole block has been
        // read.
        const std::size_t questionLine = index++;
        CheckBlockEncoding(index, {"A:", "---"}, "Q");
        index = ReadBlock(m_lines, index, {"A:", "---"}, record.Q);
        // "---" is among the stops so that a record without an answer fails here, rather than
        // reading on to the "A:" of the next record.
        if (index >= m_lines.size() || m_lines[index] != "A:") {
            throw KbParseError(m_file, record.Line, "A",
                               "missing: the question of record " + std::to_string(record.Number) +
                                   " is not followed by a line \"A:\"");
        }
        if (record.Q.empty()) {
            throw KbParseError(m_file, LineNumber(questionLine), "Q", "empty");
        }

        const std::size_t answerLine = index++;
        // A second bare "A:" means a "---" was left out and the next record's question ran into
        // this answer; taking it as text would merge two records silently.
        CheckBlockEncoding(index, {"A:", "---"}, "A");
        index = ReadBlock(m_lines, index, {"A:", "---"}, record.A);
        // The end of the lines has to be ruled out before m_lines[index] is read below.
        if (index >= m_lines.size()) {
            throw KbParseError(m_file, record.Line, "A",
                               "record " + std::to_string(record.Number) + " not closed by a line \"---\"");
        }
        if (m_lines[index] == "A:") {
            throw KbParseError(m_file, LineNumber(index), "A",
                               "second line \"A:\" in record " + std::to_string(record.Number) +
                                   " (is a \"---\" missing? Text that reads \"A:\" is written \"\\A:\")");
        }
        if (record.A.empty()) {
            throw KbParseError(m_file, LineNumber(answerLine), "A", "empty");
        }
        // Only "---" can be left at this point; stepping over it puts the caller at the text
        // between records.
        ++index;
        return record;
    }

    // `expected` is an index into kHeaders. Entry 0 has no predecessor to name and gets its own
    // wording.
    static std::string MissingHeaderReason(std::size_t expected, std::string_view line)
    {
        const std::string name = kHeaders[expected].Name;
        if (expected == 0) {
            return "missing: a record must start with a line \"Number:\" (found \"" +
                   std::string(line.substr(0, 40)) + "\")";
        }
        return "missing: the header line \"" + name + ":\" must follow \"" + kHeaders[expected - 1].Name +
               ":\" (found \"" + std::string(line.substr(0, 40)) + "\")";
    }

    std::string m_file;
    std::vector<std::string_view> m_lines;
};

// Gives "a.kb:12: Topic: empty", or "a.kb: cannot be read" when the line is 0 and the field is
// empty.
std::string FormatMessage(const std::string& file, int line, const std::string& field,
                          const std::string& reason)
{
    std::string message = file;
    if (line > 0) {
        message += ":" + std::to_string(line);
    }
    message += ": ";
    if (!field.empty()) {
        message += field + ": ";
    }
    return message + reason;
}

} // namespace

// The base class is initialised before the members, so FormatMessage reads the strings before they
// are moved away.
KbParseError::KbParseError(std::string file, int line, std::string field, std::string reason)
    : std::runtime_error(FormatMessage(file, line, field, reason)), m_file(std::move(file)), m_line(line),
      m_field(std::move(field)), m_reason(std::move(reason))
{
}

std::vector<KbRecord> ParseKbText(const std::string& text, const std::string& fileName)
{
    return TextParser(text, fileName).Parse();
}

std::vector<KbRecord> ParseKbFile(const std::filesystem::path& file)
{
    const std::string name = file.string();
    std::error_code error;
    // Opening a folder as a file can succeed on some systems and fail only on reading, so it is
    // refused by name first. With an error code the test does not throw; a path that does not
    // exist goes on to the open failure below.
    if (std::filesystem::is_directory(file, error)) {
        throw KbParseError(name, 0, "", "is a folder, not a file");
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw KbParseError(name, 0, "", std::string("cannot be opened (") + std::strerror(errno) + ")");
    }
    // The parentheses around the first argument keep this from being read as a function
    // declaration.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw KbParseError(name, 0, "", "cannot be read");
    }
    return ParseKbText(text, name);
}

std::vector<KbRecord> ParseKbDirectory(const std::filesystem::path& folder)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw KbParseError(folder.string(), 0, "", "is not a folder");
    }
    std::vector<std::filesystem::path> files;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        throw KbParseError(folder.string(), 0, "", "cannot be listed (" + error.message() + ")");
    }
    // Stepping with an error code, so that a folder vanishing mid-listing is reported like any
    // other unreadable source instead of escaping as a filesystem exception.
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        // Subfolders are not entered, and a folder named like "x.kb" is skipped. The type check
        // has its own error code so that it cannot overwrite `error`, which is examined after the
        // loop.
        if (it->path().extension() == ".kb" && it->is_regular_file(typeError)) {
            files.push_back(it->path());
        }
    }
    // A failed increment turns the iterator into the end iterator, so the loop just ends; only
    // this test tells a failure from a complete listing.
    if (error) {
        throw KbParseError(folder.string(), 0, "", "cannot be listed (" + error.message() + ")");
    }
    // The order of a directory listing is unspecified; sorting makes the order of records, and
    // which of two duplicates is reported, repeatable.
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });

    std::vector<KbRecord> records;
    // Points into the vectors held by perFile, so the records must stay where they are until every
    // file has been checked. They are moved to the result only after that.
    std::map<std::int32_t, const KbRecord*> seen;
    std::vector<std::vector<KbRecord>> perFile;
    perFile.reserve(files.size());
    for (const auto& file : files) {
        perFile.push_back(ParseKbFile(file));
        for (const KbRecord& record : perFile.back()) {
            const auto [found, inserted] = seen.emplace(record.Number, &record);
            // Duplicates within one file were already refused while it was parsed, so a clash here
            // is with an earlier file.
            if (!inserted) {
                throw KbParseError(record.File, record.Line, "Number",
                                   std::to_string(record.Number) + " already used at " + found->second->File +
                                       ":" + std::to_string(found->second->Line));
            }
        }
    }
    for (auto& fileRecords : perFile) {
        std::move(fileRecords.begin(), fileRecords.end(), std::back_inserter(records));
    }
    return records;
}

} // namespace kbsource
