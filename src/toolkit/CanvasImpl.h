#pragma once

// Toolkit-private: what a canvas draws on. Either a painter attached for one paint event, or a
// bitmap's image on which the canvas opens its own painter when it first draws and closes it
// before anyone reads the pixels.
#include "toolkit/Canvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <memory>
#include <optional>

struct TCanvas::Impl
{
    QPainter* attached{nullptr};
    QImage* image{nullptr};
    std::unique_ptr<QPainter> own;

    // The painter to draw with, or null when there is nothing to draw on.
    QPainter* Painter()
    {
        if (attached) {
            return attached;
        }
        if (!image || image->isNull()) {
            return nullptr;
        }
        if (!own) {
            own = std::make_unique<QPainter>(image);
        }
        return own.get();
    }

    // Ends the bitmap's own painter so its pixels can be read or the image replaced.
    void Flush() { own.reset(); }

    // The Qt font and metrics of a TFont, kept while the TFont stays the same: building them
    // for every text call would dominate painting a grid full of cells.
    struct FontEntry
    {
        String name;
        int height{0};
        unsigned style{0};
        int pitch{0};
        int quality{0};
        QFont font;
        std::optional<QFontMetrics> metrics;
    };
    std::optional<FontEntry> fontCache;

    const FontEntry& FontFor(const TFont& font);

    // Device pixels per logical pixel of what the canvas draws on: above 1 for a control's
    // buffer on a high-resolution screen, 1 for bitmaps.
    qreal PixelRatio() const
    {
        if (attached && attached->device()) {
            return attached->device()->devicePixelRatioF();
        }
        return image && !image->isNull() ? image->devicePixelRatio() : 1.0;
    }

    // The image behind the canvas when its pixels can be read and written directly.
    QImage* DirectImage()
    {
        if (attached) {
            return nullptr;
        }
        Flush();
        return image && !image->isNull() ? image : nullptr;
    }
};
