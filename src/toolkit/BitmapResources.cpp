#include "toolkit/BitmapResources.h"

#include "toolkit/BitmapResourcesImpl.h"

#include <QByteArray>
#include <QHash>

namespace {

QHash<QString, QImage>& Registry()
{
    static QHash<QString, QImage> registry;
    return registry;
}

} // namespace

bool RegisterBitmapResource(const String& name, std::span<const char* const> xpmLines)
{
    // Rebuild the XPM file text so Qt's checked file parser reads it; the array form of the
    // reader trusts the header's counts and would run past a short array.
    QByteArray text("/* XPM */\nstatic const char* const image[] = {\n");
    for (const char* line : xpmLines) {
        if (!line) {
            return false;
        }
        text += '"';
        for (const char* c = line; *c; ++c) {
            if (*c == '"' || *c == '\\') {
                text += '\\';
            }
            text += *c;
        }
        text += "\",\n";
    }
    text += "};\n";
    QImage image;
    if (!image.loadFromData(text, "XPM") || image.isNull()) {
        return false;
    }
    Registry().insert(name.toUpper(), image.convertToFormat(QImage::Format_RGB32));
    return true;
}

bool BitmapResourceExists(const String& name)
{
    return Registry().contains(name.toUpper());
}

std::optional<QImage> FindBitmapResource(const String& name)
{
    const auto it = Registry().constFind(name.toUpper());
    if (it == Registry().constEnd()) {
        return std::nullopt;
    }
    return it.value();
}
