// Vellumar's entry: the splash while the alias is registered and the main window is built, then
// the message loop until the main window closes.
#include "CommandLine.h"
#include "forms/Logo.h"
#include "forms/Main.h"
#include "forms/Options.h"
#include "components/Aliasman.h"
#include "data/EDBEngineError.h"
#include "data/EDatabaseError.h"
#include "engine/Configuration.h"
#include "engine/TableCache.h"
#include "forms/Splash.h"
#include "system/ModuleFile.h"
#include "system/String.h"
#include "toolkit/Application.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Gauge.h"
#include "toolkit/MessageSeam.h"

#include <exception>
#include <memory>
#include <optional>

namespace {

const String kAliasName = QStringLiteral("Vellumar");
const String kTableFileName = QStringLiteral("qa.db");

// Start-up stops at the first step that fails; the failure carries what the user is told.
class EStartupFailed : public Exception
{
public:
    using Exception::Exception;
};

String ReasonOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

// The program file's folder with its trailing separator: everything up to the last '/'.
String ProgramDirectory()
{
    const String programFile = OemToAnsi(ModuleFileName());
    const int last = programFile.lastIndexOf(QLatin1Char('/'));
    if (last < 0) {
        throw EStartupFailed(QStringLiteral("Vellumar cannot tell which folder it was started from, so it "
                                            "cannot find its knowledge base."));
    }
    // The folder goes into the alias as a short string; cut, it would name another folder.
    if (last + 1 > kShortStringMax) {
        throw EStartupFailed(QStringLiteral("Vellumar cannot run from a folder whose path is longer than %1 "
                                            "characters:\n\n%2")
                                 .arg(kShortStringMax)
                                 .arg(programFile.left(last + 1)));
    }
    return programFile.left(last + 1);
}

// After the first step only the gauge changes on the splash, so only the gauge is painted again.
void SetProgress(TSplashScreen& splash, int percent)
{
    splash.Gauge1->SetProgress(percent);
    // No message loop runs yet, so the gauge is painted here and now.
    splash.Gauge1->Repaint();
}

// Points the alias at the program's folder and saves the engine configuration, so the table
// opened next is always the one beside the program, whatever the alias pointed at before.
void RegisterAlias(const String& programDir)
{
    try {
        const auto aliases = std::make_unique<TAliasManager>(Application);
        if (aliases->IsAlias(kAliasName)) {
            aliases->DeleteAlias(kAliasName);
        }
        aliases->AddStandardAlias(kAliasName, programDir);
        aliases->SaveConfig();
    } catch (...) {
        throw EStartupFailed(QStringLiteral("The database alias \"%1\" cannot be registered in the engine "
                                            "configuration %2.\n\n%3")
                                 .arg(kAliasName, QString::fromStdString(engine::ConfigFilePath()),
                                      ReasonOf(std::current_exception())));
    }
}

// A knowledge base in the original table format is converted once when it is first opened,
// which takes a while for a large one: the gauge moves on from 50 towards 75 meanwhile.
class ConversionOnSplash
{
public:
    explicit ConversionOnSplash(TSplashScreen& splash)
    {
        engine::SetConversionProgress([&splash, shown = -1](std::uint64_t done, std::uint64_t total) mutable {
            const int percent = 50 + int(total ? done * 25 / total : 25);
            if (percent != shown) {
                shown = percent;
                SetProgress(splash, percent);
            }
        });
    }
    ~ConversionOnSplash() { engine::SetConversionProgress({}); }
    ConversionOnSplash(const ConversionOnSplash&) = delete;
    ConversionOnSplash& operator=(const ConversionOnSplash&) = delete;
};

// Called while the failure is being handled: its reason comes from the current exception.
EStartupFailed CannotOpen(const String& programDir, const String& advice = String())
{
    String text = QStringLiteral("The knowledge base %1 cannot be opened.\n\n%2")
                      .arg(programDir + kTableFileName, ReasonOf(std::current_exception()));
    if (!advice.isEmpty()) {
        text += QStringLiteral("\n\n") + advice;
    }
    return EStartupFailed(text);
}

// For a file that opened but is not laid out as the knowledge base is: a table made by hand or
// by another program (a CSV file imported with SQLite's shell has no index and only texts).
const String kRebuildAdvice = QStringLiteral(
    "Its table does not have the fields, types and index Vellumar reads: rebuild it with vellumar-qadb.");

void CreateMainWindow(const String& programDir, TSplashScreen& splash)
{
    const ConversionOnSplash progress(splash);
    try {
        Application->CreateForm(&MainForm);
    } catch (const EDatabaseError&) {
        throw CannotOpen(programDir, kRebuildAdvice);
    } catch (const EDBEngineError& error) {
        const bool notLaidOut = error.ErrorCode() == engine::kIndexNotFound || error.ErrorCode() == engine::kNotATable;
        throw CannotOpen(programDir, notLaidOut ? kRebuildAdvice : String());
    } catch (...) {
        throw CannotOpen(programDir);
    }
}

int Run()
{
    // Created directly, not as a form of the application, so it never becomes the main window.
    auto splash = std::make_unique<TSplashScreen>(Application);
    try {
        splash->Show();
        // Lets the window system map the splash, so the repaints below reach the screen.
        Application->ProcessMessages();
        splash->Gauge1->SetProgress(25);
        // The whole window, just mapped, is painted at once; no message loop runs yet.
        splash->Repaint();
        const String programDir = ProgramDirectory();
        RegisterAlias(programDir);
        SetProgress(*splash, 50);
        CreateMainWindow(programDir, *splash);
        SetProgress(*splash, 75);
        Application->CreateForm(&OptionsForm);
        SetProgress(*splash, 100);
        splash->Hide();
        splash.reset();
    } catch (...) {
        // The splash stays on top; it must not hide the box that says why start-up stopped.
        splash.reset();
        Application->MessageBox(ReasonOf(std::current_exception()), Application->Title(),
                                MB_OK | MB_ICONSTOP);
        return 1;
    }
    Application->Run();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before any window system is asked for, so they work on a console.
    if (const std::optional<int> exitCode = AnswerInformationOption(argc, argv)) {
        return *exitCode;
    }
    TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Vellumar"));
    application.SetIcon(LogoResource());
    application.SetDesktopFileName(QStringLiteral("org.example.Vellumar"));
    return Run();
}
