#include "engine/TableFacts.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {

constexpr const char* kFormat = "vellumar-facts 1";

std::string FactsFile(const FileIdentity& identity, const std::string& table, const std::string& order)
{
    const std::string folder = CacheFolder("facts");
    return folder.empty() ? std::string() : folder + "/" + CacheKey(identity, table + '\n' + order);
}

} // namespace

std::optional<TableFacts> TableFacts::Load(const FileIdentity& identity, const std::string& table,
                                           const std::string& order)
{
    const std::string file = FactsFile(identity, table, order);
    if (file.empty()) {
        return std::nullopt;
    }
    std::ifstream in(file);
    std::string format, stored, storedTable, storedOrder, count, first, rest;
    if (!std::getline(in, format) || format != kFormat || !std::getline(in, stored) ||
        FileIdentity::Parse(stored) != identity || !std::getline(in, storedTable) || storedTable != table ||
        !std::getline(in, storedOrder) || storedOrder != order || !std::getline(in, count) ||
        !std::getline(in, first) || std::getline(in, rest)) {
        return std::nullopt;
    }
    TableFacts facts;
    try {
        std::size_t used = 0;
        const unsigned long long rows = std::stoull(count, &used);
        if (used != count.size() || rows >= 0xFFFFFFFFull) {
            return std::nullopt;
        }
        facts.Count = std::uint32_t(rows);
        if (first != "-") {
            facts.GaplessFrom = std::stoll(first, &used);
            if (used != first.size()) {
                return std::nullopt;
            }
        }
    } catch (...) {
        return std::nullopt;
    }
    return facts;
}

void TableFacts::Store(const FileIdentity& identity, const std::string& table, const std::string& order) const
{
    if (!identity.Settled() || table.find('\n') != std::string::npos ||
        order.find('\n') != std::string::npos) {
        return;
    }
    const std::string file = FactsFile(identity, table, order);
    if (file.empty()) {
        return;
    }
    std::ostringstream out;
    out << kFormat << '\n'
        << identity.ToString() << '\n'
        << table << '\n'
        << order << '\n'
        << Count << '\n'
        << (GaplessFrom ? std::to_string(*GaplessFrom) : std::string("-")) << '\n';
    WriteFileAtomically(file, out.str());
}

} // namespace engine
