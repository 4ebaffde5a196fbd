#include "toolkit/BitmapResources.h"

#include "toolkit/BitmapResourcesImpl.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

namespace {

QHash<QString, QImage>& Registry()
{
    static QHash<QString, QImage> registry;
    return registry;
}

bool SeeThrough(QRgb pixel)
{
    return qAlpha(pixel) < 128;
}

// Button face first, so a picture shown outside a glyph looks transparent on a plain window.
QRgb UnusedColour(const QImage& picture)
{
    QSet<QRgb> used;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (!SeeThrough(row[x])) {
                used.insert(row[x] | 0xFF000000u);
            }
        }
    }
    for (const QRgb candidate : {qRgb(192, 192, 192), qRgb(255, 0, 255), qRgb(0, 255, 255)}) {
        if (!used.contains(candidate)) {
            return candidate;
        }
    }
    // More candidates than used colours, so one of them is free.
    QRgb candidate = qRgb(0, 0, 1);
    while (used.contains(candidate)) {
        ++candidate;
    }
    return candidate;
}

} // namespace

QImage ToOpaqueBitmapImage(const QImage& picture)
{
    if (!picture.hasAlphaChannel()) {
        return picture.convertToFormat(QImage::Format_RGB32);
    }
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb bottomLeft = image.pixel(0, image.height() - 1);
    const QRgb ground = SeeThrough(bottomLeft) ? UnusedColour(image) : bottomLeft | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            row[x] = SeeThrough(row[x]) ? ground : row[x] | 0xFF000000u;
        }
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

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
    Registry().insert(name.toUpper(), ToOpaqueBitmapImage(image));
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
