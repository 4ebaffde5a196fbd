/*
 * Gives a push button its picture, either drawn in code for a predefined kind or cut from a strip
 * the caller supplies. Changes of kind, glyph or image count lead to UpdateIcon, which builds the
 * whole Qt icon anew from the stored state. Setting a glyph switches the kind to bkCustom;
 * choosing another kind keeps the glyph stored but unused until the kind is bkCustom again.
 */
#include "toolkit/BitBtn.h"

#include "toolkit/BitmapResourcesImpl.h"
#include "toolkit/GlyphImpl.h"
#include "toolkit/GraphicsImpl.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>

#include <algorithm>
#include <array>
#include <vector>

namespace {

struct KindTraits
{
    const char* caption;
    TModalResult modalResult;
};

// The platform's caption and modal result of each kind, by TBitBtnKind.
constexpr std::array<KindTraits, 11> kKinds = {{
    {"", mrNone},
    {"OK", mrOk},
    {"Cancel", mrCancel},
    {"&Help", mrNone},
    {"&Yes", mrYes},
    {"&No", mrNo},
    {"&Close", mrNone},
    {"Abort", mrAbort},
    {"&Retry", mrRetry},
    {"&Ignore", mrIgnore},
    {"&All", mrAll},
}};

// The side in logical pixels; the coordinates in KindPixmap are laid out for this size.
constexpr int kGlyphSize = 18;

// The kinds' pictures, drawn rather than shipped: a green tick, a red cross, a blue question
// mark, a door arrow, a circled bar and a curved arrow.
QPixmap KindPixmap(TBitBtnKind kind, qreal ratio)
{
    QPixmap pixmap(DevicePixels(QSize(kGlyphSize, kGlyphSize), ratio));
    // With the ratio set, the painter works in logical units, so the same coordinates serve every
    // ratio.
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor green(0, 128, 0);
    const QColor red(192, 0, 0);
    const QColor blue(0, 0, 160);
    const auto tick = [&p](QColor colour, qreal dx) {
        QPainterPath path;
        path.moveTo(2 + dx, 9);
        path.lineTo(6 + dx, 14);
        path.lineTo(15 + dx, 3);
        p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    };
    switch (kind) {
    case bkOK:
    case bkYes:
        tick(green, 0);
        break;
    case bkAll:
        // The shifts put the ticks' points at x 0 to 13 and 5 to 18, so the two overlap side by
        // side.
        tick(green, -2);
        tick(green, 3);
        break;
    case bkCancel:
    case bkAbort:
        p.setPen(QPen(red, 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(4, 4, 14, 14);
        p.drawLine(14, 4, 4, 14);
        break;
    case bkNo:
    case bkIgnore:
        p.setPen(QPen(red, 2));
        p.drawEllipse(QRectF(2.5, 2.5, 13, 13));
        p.drawLine(5, 13, 13, 5);
        break;
    case bkHelp: {
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(17);
        font.setBold(true);
        p.setFont(font);
        p.setPen(blue);
        p.drawText(QRect(0, 0, kGlyphSize, kGlyphSize), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case bkClose:
        p.setPen(QPen(QColor(128, 128, 0), 1.5));
        p.drawRect(QRectF(3.5, 1.5, 9, 15));
        p.setPen(QPen(blue, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(8, 9, 16, 9);
        p.drawLine(16, 9, 13, 6);
        p.drawLine(16, 9, 13, 12);
        break;
    case bkRetry:
        p.setPen(QPen(green, 2.5, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: the arc
        // starts at the top, (9, 3), where the arrowhead sits, and runs three quarters round.
        p.drawArc(QRectF(3, 3, 12, 12), 90 * 16, 270 * 16);
        p.drawLine(9, 3, 12, 1);
        p.drawLine(9, 3, 12, 6);
        break;
    case bkCustom:
        break;
    }
    return pixmap;
}

// Cuts one image out of the strip and makes its background transparent. An index past the last
// image gives a null pixmap, which UpdateIcon takes as "no such image".
QPixmap GlyphPixmap(const TBitmap& glyph, int numGlyphs, int index, qreal ratio)
{
    const int count = GlyphImageCount(glyph, numGlyphs);
    if (count == 0 || index >= count) {
        return {};
    }
    const int w = glyph.Width() / count;
    // A strip 32 wide with two images gives w = 16, so index 1 starts at x 16. ARGB32 makes each
    // pixel a QRgb, as the loop below needs.
    QImage image = PictureAtRatio(glyph.Image(), QRect(index * w, 0, w, glyph.Height()), ratio)
                       .convertToFormat(QImage::Format_ARGB32);
    // The colour comes from the whole strip, so its images share one background. Alpha is forced
    // to opaque on both sides of the comparison, leaving only red, green and blue to decide.
    const QRgb transparent = ToQColor(glyph.TransparentColor()).rgb() | 0xFF000000u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] | 0xFF000000u) == transparent) {
                line[x] = 0;
            }
        }
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

QPixmap KindGlyph(TBitBtnKind kind, qreal ratio)
{
    return KindPixmap(kind, ratio);
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), m_glyph(std::make_unique<TBitmap>())
{
}

TBitBtn::~TBitBtn() = default;

void TBitBtn::SetKind(TBitBtnKind kind)
{
    if (kind == m_kind) {
        return;
    }
    m_kind = kind;
    if (kind != bkCustom) {
        // Kinds without a role clear the one before: going from bkOK to bkClose ends the default
        // role. A change to bkCustom skips this block and keeps roles, caption and modal result.
        SetDefault(kind == bkOK || kind == bkYes);
        SetCancel(kind == bkCancel || kind == bkNo);
        // The enum value is the row number, so bkOK, 1, finds "OK" and mrOk; the table must keep
        // the enum's order.
        const KindTraits& traits = kKinds[static_cast<std::size_t>(kind)];
        // While a description loads, a caption it already set wins over the kind's.
        if (!ComponentState().Contains(csLoading) || Caption().isEmpty()) {
            SetCaption(QString::fromLatin1(traits.caption));
        }
        SetModalResult(traits.modalResult);
    }
    UpdateIcon();
}

void TBitBtn::SetGlyph(const TBitmap& glyph)
{
    m_glyph->Assign(glyph);
    // Only the picture changes; caption, modal result and roles of the former kind stay.
    m_kind = bkCustom;
    UpdateIcon();
}

void TBitBtn::SetNumGlyphs(int value)
{
    value = std::clamp(value, 1, 4);
    if (value != m_numGlyphs) {
        m_numGlyphs = value;
        UpdateIcon();
    }
}

void TBitBtn::UpdateIcon()
{
    // Pictures for the screen's own resolution as well, so a high-resolution screen does not
    // show them enlarged.
    QIcon icon;
    const qreal screenRatio = Button()->devicePixelRatioF();
    std::vector<qreal> ratios{1.0};
    if (screenRatio != 1.0) {
        ratios.push_back(screenRatio);
    }
    if (m_kind != bkCustom) {
        for (const qreal ratio : ratios) {
            icon.addPixmap(KindPixmap(m_kind, ratio));
        }
        Button()->setIconSize(QSize(kGlyphSize, kGlyphSize));
    } else if (!m_glyph->Empty()) {
        for (const qreal ratio : ratios) {
            icon.addPixmap(GlyphPixmap(*m_glyph, m_numGlyphs, 0, ratio));
            // Null for a strip of one image; Qt then derives the disabled look from the normal
            // picture.
            const QPixmap disabled = GlyphPixmap(*m_glyph, m_numGlyphs, 1, ratio);
            if (!disabled.isNull()) {
                icon.addPixmap(disabled, QIcon::Disabled);
            }
        }
        // Measured at ratio 1, because the icon size is in logical pixels.
        Button()->setIconSize(GlyphPixmap(*m_glyph, m_numGlyphs, 0, 1.0).size());
    }
    // For bkCustom without a glyph the icon is empty, which removes an earlier picture.
    Button()->setIcon(icon);
}

void TBitBtn::Click()
{
    // With a form to close, TButton::Click is not reached; without one the click goes the usual
    // way.
    if (m_kind == bkClose) {
        if (TForm* form = ParentForm()) {
            form->Close();
            return;
        }
    }
    TButton::Click();
}
