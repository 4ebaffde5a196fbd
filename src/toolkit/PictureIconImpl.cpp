/*
 * Supplies an icon's pixels from two versions of one picture, the second coming from a future.
 * Size and pixel requests go through Finer, which blocks until the worker is done and then
 * remembers the answer; Best picks the version and Fitted the size.
 */
#include "toolkit/PictureIconImpl.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace {

class PictureIconEngine : public QIconEngine
{
public:
    PictureIconEngine(const QImage& picture, std::shared_future<std::optional<QImage>> finer,
                      const QSize& finerSize)
        : m_picture(picture), m_finer(std::move(finer)), m_finerSize(finerSize)
    {
    }

    // The copy shares the worker's result through the shared future, so nothing is drawn again.
    QIconEngine* clone() const override { return new PictureIconEngine(*this); }

    QString key() const override { return QStringLiteral("vellumar-picture"); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes{m_picture.size()};
        if (Finer()) {
            sizes.append(m_finerSize);
        }
        return sizes;
    }

    // As Qt's own icons: the picture as it is where it fits, else brought down to fit.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return Fitted(Best(size).size(), size);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const QImage& best = Best(size);
        const QSize fitted = Fitted(best.size(), size);
        QPixmap pixmap = QPixmap::fromImage(
            fitted == best.size() ? best
                                  : best.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        if (mode != QIcon::Normal) {
            // Disabled and selected looks come from the style, as for any other icon.
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Pixels are requested at device resolution and placed in logical units. At ratio 2 a
        // 16x16 rect asks for 32x32; if 32x16 comes back, it is shown as 16x8, 4 below the top.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QPixmap pixels = pixmap(rect.size() * ratio, mode, state);
        const QSize shown = pixels.size().scaled(rect.size(), Qt::KeepAspectRatio);
        const QRect target(rect.x() + (rect.width() - shown.width()) / 2,
                           rect.y() + (rect.height() - shown.height()) / 2, shown.width(), shown.height());
        painter->drawPixmap(target, pixels);
    }

private:
    static QSize Fitted(const QSize& picture, const QSize& room)
    {
        // A picture that fits is never enlarged here; 64x32 in a room of 32x32 becomes 32x16.
        return picture.boundedTo(room) == picture ? picture : picture.scaled(room, Qt::KeepAspectRatio);
    }

    // Waits for the worker the first time.
    const QImage* Finer()
    {
        if (!m_finerImage) {
            // get() on a future without shared state is undefined, hence the valid() test.
            m_finerImage = m_finer.valid() ? m_finer.get() : std::nullopt;
            if (!m_finerImage) {
                // A null image records that the answer is in and there is no finer picture; an
                // empty optional means nobody has asked yet.
                m_finerImage = QImage();
            }
        }
        return m_finerImage->isNull() ? nullptr : &*m_finerImage;
    }

    // The smallest picture that fills `size`, or else the largest there is.
    const QImage& Best(const QSize& size)
    {
        const QImage* finer = Finer();
        const bool fits = m_picture.width() >= size.width() && m_picture.height() >= size.height();
        // With 32x32 and a finer 64x64, a request for 24x24 takes the first, while 48x48 and
        // 100x100 take the finer.
        return finer && !fits ? *finer : m_picture;
    }

    QImage m_picture;
    std::shared_future<std::optional<QImage>> m_finer;
    // Only reported by availableSizes; scaling goes by the image's real size.
    QSize m_finerSize;
    std::optional<QImage> m_finerImage;
};

} // namespace

QIcon PictureIcon(const QImage& picture, std::shared_future<std::optional<QImage>> finer,
                  const QSize& finerSize)
{
    // QIcon takes ownership of the engine.
    return QIcon(new PictureIconEngine(picture, std::move(finer), finerSize));
}
