#include "system/SettingsLocation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

namespace {

bool Writable(const QString& path)
{
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

// Replacing the file goes through a temporary file in its folder, so both must be writable.
bool CanKeepFileAt(const QString& fileName)
{
    const QFileInfo info(fileName);
    return Writable(info.absolutePath()) && (!info.exists() || Writable(info.absoluteFilePath()));
}

} // namespace

String UserSettingsFolder()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return base + QStringLiteral("/vellumar");
}

String WritableSettingsFile(const String& besideProgram)
{
    if (CanKeepFileAt(besideProgram)) {
        return besideProgram;
    }
    const QString folder = UserSettingsFolder();
    const QString userFile = folder + u'/' + QFileInfo(besideProgram).fileName();
    QDir().mkpath(folder);
    if (!QFileInfo::exists(userFile) && QFileInfo(besideProgram).isFile()) {
        // A copy keeps the read-only mode of an installed file; this one is the user's to change.
        // A failed copy leaves no file, and the program starts from its own defaults.
        if (QFile::copy(besideProgram, userFile)) {
            QFile::setPermissions(userFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                QFile::ReadOther);
        }
    }
    return userFile;
}
