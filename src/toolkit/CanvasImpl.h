#pragma once

// Toolkit-private: what a canvas draws on. Either a painter attached for one paint event, or a
// bitmap's image on which the canvas opens its own painter when it first draws and closes it
// before anyone reads the pixels.
#include "toolkit/Canvas.h"

#include <QImage>
#include <QPainter>

#include <memory>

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
