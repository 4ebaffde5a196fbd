/*
 * Holds a picture as a QImage together with a canvas that paints into it. The canvas keeps that
 * QImage's address, so loading, assigning and resizing replace the content and never the object.
 * Pending canvas work is flushed before the pixels are handed out or replaced.
 */
#include "toolkit/Bitmap.h"

#include "toolkit/BitmapResourcesImpl.h"
#include "toolkit/CanvasImpl.h"
#include "toolkit/Exceptions.h"
#include "toolkit/GraphicsImpl.h"

#include <QFileInfo>
#include <QImageReader>

// Derives from TCanvas to reach its m_impl, which it points at the bitmap's image.
class TBitmap::BitmapCanvas : public TCanvas
{
public:
    explicit BitmapCanvas(QImage* image) { m_impl->image = image; }
    void Flush() { m_impl->Flush(); }
};

TBitmap::TBitmap()
    : m_image(std::make_unique<QImage>()), m_canvas(std::make_unique<BitmapCanvas>(m_image.get()))
{
}

TBitmap::~TBitmap()
{
    // The canvas's painter works on the image, so it goes first.
    m_canvas.reset();
}

void TBitmap::FlushCanvas() const
{
    // The cast holds because the constructor makes m_canvas a BitmapCanvas.
    static_cast<BitmapCanvas&>(*m_canvas).Flush();
}

QImage& TBitmap::Image()
{
    FlushCanvas();
    return *m_image;
}

const QImage& TBitmap::Image() const
{
    FlushCanvas();
    return *m_image;
}

void TBitmap::Assign(const TBitmap& source)
{
    if (&source == this) {
        return;
    }
    FlushCanvas();
    // Shared until either side is drawn on, so a copy of a picture the program draws is still
    // drawn for finer screens.
    *m_image = source.Image();
}

int TBitmap::Width() const
{
    return m_image->width();
}

int TBitmap::Height() const
{
    return m_image->height();
}

void TBitmap::SetWidth(int width)
{
    SetSize(width, Height());
}

void TBitmap::SetHeight(int height)
{
    SetSize(Width(), height);
}

void TBitmap::SetSize(int width, int height)
{
    width = std::max(0, width);
    height = std::max(0, height);
    if (width == Width() && height == Height()) {
        return;
    }
    FlushCanvas();
    // One zero side is enough to drop the whole picture.
    if (width == 0 || height == 0) {
        *m_image = QImage();
        return;
    }
    QImage resized(width, height, QImage::Format_RGB32);
    // QImage reports a failed allocation by being null; the old picture is still in place when
    // this throws.
    if (resized.isNull()) {
        throw EOutOfMemory(MessageText(toolkitmessages::kOutOfMemory));
    }
    // Growing from 10 to 20 wide keeps the old picture at the left and leaves the new columns
    // white.
    resized.fill(Qt::white);
    if (!m_image->isNull()) {
        QPainter painter(&resized);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(0, 0, *m_image);
    }
    *m_image = std::move(resized);
}

bool TBitmap::Empty() const
{
    return m_image->isNull();
}

void TBitmap::LoadFromResourceName(const String& name)
{
    std::optional<QImage> image = FindBitmapResource(name);
    // Checked before the image is touched, so an unknown name leaves the old picture.
    if (!image) {
        throw EResNotFound(MessageText(toolkitmessages::kResNotFound).arg(name));
    }
    FlushCanvas();
    *m_image = std::move(*image);
}

void TBitmap::LoadFromFile(const String& fileName)
{
    QImageReader reader(fileName);
    QImage image = reader.read();
    if (image.isNull()) {
        throw EConvertError(
            QStringLiteral("Cannot read the picture %1: %2").arg(fileName, reader.errorString()));
    }
    FlushCanvas();
    *m_image = ToOpaqueBitmapImage(image);
}

bool TBitmap::SaveToFile(const String& fileName) const
{
    return !Empty() && Image().save(fileName);
}

TColor TBitmap::TransparentColor() const
{
    if (Empty()) {
        return clBlack;
    }
    // Row Height() - 1 is the bottom one, as QImage counts from the top; fromRgb ignores the
    // pixel's alpha.
    return FromQColor(QColor::fromRgb(Image().pixel(0, Height() - 1)));
}
