// Compiled into every test program. Before main() runs, the program gets a HOME, config and
// runtime folder of its own below the build tree, so that no test can read or change the
// user's settings or engine configuration, and windows go to Qt's offscreen platform unless
// the caller chose another one.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct TestEnvironment
{
    TestEnvironment()
    {
        const std::filesystem::path home = VELLUMAR_TEST_HOME;
        const auto config = home / ".config";
        const auto runtime = home / "run";
        std::error_code ec;
        std::filesystem::create_directories(config, ec);
        std::filesystem::create_directories(runtime, ec);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, ec);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        unsetenv("VELLUMAR_ENGINE_CFG");
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
};

const TestEnvironment kTestEnvironment;

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// Allocations that libraries below us keep for the whole process and never free by design.
// Nothing of Vellumar's own belongs here; each entry names the library whose cache it is.
extern "C" const char* __lsan_default_suppressions()
{
    return
        // fontconfig caches its configuration and pattern tables process-wide.
        "leak:libfontconfig.so\n"
        // GLib's type system registers classes once per process (pulled in by Qt's event loop).
        "leak:libglib-2.0.so\n"
        "leak:libgobject-2.0.so\n"
        // libdbus keeps its connection bookkeeping for the process.
        "leak:libdbus-1.so\n";
}

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
#endif
