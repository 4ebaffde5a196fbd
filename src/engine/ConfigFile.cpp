/*
 * Turns configuration text into a ConfigTree and a ConfigTree back into text. Loading reads the
 * whole file into memory and goes through it line by line: a bracket line picks the node that the
 * parameter lines after it fill. The caller's tree is replaced only after the last line has
 * passed, so a failure leaves it untouched. Saving formats the complete text first and then hands
 * it to ReplaceFileContents. The writing and reading helpers mirror each other, so a change to
 * quoting or escaping on one side needs its counterpart on the other.
 */
#include "engine/ConfigFile.h"

#include "engine/ErrorState.h"
#include "engine/FieldDescriptor.h"
#include "system/FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Control characters become \xHH, a newline for instance \x0A, because the loader splits the file
// at newlines and a raw one would tear the parameter apart. Bytes from 0x80 up pass unchanged, so
// UTF-8 text stays readable in the file.
std::string QuoteText(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters in the comparison with 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            // Room for backslash, x, two digits and the terminator.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(byte));
            quoted += hex;
        } else {
            quoted += c;
        }
    }
    quoted += '"';
    return quoted;
}

// A name may stand bare only if the loader reads it back unchanged. A leading '#' or ';' would
// make the line a comment, a leading '[' a node line, an '=' would end the name early, and spaces
// at either end would be trimmed away.
bool NeedsQuotes(const std::string& name)
{
    if (name.empty() || name.front() == ' ' || name.back() == ' ' || name.front() == '#' ||
        name.front() == ';' || name.front() == '[' || name.front() == '"') {
        return true;
    }
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '=' || c == '"' || c == '\\' || byte < 0x20 || byte == 0x7f) {
            return true;
        }
    }
    return false;
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote.
bool ParseQuoted(const std::string& line, std::size_t& pos, std::string& text)
{
    text.clear();
    // Steps over the opening quote, which the caller has already checked.
    ++pos;
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == '"') {
            return true;
        }
        if (c != '\\') {
            text += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the text is broken off.
        if (pos >= line.size()) {
            return false;
        }
        const char escaped = line[pos++];
        if (escaped == '"' || escaped == '\\') {
            // Both digits must lie within the line before they are read. For \x41, pos stands on
            // the 4 and the result is 4 * 16 + 1 = 65, the letter A.
            text += escaped;
        } else if (escaped == 'x' && pos + 1 < line.size() && HexDigitValue(line[pos]) >= 0 &&
                   HexDigitValue(line[pos + 1]) >= 0) {
            text += char(HexDigitValue(line[pos]) * 16 + HexDigitValue(line[pos + 1]));
            pos += 2;
        } else {
            // Other escapes, \n among them, are refused instead of being taken literally; the
            // caller reports the line as damaged.
            return false;
        }
    }
    // The line ended before a closing quote. text then holds what was read so far and must not be
    // used.
    return false;
}

void SkipSpaces(const std::string& line, std::size_t& pos)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
        ++pos;
    }
}

// The '\r' matters for files with CRLF line ends: std::getline splits at '\n' alone and leaves the
// '\r' at the end of the line.
std::string TrimRight(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

// Writes the node and everything below it, each node once under its whole path, depth first
// in the tree's order; a stack of its own instead of recursion.
void FormatNodes(const ConfigTree::Node& top, std::string& out)
{
    // Each entry pairs a node with its full written path. Children are pushed in reverse, so the
    // first child is popped first: with A holding B and C, and D beside A, the blocks come out as
    // A, A/B, A/C, D. The top node has no name and therefore gets no block.
    std::vector<std::pair<const ConfigTree::Node*, std::string>> pending;
    for (auto child = top.Children.rbegin(); child != top.Children.rend(); ++child) {
        pending.emplace_back(child->get(), ConfigTree::EscapeName((*child)->Name));
    }
    while (!pending.empty()) {
        // Moved out before pop_back destroys the entry; the pushes below may also reallocate the
        // vector, so a reference into it would not last.
        auto [node, path] = std::move(pending.back());
        pending.pop_back();
        out += "\n[" + path + "]\n";
        for (const auto& [name, value] : node->Parameters) {
            out += NeedsQuotes(name) ? QuoteText(name) : name;
            out += " = ";
            out += QuoteText(value);
            out += '\n';
        }
        for (auto child = node->Children.rbegin(); child != node->Children.rend(); ++child) {
            pending.emplace_back(child->get(), path + "/" + ConfigTree::EscapeName((*child)->Name));
        }
    }
}

// Where a node of the file has many parameters, the names seen so far, so that each repeated
// name is found at once: parameter positions by NameKey, per node.
using ParameterIndex =
    std::unordered_map<const ConfigTree::Node*, std::unordered_map<std::string, std::size_t>>;
constexpr std::size_t kParametersSearchedInPlace = 16;

// A name given twice in a node keeps its first place and takes the last value.
void SetParameter(ConfigTree::Node& node, const std::string& name, const std::string& value,
                  ParameterIndex& index)
{
    auto& parameters = node.Parameters;
    // Small nodes are searched directly and need no index entry. Once a node holds 16 parameters,
    // the hash index takes over, which keeps a node with thousands of lines from costing a full
    // search per line.
    if (parameters.size() < kParametersSearchedInPlace) {
        for (auto& parameter : parameters) {
            if (NamesEqual(parameter.first, name)) {
                parameter.second = value;
                return;
            }
        }
        parameters.emplace_back(name, value);
        return;
    }
    // The node's address can serve as key because every child node sits in its own unique_ptr and
    // stays in place while its parent's list grows.
    auto& positions = index[&node];
    // Empty means this node has just reached the limit: the parameters stored so far are entered
    // once, and later calls find the index filled.
    if (positions.empty()) {
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            positions.emplace(NameKey(parameters[i].first), i);
        }
    }
    // parameters.size() is the position a new name is about to get: with 16 stored, the next one
    // goes to position 16. Index and vector therefore have to grow together.
    const auto [it, added] = positions.try_emplace(NameKey(name), parameters.size());
    if (added) {
        parameters.emplace_back(name, value);
    } else {
        parameters[it->second].second = value;
    }
}

// Counts the names as EscapeName writes them, plus one '/' between neighbours, not as the file
// spelled them. {"A/B", "C"} gives 1 + 5 + 1 = 7, for A%2FB/C; a needless %41 in the file counts
// as the single letter A.
std::size_t WrittenPathSize(const std::vector<std::string>& names)
{
    std::size_t size = names.empty() ? 0 : names.size() - 1;
    for (const std::string& name : names) {
        size += ConfigTree::EscapeName(name).size();
    }
    return size;
}

Status Damaged(const std::string& path, int lineNumber, const std::string& why)
{
    return Fail(kConfigDamaged, "Datei: " + path + "\nZeile " + std::to_string(lineNumber) + ": " + why);
}

} // namespace

Status LoadConfigFile(const std::string& path, ConfigTree& tree)
{
    // This overload reports a missing path through the returned type instead of throwing.
    std::error_code error;
    const auto state = std::filesystem::status(path, error);
    if (!std::filesystem::exists(state)) {
        return Fail(kConfigFileNotFound, "Datei: " + path);
    }
    // Tested before opening, because opening a named pipe for reading can block until something
    // writes to it.
    if (!std::filesystem::is_regular_file(state)) {
        return Fail(kConfigDamaged, "Datei: " + path + "\nKeine gewöhnliche Datei.");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Fail(kConfigDamaged, "Datei: " + path + "\nNicht lesbar: " + std::strerror(errno));
    }
    std::stringstream content;
    // An empty file inserts nothing and sets the fail bit of content, so the loop below does not
    // run and the result is an empty tree.
    content << in.rdbuf();
    if (in.bad()) {
        return Fail(kConfigDamaged, "Datei: " + path + "\nLesefehler.");
    }

    ConfigTree loaded;
    ConfigTree::Node* node = nullptr;
    ParameterIndex manyParameters;
    std::string line;
    int lineNumber = 0;
    while (std::getline(content, line)) {
        ++lineNumber;
        // Trimming comes first so that the check for a closing ']' also works with trailing spaces
        // or a '\r'.
        line = TrimRight(line);
        std::size_t pos = 0;
        SkipSpaces(line, pos);
        if (pos == line.size() || line[pos] == '#' || line[pos] == ';') {
            continue;
        }
        if (line.find('\0') != std::string::npos) {
            return Damaged(path, lineNumber, "Nullzeichen im Text.");
        }
        if (line[pos] == '[') {
            // A lone '[' fails here too, so at least two characters remain from pos on and the
            // length computed below cannot wrap. "[]" passes and yields an empty path, which
            // SplitPath refuses.
            if (line.back() != ']') {
                return Damaged(path, lineNumber, "Abschluss ']' fehlt.");
            }
            const std::string_view nodePath = std::string_view(line).substr(pos + 1, line.size() - pos - 2);
            std::vector<std::string> names;
            if (!ConfigTree::SplitPath(nodePath, names)) {
                return Damaged(path, lineNumber, "Ungültiger Knotenpfad.");
            }
            // No call can name a node whose path, as calls and the saved file write it, is longer
            // than a node path holds, so such a path is damage, not content; it would also cost
            // time and memory with every level at each save.
            if (WrittenPathSize(names) >= kNodePathSize) {
                return Damaged(path, lineNumber,
                               "Knotenpfad länger als " + std::to_string(kNodePathSize - 1) +
                                   " Zeichen: " + std::string(nodePath.substr(0, 80)) + "...");
            }
            // A path that appears again, even in other letter case, continues the same node
            // instead of starting a second one. Missing parents are created on the way.
            node = &loaded.FindOrCreate(names);
            continue;
        }
        if (!node) {
            return Damaged(path, lineNumber, "Parameter vor dem ersten Knoten.");
        }
        std::string name;
        if (line[pos] == '"') {
            if (!ParseQuoted(line, pos, name)) {
                return Damaged(path, lineNumber, "Ungültiger Name in Anführungszeichen.");
            }
            SkipSpaces(line, pos);
            if (pos >= line.size() || line[pos] != '=') {
                return Damaged(path, lineNumber, "'=' fehlt.");
            }
        } else {
            // The first '=' ends a bare name, so later ones belong to the value: A = "x=y" gives
            // the name A and the value x=y.
            const std::size_t equals = line.find('=', pos);
            if (equals == std::string::npos) {
                return Damaged(path, lineNumber, "'=' fehlt.");
            }
            name = TrimRight(line.substr(pos, equals - pos));
            // Both branches leave pos on the '=', which the step below passes over.
            pos = equals;
        }
        ++pos;
        SkipSpaces(line, pos);
        std::string value;
        if (pos >= line.size() || line[pos] != '"' || !ParseQuoted(line, pos, value)) {
            return Damaged(path, lineNumber, "Wert in Anführungszeichen erwartet.");
        }
        SkipSpaces(line, pos);
        // Not even a comment may follow the value on its line; '#' counts only at the start of a
        // line.
        if (pos != line.size()) {
            return Damaged(path, lineNumber, "Unerwarteter Text nach dem Wert.");
        }
        // Reached by a line that begins with '=' as well as by a name written as "".
        if (name.empty()) {
            return Damaged(path, lineNumber, "Leerer Parametername.");
        }
        // No call can name a parameter longer than a field descriptor's name holds, and cut to
        // fit, such a name would read as another parameter ("DEFAULT DRIVER" and more): damage.
        if (name.size() >= sizeof(FieldDescriptor::Name)) {
            return Damaged(path, lineNumber,
                           "Parametername länger als " + std::to_string(sizeof(FieldDescriptor::Name) - 1) +
                               " Zeichen: " + name.substr(0, 40) + "...");
        }
        SetParameter(*node, name, value, manyParameters);
    }
    tree = std::move(loaded);
    return kOk;
}

std::string FormatConfig(const ConfigTree& tree)
{
    std::string out = "# Vellumar database engine configuration.\n"
                      "# One block per node: [its path], then NAME = \"value\" lines.\n";
    FormatNodes(tree.Root(), out);
    return out;
}

Status SaveConfigFile(const ConfigTree& tree, const std::string& path,
                      const std::function<void()>& beforeRename)
{
    FileReplaceOptions options;
    options.CreateFolder = true;
    // The start-up alias sequence saves the configuration at every start, almost always as it
    // already is.
    options.LeaveWhenEqual = true;
    options.BeforeRename = beforeRename;
    // The result is an errno value, with 0 for success. ECANCELED gets a message of its own, the
    // others the system's text.
    if (const int error = ReplaceFileContents(path, FormatConfig(tree), options); error != 0) {
        return Fail(kConfigWriteFailed,
                    "Datei: " + path + "\n" +
                        (error == ECANCELED ? "Speichern abgebrochen." : std::strerror(error)));
    }
    return kOk;
}

} // namespace engine
