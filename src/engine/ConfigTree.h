#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// The configuration's nodes in memory. Names compare without regard to ASCII letter case and
// keep the case of their first creation; parameters and children keep their order.
class ConfigTree
{
public:
    struct Node
    {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Parameters;
        std::vector<std::unique_ptr<Node>> Children;
    };

    ConfigTree();

    // Paths are node names joined by '/'; inside a name '%', '/' and control characters are
    // written as %XX so that any name survives the round trip.
    static std::string EscapeName(std::string_view name);
    static bool SplitPath(std::string_view path, std::vector<std::string>& names);

    Node* Find(const std::vector<std::string>& names);
    Node& FindOrCreate(const std::vector<std::string>& names);
    bool Remove(const std::vector<std::string>& names);

    const Node& Root() const { return m_root; }
    void Clear();

    // The content of a configuration that has no file yet.
    void SetDefaults();

private:
    Node m_root;
};

bool NamesEqual(std::string_view a, std::string_view b);

// The value of a hexadecimal digit, or -1.
int HexDigitValue(char c);

} // namespace engine
