// Vellumar's entry: the splash while the alias is registered and the main window is built, then
// the message loop until the main window closes.
#include "CommandLine.h"
#include "forms/Logo.h"
#include "forms/Main.h"
#include "forms/Options.h"
#include "components/Aliasman.h"
#include "engine/Configuration.h"
#include "forms/Splash.h"
#include "system/ModuleFile.h"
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
    return programFile.left(last + 1);
}

void SetProgress(TSplashScreen& splash, int percent)
{
    splash.Gauge1->SetProgress(percent);
    // No message loop runs yet, so the window is painted here and now.
    splash.Repaint();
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

void CreateMainWindow(const String& programDir)
{
    try {
        Application->CreateForm(&MainForm);
    } catch (...) {
        throw EStartupFailed(QStringLiteral("The knowledge base %1 cannot be opened.\n\n%2")
                                 .arg(programDir + kTableFileName, ReasonOf(std::current_exception())));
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
        SetProgress(*splash, 25);
        const String programDir = ProgramDirectory();
        RegisterAlias(programDir);
        SetProgress(*splash, 50);
        CreateMainWindow(programDir);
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
