#include "toolkit/BitmapResources.h"

#include "toolkit/BitmapResourcesImpl.h"
#include "toolkit/GraphicsImpl.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>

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

namespace {

// The count at `text`, digits only, moved past; nothing for no digits or a count above `most`.
std::optional<int> ReadCount(const char*& text, int most)
{
    if (*text < '0' || *text > '9') {
        return std::nullopt;
    }
    long count = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        count = count * 10 + (*text - '0');
        if (count > most) {
            return std::nullopt;
        }
    }
    return int(count);
}

} // namespace

std::optional<XpmHeader> ReadXpmHeader(const char* line)
{
    constexpr int kMostSide = 4096;
    if (!line) {
        return std::nullopt;
    }
    const std::optional<int> width = ReadCount(line, kMostSide);
    const std::optional<int> height = width && *line == ' ' ? ReadCount(++line, kMostSide) : std::nullopt;
    const std::optional<int> colours = height && *line == ' ' ? ReadCount(++line, 256) : std::nullopt;
    if (!colours || *width == 0 || *height == 0 || *colours == 0 || std::strcmp(line, " 1") != 0) {
        return std::nullopt;
    }
    return XpmHeader{*width, *height, *colours};
}

namespace {

std::optional<QRgb> ReadHexColour(const char* text)
{
    QRgb rgb = 0;
    for (int i = 0; i < 6; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        rgb = rgb << 4 | QRgb(digit);
    }
    return text[6] == '\0' ? std::optional<QRgb>(0xFF000000u | rgb) : std::nullopt;
}

// The pictures the program draws and ships are all of one plain form: one character a pixel,
// every colour "#RRGGBB" and opaque. Those are read here straight into the opaque image Qt's
// parser and ToOpaqueBitmapImage would make of them, many times faster, since the logo alone
// is tens of thousands of pixels at start-up. Anything else answers nothing and goes to Qt.
std::optional<QImage> ReadPlainXpm(std::span<const char* const> xpmLines)
{
    const std::optional<XpmHeader> header = xpmLines.empty() ? std::nullopt : ReadXpmHeader(xpmLines[0]);
    if (!header || xpmLines.size() != std::size_t(1 + header->Colours + header->Height)) {
        return std::nullopt;
    }
    const int width = header->Width;
    const int height = header->Height;
    const int colours = header->Colours;
    std::array<std::optional<QRgb>, 256> palette{};
    for (int i = 1; i <= colours; ++i) {
        const char* line = xpmLines[i];
        // "k c #RRGGBB", the key a visible character other than the quote and the backslash.
        if (!line || line[0] <= ' ' || line[0] > '~' || line[0] == '"' || line[0] == '\\' ||
            std::strncmp(line + 1, " c #", 4) != 0) {
            return std::nullopt;
        }
        std::optional<QRgb>& entry = palette[static_cast<unsigned char>(line[0])];
        if (entry) {
            return std::nullopt;
        }
        entry = ReadHexColour(line + 5);
        if (!entry) {
            return std::nullopt;
        }
    }
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return std::nullopt;
    }
    for (int y = 0; y < height; ++y) {
        const char* row = xpmLines[1 + colours + y];
        if (!row) {
            return std::nullopt;
        }
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const std::optional<QRgb>& colour = palette[static_cast<unsigned char>(row[x])];
            if (row[x] == '\0' || !colour) {
                return std::nullopt;
            }
            pixels[x] = *colour;
        }
        if (row[width] != '\0') {
            return std::nullopt;
        }
    }
    return image;
}

// Rebuilds the XPM file text so Qt's checked file parser reads it; the array form of the
// reader trusts the header's counts and would run past a short array.
std::optional<QImage> ReadXpm(std::span<const char* const> xpmLines)
{
    if (std::optional<QImage> plain = ReadPlainXpm(xpmLines)) {
        return plain;
    }
    QByteArray text("/* XPM */\nstatic const char* const image[] = {\n");
    for (const char* line : xpmLines) {
        if (!line) {
            return std::nullopt;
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
        return std::nullopt;
    }
    return ToOpaqueBitmapImage(image);
}

std::optional<QImage> ReadXpm(const std::vector<std::string>& lines)
{
    std::vector<const char*> text;
    text.reserve(lines.size());
    for (const std::string& line : lines) {
        text.push_back(line.c_str());
    }
    return ReadXpm(text);
}

// A drawn picture and what it looked like at the ratios asked for so far.
struct Drawing
{
    PictureDrawing draw;
    std::map<qreal, QImage> drawn;
};

// By the cache key of the registered ratio-1 image: copies share it until they are changed,
// so a picture drawn on or replaced is no longer taken for the drawing.
QHash<qint64, Drawing>& Drawings()
{
    static QHash<qint64, Drawing> drawings;
    return drawings;
}

void Forget(const String& name)
{
    if (const auto it = Registry().constFind(name.toUpper()); it != Registry().constEnd()) {
        Drawings().remove(it.value().cacheKey());
    }
}

} // namespace

bool RegisterBitmapResource(const String& name, std::span<const char* const> xpmLines)
{
    std::optional<QImage> image = ReadXpm(xpmLines);
    if (!image) {
        return false;
    }
    Forget(name);
    Registry().insert(name.toUpper(), *image);
    return true;
}

bool RegisterDrawnBitmapResource(const String& name, PictureDrawing draw)
{
    std::optional<QImage> image = ReadXpm(draw(1.0));
    if (!image) {
        return false;
    }
    Forget(name);
    Registry().insert(name.toUpper(), *image);
    Drawings().insert(image->cacheKey(), Drawing{std::move(draw), {{1.0, *image}}});
    return true;
}

namespace {

// The drawing at `ratio`, when it comes out as large as the picture is there.
std::optional<QImage> DrawAt(const PictureDrawing& draw, const QSize& pictureSize, qreal ratio)
{
    std::optional<QImage> image = ReadXpm(draw(ratio));
    if (!image || image->size() != DevicePixels(pictureSize, ratio)) {
        return std::nullopt;
    }
    return image;
}

} // namespace

std::optional<QImage> DrawnPictureAt(const QImage& picture, const QRect& part, qreal ratio)
{
    if (ratio == 1.0) {
        return std::nullopt;
    }
    const auto it = Drawings().find(picture.cacheKey());
    if (it == Drawings().end()) {
        return std::nullopt;
    }
    Drawing& drawing = it.value();
    auto found = drawing.drawn.find(ratio);
    if (found == drawing.drawn.end()) {
        const std::optional<QImage> image = DrawAt(drawing.draw, picture.size(), ratio);
        if (!image) {
            return std::nullopt;
        }
        found = drawing.drawn.emplace(ratio, *image).first;
    }
    // Parts of a strip start where their first pixel falls; at a fractional ratio the last
    // part is moved in rather than cut short.
    const QImage& whole = found->second;
    const QSize size = DevicePixels(part.size(), ratio);
    const int left = std::min(int(std::floor(part.left() * ratio)), whole.width() - size.width());
    const int top = std::min(int(std::floor(part.top() * ratio)), whole.height() - size.height());
    return whole.copy(QRect(QPoint(std::max(0, left), std::max(0, top)), size));
}

std::optional<std::shared_future<std::optional<QImage>>> DrawnPictureLater(const QImage& picture, qreal ratio)
{
    if (ratio == 1.0) {
        return std::nullopt;
    }
    const auto it = Drawings().constFind(picture.cacheKey());
    if (it == Drawings().constEnd()) {
        return std::nullopt;
    }
    if (const auto found = it->drawn.find(ratio); found != it->drawn.end()) {
        std::promise<std::optional<QImage>> ready;
        ready.set_value(found->second);
        return ready.get_future().share();
    }
    // The worker gets its own copy of the drawing and touches nothing shared.
    return std::async(std::launch::async, [draw = it->draw, size = picture.size(),
                                           ratio] { return DrawAt(draw, size, ratio); })
        .share();
}

QImage PictureAtRatio(const QImage& picture, const QRect& part, qreal ratio)
{
    if (std::optional<QImage> drawn = DrawnPictureAt(picture, part, ratio)) {
        return *drawn;
    }
    const QImage pixels = part == picture.rect() ? picture : picture.copy(part);
    return UpscalePicture(pixels, DevicePixels(part.size(), ratio));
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
