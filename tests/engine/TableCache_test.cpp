// Where converted copies of original-format tables are kept.
#include "engine/TableCache.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for the test's lifetime.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_old = old;
        }
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedVariable() { m_old ? setenv(m_name, m_old->c_str(), 1) : unsetenv(m_name); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(TableCacheDirectory, FollowsTheXdgCacheHomeOrFallsBackToTheHomeFolder)
{
    struct Case
    {
        std::optional<std::string> CacheHome;
        std::string Expected;
    };
    const ScopedVariable home("HOME", "/home/reader");
    const Case cases[] = {
        {"/var/cache/reader", "/var/cache/reader/vellumar/tables"},
        {std::nullopt, "/home/reader/.cache/vellumar/tables"},
        {"", "/home/reader/.cache/vellumar/tables"},
        // A relative path is not a cache folder by the XDG rules.
        {"relative/cache", "/home/reader/.cache/vellumar/tables"},
    };
    for (const Case& c : cases) {
        const ScopedVariable cacheHome("XDG_CACHE_HOME", c.CacheHome);
        EXPECT_EQ(engine::TableCacheDirectory(), c.Expected) << c.CacheHome.value_or("(unset)");
    }
}

} // namespace
