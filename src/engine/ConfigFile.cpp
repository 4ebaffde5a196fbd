#include "engine/ConfigFile.h"

#include "engine/ErrorState.h"
#include "system/FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>


namespace engine {

namespace {

std::string QuoteText(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7f) {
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
        if (pos >= line.size()) {
            return false;
        }
        const char escaped = line[pos++];
        if (escaped == '"' || escaped == '\\') {
            text += escaped;
        } else if (escaped == 'x' && pos + 1 < line.size() && HexDigitValue(line[pos]) >= 0 &&
                   HexDigitValue(line[pos + 1]) >= 0) {
            text += char(HexDigitValue(line[pos]) * 16 + HexDigitValue(line[pos + 1]));
            pos += 2;
        } else {
            return false;
        }
    }
    return false;
}

void SkipSpaces(const std::string& line, std::size_t& pos)
{
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) {
        ++pos;
    }
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.pop_back();
    }
    return text;
}

void FormatNode(const ConfigTree::Node& node, const std::string& path, std::string& out)
{
    out += "\n[" + path + "]\n";
    for (const auto& [name, value] : node.Parameters) {
        out += NeedsQuotes(name) ? QuoteText(name) : name;
        out += " = ";
        out += QuoteText(value);
        out += '\n';
    }
    for (const auto& child : node.Children) {
        FormatNode(*child, path + "/" + ConfigTree::EscapeName(child->Name), out);
    }
}

Status Damaged(const std::string& path, int lineNumber, const char* why)
{
    return Fail(kConfigDamaged, "Datei: " + path + "\nZeile " + std::to_string(lineNumber) + ": " + why);
}

} // namespace

Status LoadConfigFile(const std::string& path, ConfigTree& tree)
{
    std::error_code error;
    const auto state = std::filesystem::status(path, error);
    if (!std::filesystem::exists(state)) {
        return Fail(kConfigFileNotFound, "Datei: " + path);
    }
    if (!std::filesystem::is_regular_file(state)) {
        return Fail(kConfigDamaged, "Datei: " + path + "\nKeine gewöhnliche Datei.");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Fail(kConfigDamaged, "Datei: " + path + "\nNicht lesbar: " + std::strerror(errno));
    }
    std::stringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        return Fail(kConfigDamaged, "Datei: " + path + "\nLesefehler.");
    }

    ConfigTree loaded;
    ConfigTree::Node* node = nullptr;
    std::string line;
    int lineNumber = 0;
    while (std::getline(content, line)) {
        ++lineNumber;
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
            if (line.back() != ']') {
                return Damaged(path, lineNumber, "Abschluss ']' fehlt.");
            }
            std::vector<std::string> names;
            if (!ConfigTree::SplitPath(std::string_view(line).substr(pos + 1, line.size() - pos - 2),
                                       names)) {
                return Damaged(path, lineNumber, "Ungültiger Knotenpfad.");
            }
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
            const std::size_t equals = line.find('=', pos);
            if (equals == std::string::npos) {
                return Damaged(path, lineNumber, "'=' fehlt.");
            }
            name = TrimRight(line.substr(pos, equals - pos));
            pos = equals;
        }
        ++pos;
        SkipSpaces(line, pos);
        std::string value;
        if (pos >= line.size() || line[pos] != '"' || !ParseQuoted(line, pos, value)) {
            return Damaged(path, lineNumber, "Wert in Anführungszeichen erwartet.");
        }
        SkipSpaces(line, pos);
        if (pos != line.size()) {
            return Damaged(path, lineNumber, "Unerwarteter Text nach dem Wert.");
        }
        if (name.empty()) {
            return Damaged(path, lineNumber, "Leerer Parametername.");
        }
        bool replaced = false;
        for (auto& parameter : node->Parameters) {
            if (NamesEqual(parameter.first, name)) {
                parameter.second = value;
                replaced = true;
            }
        }
        if (!replaced) {
            node->Parameters.emplace_back(name, value);
        }
    }
    tree = std::move(loaded);
    return kOk;
}

std::string FormatConfig(const ConfigTree& tree)
{
    std::string out = "# Vellumar database engine configuration.\n"
                      "# One block per node: [its path], then NAME = \"value\" lines.\n";
    for (const auto& child : tree.Root().Children) {
        FormatNode(*child, ConfigTree::EscapeName(child->Name), out);
    }
    return out;
}

Status SaveConfigFile(const ConfigTree& tree, const std::string& path,
                      const std::function<void()>& beforeRename)
{
    FileReplaceOptions options;
    options.CreateFolder = true;
    options.BeforeRename = beforeRename;
    if (const int error = ReplaceFileContents(path, FormatConfig(tree), options); error != 0) {
        return Fail(kConfigWriteFailed,
                    "Datei: " + path + "\n" + (error == ECANCELED ? "Speichern abgebrochen." : std::strerror(error)));
    }
    return kOk;
}

} // namespace engine
