#pragma once

// An off-screen picture with its own canvas. Pictures the program ships are registered by name
// as XPM text (see BitmapResources.h) and loaded with LoadFromResourceName.
#include "system/String.h"
#include "toolkit/Canvas.h"

#include <memory>

class QImage;

class TBitmap
{
public:
    TBitmap();
    virtual ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    // A copy of the picture and its size (not the canvas state).
    void Assign(const TBitmap& source);

    int Width() const;
    int Height() const;
    // Resizing keeps the overlapping part of the picture; new pixels are white.
    void SetWidth(int width);
    void SetHeight(int height);
    void SetSize(int width, int height);
    bool Empty() const;

    TCanvas& Canvas() { return *m_canvas; }
    const TCanvas& Canvas() const { return *m_canvas; }

    // Loads a registered picture; names match without regard to case. Throws EResNotFound
    // with the platform's message when no picture of that name is registered.
    void LoadFromResourceName(const String& name);
    // Files in the common picture formats (BMP, PNG, XPM); throws EConvertError naming the
    // file when it is missing or unreadable, leaving the picture as it was. SaveToFile writes
    // by the file's extension and answers false when it cannot.
    void LoadFromFile(const String& fileName);
    bool SaveToFile(const String& fileName) const;

    // The colour drawn transparent when the bitmap is a glyph: its bottom-left pixel.
    TColor TransparentColor() const;

    // Toolkit side: the pixels (32-bit RGB). Ends any drawing in progress first.
    QImage& Image();
    const QImage& Image() const;

private:
    class BitmapCanvas;
    // Reading or replacing the pixels needs the canvas's own painter closed.
    void FlushCanvas() const;

    std::unique_ptr<QImage> m_image;
    std::unique_ptr<TCanvas> m_canvas;
};
