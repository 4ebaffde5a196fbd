// The built program on a Wayland compositor: Weston's headless backend, where no X server
// exists at all. The main window must come up and be drawn there.
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::TempDir;

QString PathOf(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Three separate pieces are needed: the compositor, its screenshot client and Qt's platform
// plugin. If one is absent the test is skipped rather than failed. Nothing is started here, only
// looked up.
bool WaylandCanBeTried()
{
    const QString plugin =
        QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/libqwayland-generic.so");
    return !QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("weston-screenshooter")).isEmpty() &&
           QFileInfo::exists(plugin);
}

// The program's windows are the only silver surfaces on Weston's desktop.
int SilverPixels(const QImage& screen)
{
    int count = 0;
    for (int y = 0; y < screen.height(); ++y) {
        for (int x = 0; x < screen.width(); ++x) {
            // QImage::pixel gives 0xAARRGGBB and the mask drops the alpha byte, so 0xFFC0C0C0 adds
            // 1 and 0xFFC0C0C1 adds 0. A null image has no rows and counts as 0.
            count += (screen.pixel(x, y) & 0xFFFFFFu) == 0xC0C0C0u;
        }
    }
    return count;
}

// Owns one compositor for the length of a test. It keeps only path strings, so the TempDir passed
// in must outlive it. Clients reach the compositor through Environment().
class HeadlessWeston
{
public:
    explicit HeadlessWeston(const TempDir& temp) : m_runtime(PathOf(temp / "runtime")), m_shots(PathOf(temp / "shots"))
    {
        QDir().mkpath(m_runtime);
        QDir().mkpath(m_shots);
        // The runtime folder is expected to be open to its owner alone (mode 0700), while mkpath
        // leaves the mode to the umask.
        QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_environment = QProcessEnvironment::systemEnvironment();
        // Without DISPLAY a client cannot fall back to an X server. WAYLAND_DISPLAY must equal the
        // --socket name below, because clients look for that name inside XDG_RUNTIME_DIR.
        m_environment.remove(QStringLiteral("DISPLAY"));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
        m_environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("vellumar-test"));
        m_weston.setProcessEnvironment(m_environment);
        m_weston.setProcessChannelMode(QProcess::MergedChannels);
        // --debug lets the screenshooter client take pictures.
        m_weston.start(QStringLiteral("weston"),
                       {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--use-pixman"),
                        QStringLiteral("--debug"), QStringLiteral("--socket=vellumar-test"),
                        QStringLiteral("--idle-time=0"), QStringLiteral("--width=1024"),
                        QStringLiteral("--height=768")});
        // Waits for the socket file for at most 100 rounds of 50 ms, about 5 s. The constructor
        // returns either way, so callers must ask Running() before they go on.
        for (int i = 0; i < 100 && !QFileInfo::exists(m_runtime + QStringLiteral("/vellumar-test")); ++i) {
            QThread::msleep(50);
        }
    }
    ~HeadlessWeston()
    {
        m_weston.terminate();
        // A compositor that ignores the request for 5 s is killed, and the second wait collects it
        // before m_weston is destroyed.
        if (!m_weston.waitForFinished(5000)) {
            m_weston.kill();
            m_weston.waitForFinished(2000);
        }
    }

    bool Running() const { return QFileInfo::exists(m_runtime + QStringLiteral("/vellumar-test")); }
    QProcessEnvironment Environment() const { return m_environment; }
    // Reading drains the buffer, so a second call returns only what was written since the first.
    QString Log() { return QString::fromLocal8Bit(m_weston.readAll()); }

    QImage Screen()
    {
        // Old pictures go first, so whatever PNG is found below was taken by this call and its
        // file name does not matter.
        for (const QFileInfo& old : QDir(m_shots).entryInfoList({QStringLiteral("*.png")})) {
            QFile::remove(old.absoluteFilePath());
        }
        QProcess shooter;
        shooter.setProcessEnvironment(m_environment);
        shooter.setWorkingDirectory(m_shots);
        shooter.start(QStringLiteral("weston-screenshooter"), {});
        // The result is not checked here: a client that fails or takes over 3 s without leaving a
        // picture shows as a null image, which SilverPixels counts as 0.
        shooter.waitForFinished(3000);
        const QFileInfoList shots = QDir(m_shots).entryInfoList({QStringLiteral("*.png")});
        return shots.isEmpty() ? QImage() : QImage(shots.front().absoluteFilePath());
    }

private:
    QString m_runtime;
    QString m_shots;
    // Shared by the compositor, the screenshot client and the program under test, so all three use
    // the same socket.
    QProcessEnvironment m_environment;
    QProcess m_weston;
};

TEST(OnWayland, TheMainWindowComesUpOnAHeadlessCompositor)
{
    if (!WaylandCanBeTried()) {
        GTEST_SKIP() << "weston, its screenshooter or Qt's Wayland platform is not installed";
    }
    TempDir temp;
    // A copy of the program folder, so its INI does not land in the build tree.
    const std::filesystem::path programDir = temp / "program";
    std::filesystem::create_directories(programDir);
    for (const char* file : {"vellumar", "qa.db"}) {
        std::filesystem::copy_file(std::filesystem::path(VELLUMAR_BINARY_DIR) / "bin" / file, programDir / file);
    }
    std::filesystem::create_directories(temp / "home");

    // Declared after temp and therefore destroyed before it: the compositor stops while its
    // folders still exist.
    HeadlessWeston weston(temp);
    ASSERT_TRUE(weston.Running()) << weston.Log().toStdString();
    const QImage before = weston.Screen();
    ASSERT_FALSE(before.isNull()) << "the compositor takes no screenshots";
    // Silver already on the empty desktop is subtracted later, so only what the program adds is
    // measured.
    const int silverBefore = SilverPixels(before);

    QProcess program;
    QProcessEnvironment environment = weston.Environment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    // Settings go to the temp folder, so the user's own can neither influence the run nor be
    // changed by it.
    environment.insert(QStringLiteral("HOME"), PathOf(temp / "home"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), PathOf(temp / "home" / ".config"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(PathOf(programDir / "vellumar"), {});
    ASSERT_TRUE(program.waitForStarted(5000));

    // The main window is about a third silver (toolbar, tabs, status bar); the splash is smaller.
    int silver = 0;
    // Up to 30 looks with 500 ms before each, so at least 15 s for a slow start, and an early end
    // if the program exits. The limit of 60000 is about 8 percent of the 1024 x 768 = 786432
    // pixels.
    for (int attempt = 0; attempt < 30 && program.state() == QProcess::Running; ++attempt) {
        QThread::msleep(500);
        silver = SilverPixels(weston.Screen()) - silverBefore;
        if (silver > 60000) {
            break;
        }
    }
    // Must be read before kill(), after which the state no longer tells whether the program had
    // stayed up by itself.
    const bool stillRunning = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished(5000);
    EXPECT_TRUE(stillRunning) << QString::fromLocal8Bit(program.readAll()).toStdString();
    EXPECT_GT(silver, 60000) << "no main window on the compositor's screen";
}

} // namespace
