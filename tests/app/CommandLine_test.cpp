// The program file answers --help and --version on a console, without any window system, and
// exits 0.
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace {

TEST(CommandLine, HelpAndVersionPrintAndExitWithoutAWindowSystem)
{
    const struct
    {
        const char* argument;
        const char* startsWith;
    } cases[] = {
        {"--version", "Vellumar 1.6a\n"},
        {"--help", "Usage: vellumar [--help | --version]\n"},
    };
    for (const auto& c : cases) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A platform that cannot start here: reaching for it would fail the run.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELLUMAR_BINARY_DIR "/bin/vellumar"),
                      {QStringLiteral("-ignored"), QString::fromLatin1(c.argument)});
        ASSERT_TRUE(program.waitForFinished(10000)) << c.argument;
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.argument;
        EXPECT_EQ(program.exitCode(), 0) << c.argument;
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(QString::fromLatin1(c.startsWith))) << out.toStdString();
    }
}

} // namespace
