#include "system/ModuleFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

String ModuleFileName()
{
    // /proc answers before the application object exists and after it is gone.
    const QString self = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (!self.isEmpty()) {
        return self;
    }
    if (QCoreApplication::instance()) {
        return QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    }
    return {};
}

String OemToAnsi(const String& text)
{
    return text;
}
