#pragma once

#include "engine/FileIdentity.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// What opening a table needs and costs a walk over a whole index to learn: its record count,
// and whether the rowids run without gaps in the cursor's order (then every position is
// computed instead of listed). Kept in $XDG_CACHE_HOME/vellumar/facts/ per table file,
// table and order, for the state of the file that `Identity` names; a file changed since,
// by this program or another, is counted again. A damaged facts file is ignored and replaced.
struct TableFacts
{
    std::uint32_t Count{0};
    std::optional<std::int64_t> GaplessFrom;

    static std::optional<TableFacts> Load(const FileIdentity& identity, const std::string& table,
                                          const std::string& order);
    // Kept only for a settled identity (see FileIdentity::Settled).
    void Store(const FileIdentity& identity, const std::string& table, const std::string& order) const;

    // For the engine's worker: reads the rowids of `table` in `order` once (keeping none of
    // them), and keeps the count and whether they run without gaps, when the file is still in
    // the state `identity` names afterwards. Gives up when `stop` turns true.
    static void Learn(const std::string& filePath, const FileIdentity& identity, const std::string& table,
                      const std::string& order, const std::atomic<bool>& stop);
    // What Learn found in this process, for a cursor opened before it had finished.
    static std::optional<TableFacts> Learnt(const FileIdentity& identity, const std::string& table,
                                            const std::string& order);
};

} // namespace engine
