/*
 * Keeps the configuration as a tree of named nodes and translates between written paths and lists
 * of names. Each node owns its children in a vector that preserves their order and also indexes
 * them in a hash map by upper-case name. Find, FindOrCreate and Remove walk down from the root
 * through that map, one name per level, and the two that change the tree must update vector and
 * map together. SplitPath undoes what EscapeName does to each name.
 */
#include "engine/ConfigTree.h"

#include <algorithm>
#include <cstdio>

namespace engine {

// Only a to z are folded, independent of the locale; letters outside ASCII must match byte for
// byte, so ä and Ä are different names.
bool NamesEqual(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'a' && x <= 'z') {
            x = char(x - 'a' + 'A');
        }
        if (y >= 'a' && y <= 'z') {
            y = char(y - 'a' + 'A');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Two names have the same key exactly when NamesEqual holds for them. The child index relies on
// this, so both functions must fold the same letters.
std::string NameKey(std::string_view name)
{
    std::string key(name);
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return key;
}

// Each node hands its children to one flat list before it dies, so the destructor that runs for it
// finds Children empty and returns at once. ChildByKey only points at nodes and frees nothing.
ConfigTree::Node::~Node()
{
    std::vector<std::unique_ptr<Node>> pending = std::move(Children);
    while (!pending.empty()) {
        std::unique_ptr<Node> node = std::move(pending.back());
        pending.pop_back();
        for (auto& child : node->Children) {
            pending.push_back(std::move(child));
        }
        node->Children.clear(); // node now goes without anything below it
    }
}

ConfigTree::ConfigTree() = default;

// '%' is escaped as well, or SplitPath would take a literal one for the start of an escape.
// "50%/A" becomes 50%25%2FA.
std::string ConfigTree::EscapeName(std::string_view name)
{
    std::string escaped;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '%' || c == '/' || byte < 0x20 || byte == 0x7f) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", unsigned(byte));
            escaped += hex;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Splits at '/' first and decodes %XX within each part, so A%2FB/C gives "A/B" and "C". Empty
// parts are refused, as in /A, A//B or A/. On failure, names may hold the parts found so far.
bool ConfigTree::SplitPath(std::string_view path, std::vector<std::string>& names)
{
    names.clear();
    if (path.empty()) {
        return false;
    }
    std::string current;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '/') {
            if (current.empty()) {
                return false;
            }
            names.push_back(std::move(current));
            // A moved-from string has no specified content, so it is cleared before the next name
            // starts.
            current.clear();
        } else if (c == '%') {
            // A digit beyond the end counts as -1, so a path ending in % or %4 is refused without
            // reading past it.
            const int high = i + 1 < path.size() ? HexDigitValue(path[i + 1]) : -1;
            const int low = i + 2 < path.size() ? HexDigitValue(path[i + 2]) : -1;
            if (high < 0 || low < 0) {
                return false;
            }
            current += char(high * 16 + low);
            i += 2;
        } else {
            current += c;
        }
    }
    if (current.empty()) {
        return false;
    }
    names.push_back(std::move(current));
    return true;
}

// An empty list of names yields the root itself.
ConfigTree::Node* ConfigTree::Find(const std::vector<std::string>& names)
{
    Node* node = &m_root;
    for (const std::string& name : names) {
        const auto it = node->ChildByKey.find(NameKey(name));
        if (it == node->ChildByKey.end()) {
            return nullptr;
        }
        node = it->second;
    }
    return node;
}

ConfigTree::Node& ConfigTree::FindOrCreate(const std::vector<std::string>& names)
{
    Node* node = &m_root;
    for (const std::string& name : names) {
        // One lookup either finds the child or reserves its key with a null pointer, which is
        // filled in below.
        auto [it, added] = node->ChildByKey.try_emplace(NameKey(name), nullptr);
        if (added) {
            try {
                node->Children.push_back(std::make_unique<Node>());
            } catch (...) {
                // Without this, the reserved key would stay behind with a null pointer, and a
                // later Find would follow it.
                node->ChildByKey.erase(it);
                throw;
            }
            node->Children.back()->Name = name;
            it->second = node->Children.back().get();
        }
        node = it->second;
    }
    return *node;
}

bool ConfigTree::Remove(const std::vector<std::string>& names)
{
    // The root cannot be removed, as it has no parent to be taken out of.
    if (names.empty()) {
        return false;
    }
    Node* parent = Find(std::vector<std::string>(names.begin(), names.end() - 1));
    if (!parent) {
        return false;
    }
    const auto indexed = parent->ChildByKey.find(NameKey(names.back()));
    if (indexed == parent->ChildByKey.end()) {
        return false;
    }
    // The pointer is copied first because erasing the map entry invalidates the iterator. The
    // vector is then searched by address, and erasing the entry there frees the node with
    // everything below it.
    const Node* child = indexed->second;
    parent->ChildByKey.erase(indexed);
    parent->Children.erase(std::find_if(parent->Children.begin(), parent->Children.end(),
                                        [&](const auto& candidate) { return candidate.get() == child; }));
    return true;
}

void ConfigTree::Clear()
{
    // Drops all nodes at once; pointers obtained earlier from Find or FindOrCreate to nodes below
    // the root become invalid.
    m_root = Node();
}

void ConfigTree::SetDefaults()
{
    Clear();
    FindOrCreate({"SYSTEM", "INIT"}).Parameters = {{"DEFAULT DRIVER", "PARADOX"}};
}

} // namespace engine
