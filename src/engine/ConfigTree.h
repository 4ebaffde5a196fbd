#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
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
        Node() = default;
        Node(Node&&) = default;
        Node& operator=(Node&&) = default;
        // Frees the nodes below without recursion, so that no depth can exhaust the stack.
        ~Node();

        std::string Name;
        std::vector<std::pair<std::string, std::string>> Parameters;
        // In order of creation. Changed only through ConfigTree, which keeps ChildByKey (the
        // same children by NameKey) in step, so that a node with many children (a hundred
        // thousand aliases) finds each of them at once.
        std::vector<std::unique_ptr<Node>> Children;
        std::unordered_map<std::string, Node*> ChildByKey;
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
// The form of a name that NamesEqual compares: ASCII letters in upper case.
std::string NameKey(std::string_view name);

// The value of a hexadecimal digit, or -1.
int HexDigitValue(char c);

} // namespace engine
