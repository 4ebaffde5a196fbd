/*
 * Turns the toolkit's colours and fonts into Qt objects and back, and helps painting stay sharp on
 * screens with more than one device pixel per logical pixel. Colours pass through ColorToRGB
 * before Qt sees them, so palette, fonts and lines share one scheme. Fonts go through a table of
 * family names first and get their pixel size last, because that size may have to be measured. The
 * image helpers share the pixel ratio as their common input and keep no state between calls.
 */
#include "toolkit/GraphicsImpl.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QHash>

#include <cmath>

QColor ToQColor(TColor color)
{
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

// Alpha is dropped, and a system colour does not survive the round trip: clBtnFace goes out
// through ToQColor and comes back as plain 0xC0C0C0.
TColor FromQColor(const QColor& color)
{
    return RGB(color.red(), color.green(), color.blue());
}

QPalette SystemColorPalette()
{
    QPalette palette;
    const struct
    {
        QPalette::ColorRole role;
        TColor color;
    } roles[] = {
        {QPalette::Window, clBtnFace},
        {QPalette::WindowText, clWindowText},
        {QPalette::Base, clWindow},
        {QPalette::AlternateBase, clWindow},
        {QPalette::Text, clWindowText},
        {QPalette::Button, clBtnFace},
        {QPalette::ButtonText, clBtnText},
        {QPalette::BrightText, clHighlightText},
        {QPalette::Light, clBtnHighlight},
        {QPalette::Midlight, clBtnFace},
        {QPalette::Mid, clBtnShadow},
        {QPalette::Dark, clBtnShadow},
        {QPalette::Shadow, clWindowFrame},
        {QPalette::Highlight, clHighlight},
        {QPalette::HighlightedText, clHighlightText},
    };
    // Each role is set for all three groups, so no colour that Qt derives by itself is left for
    // these roles.
    for (const auto& r : roles) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, r.role, ToQColor(r.color));
        }
    }
    // This has to follow the loop above, which has just given the disabled group the normal text
    // colours; run earlier, the grey would be overwritten.
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Disabled, role, ToQColor(clGrayText));
    }
    return palette;
}

namespace {

// The family to ask Qt for, and whether the face is bold even when the TFont's style is not.
struct FamilyMapping
{
    QString family;
    bool bold{false};
};

// The table's keys are lower case, so the lookup ignores case. A name that is not in the table is
// passed on as it was given, not bold.
FamilyMapping MapFamily(const QString& name)
{
    static const QHash<QString, FamilyMapping> kMap = {
        {QStringLiteral("ms sans serif"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("arial"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("helvetica"), {QStringLiteral("Liberation Sans")}},
        {QStringLiteral("small fonts"), {QStringLiteral("Liberation Sans")}},
        // The platform's System font is a bold sans-serif face.
        {QStringLiteral("system"), {QStringLiteral("Liberation Sans"), true}},
        {QStringLiteral("ms serif"), {QStringLiteral("Liberation Serif")}},
        {QStringLiteral("times new roman"), {QStringLiteral("Liberation Serif")}},
        {QStringLiteral("courier"), {QStringLiteral("Liberation Mono")}},
        {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono")}},
        {QStringLiteral("fixedsys"), {QStringLiteral("Liberation Mono"), true}},
        {QStringLiteral("terminal"), {QStringLiteral("Liberation Mono")}},
    };
    const auto it = kMap.find(name.toLower());
    return it == kMap.end() ? FamilyMapping{name} : it.value();
}

// Pixel size that gives a cell height (ascent + descent) of `cell` pixels in this family.
int PixelSizeForCellHeight(QFont font, int cell)
{
    font.setPixelSize(cell);
    const int measured = QFontMetrics(font).height();
    if (measured <= 0) {
        return cell;
    }
    // Scales by the measured proportion, assuming height grows evenly with pixel size: if 20
    // pixels measure 23 high, the result is 20 * 20 / 23 = 17.4, rounded to 17. The lower limit of
    // 1 matters because Qt rejects a pixel size of zero.
    return std::max(1, static_cast<int>(std::lround(static_cast<double>(cell) * cell / measured)));
}

} // namespace

QString DefaultFontFamily()
{
    return MapFamily(TFont().Name()).family;
}

QFont ToQFont(const TFont& font)
{
    const FamilyMapping mapping = MapFamily(font.Name());
    QFont qfont(mapping.family);
    qfont.setStyleHint(font.Pitch() == fpFixed ? QFont::Monospace : QFont::SansSerif);
    qfont.setFixedPitch(font.Pitch() == fpFixed);
    const TFontStyles style = font.Style();
    // A bold face from the table stays bold whatever the style says; leaving out fsBold cannot
    // make it lighter.
    qfont.setBold(mapping.bold || style.Contains(fsBold));
    qfont.setItalic(style.Contains(fsItalic));
    qfont.setUnderline(style.Contains(fsUnderline));
    qfont.setStrikeOut(style.Contains(fsStrikeOut));
    // Bitmap-like rendering of small text: hinting to full pixels keeps metrics stable.
    qfont.setHintingPreference(QFont::PreferFullHinting);
    qfont.setKerning(false);
    // fqDefault sets no strategy and so leaves the choice to Qt.
    if (font.Quality() == fqNonAntialiased) {
        qfont.setStyleStrategy(QFont::NoAntialias);
    } else if (font.Quality() == fqAntialiased) {
        qfont.setStyleStrategy(QFont::PreferAntialias);
    }
    // The size comes after family and style because the cell height is measured on this very font,
    // and bold or italic can change the metrics. A height of 0 is not a usable pixel size and
    // falls back to the default of 13 pixels.
    const int height = font.Height();
    if (height < 0) {
        qfont.setPixelSize(-height);
    } else if (height > 0) {
        qfont.setPixelSize(PixelSizeForCellHeight(qfont, height));
    } else {
        qfont.setPixelSize(-TFont::kDefaultHeight);
    }
    return qfont;
}

void AssignQFont(TFont& font, const QFont& qfont, const QColor& color)
{
    // Everything is gathered in a separate font and handed over by one Assign, so the target's
    // OnChange runs at most once, and not at all if nothing differs.
    TFont chosen;
    chosen.SetName(qfont.family());
    // Qt reports -1 here when the font was set in points; then SetSize does the conversion, for
    // example 10 points to a height of -13.
    if (qfont.pixelSize() > 0) {
        chosen.SetHeight(-qfont.pixelSize());
    } else {
        chosen.SetSize(static_cast<int>(std::lround(qfont.pointSizeF())));
    }
    TFontStyles style;
    if (qfont.bold()) {
        style.Include(fsBold);
    }
    if (qfont.italic()) {
        style.Include(fsItalic);
    }
    if (qfont.underline()) {
        style.Include(fsUnderline);
    }
    if (qfont.strikeOut()) {
        style.Include(fsStrikeOut);
    }
    chosen.SetStyle(style);
    // The pitch is kept from the old font, as is the colour when the given one is invalid.
    chosen.SetPitch(font.Pitch());
    chosen.SetColor(color.isValid() ? FromQColor(color) : font.Color());
    font.Assign(chosen);
}

QSize DevicePixels(const QSize& size, qreal ratio)
{
    // Rounding up ensures that a partly covered pixel at the right or bottom still has room: 5 x 3
    // at ratio 1.5 gives 8 x 5.
    return {int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))};
}

QImage DeviceImage(const QSize& size, qreal ratio)
{
    // The pixels start out uninitialised, so the caller must fill or fully paint the image. With
    // the ratio set, a painter on it works in logical coordinates.
    QImage image(DevicePixels(size, ratio), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    return image;
}

// The transform, clipping and opacity are not carried over; a caller that needs them sets them
// itself.
void PaintLike(QPainter& into, const QPainter& like)
{
    into.setFont(like.font());
    into.setPen(like.pen());
    into.setBrush(like.brush());
    into.setBackground(like.background());
    into.setLayoutDirection(like.layoutDirection());
    into.setRenderHints(like.renderHints());
}

namespace {

// Makes four pixels of each one. A corner takes the colour of its two adjoining neighbours when
// they agree, otherwise that of the centre, so no new colours arise. The result has no alpha
// channel.
QImage Scale2x(const QImage& source)
{
    const QImage in = source.convertToFormat(QImage::Format_RGB32);
    const int w = in.width();
    const int h = in.height();
    QImage out(w * 2, h * 2, QImage::Format_RGB32);
    // Coordinates beyond the border are clamped, so a pixel at the edge sees itself as its missing
    // neighbour.
    auto at = [&in, w, h](int x, int y) {
        return reinterpret_cast<const QRgb*>(in.constScanLine(std::clamp(y, 0, h - 1)))[std::clamp(x, 0, w - 1)];
    };
    for (int y = 0; y < h; ++y) {
        auto* top = reinterpret_cast<QRgb*>(out.scanLine(2 * y));
        auto* bottom = reinterpret_cast<QRgb*>(out.scanLine(2 * y + 1));
        for (int x = 0; x < w; ++x) {
            const QRgb e = at(x, y);
            const QRgb b = at(x, y - 1);
            const QRgb d = at(x - 1, y);
            const QRgb f = at(x + 1, y);
            const QRgb hh = at(x, y + 1);
            // Without this test single-pixel lines and flat areas would be eaten away. Example:
            // above and left black, centre, right and below white; both pairs differ, so only the
            // top left corner turns black.
            const bool edge = b != hh && d != f;
            top[2 * x] = edge && d == b ? d : e;
            top[2 * x + 1] = edge && b == f ? f : e;
            bottom[2 * x] = edge && d == hh ? d : e;
            bottom[2 * x + 1] = edge && hh == f ? f : e;
        }
    }
    return out;
}

} // namespace

QImage UpscalePicture(const QImage& picture, const QSize& deviceSize)
{
    if (picture.isNull() || picture.size() == deviceSize) {
        return picture;
    }
    // Doubling pays only when both sides grow by more than a quarter: 16 x 16 to 24 x 24 is
    // doubled to 32 and then reduced, while 16 x 16 to 20 x 20 is scaled directly.
    const bool larger = deviceSize.width() > picture.width() * 5 / 4 && deviceSize.height() > picture.height() * 5 / 4;
    const QImage base = larger ? Scale2x(picture) : picture.convertToFormat(QImage::Format_RGB32);
    return base.size() == deviceSize ? base : base.scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

void FillHairline(QPainter& painter, const QRect& line, const QColor& color)
{
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    if (ratio == std::floor(ratio)) {
        painter.fillRect(line, color);
        return;
    }
    // A whole number of device pixels in logical units: at ratio 1.5 it is 1 / 1.5, exactly one
    // device pixel. The start is rounded to a device pixel as well, so logical 3 lands on device
    // pixel 5.
    const qreal thickness = std::floor(ratio) / ratio;
    auto snap = [ratio](int logical) { return std::round(logical * ratio) / ratio; };
    // The long side is measured between two snapped ends, so lines that meet at a logical
    // coordinate also meet on the device. The + 1 is needed because QRect's right and bottom lie
    // on the last pixel, not after it.
    if (line.height() == 1) {
        painter.fillRect(QRectF(snap(line.left()), snap(line.top()), snap(line.right() + 1) - snap(line.left()), thickness), color);
    } else {
        painter.fillRect(QRectF(snap(line.left()), snap(line.top()), thickness, snap(line.bottom() + 1) - snap(line.top())), color);
    }
}
