#include "toolkit/ControlImpl.h"

#include "toolkit/GraphicsImpl.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <algorithm>
#include <vector>

// The painting of the widgets the toolkit paints itself: each paint event repaints the
// control's back buffer and copies it, and drawing done outside a paint event is shown at
// the end of the dispatch.

namespace {

// The controls whose canvases were handed out outside a paint event, with their widgets.
struct PendingEntry
{
    ControlPrivate* p;
    QPointer<QWidget> widget;
};
std::vector<PendingEntry>& PendingWidgets()
{
    static std::vector<PendingEntry> pending;
    return pending;
}

} // namespace

void FlushDirectPaints()
{
    auto pending = std::move(PendingWidgets());
    PendingWidgets().clear();
    for (PendingEntry& e : pending) {
        if (!e.widget) {
            continue;
        }
        e.p->directPending = false;
        if (e.p->canvas && e.p->canvas->Drew()) {
            e.p->canvas->Flush();
            e.p->blitOnly = true;
            e.widget->update();
        }
    }
}

void ForgetDirectPaint(ControlPrivate* p)
{
    auto& pending = PendingWidgets();
    pending.erase(
        std::remove_if(pending.begin(), pending.end(), [p](const PendingEntry& e) { return e.p == p; }),
        pending.end());
}

void QueueDirectPaint(ControlPrivate& p, QWidget* widget)
{
    if (p.directPending) {
        return;
    }
    p.directPending = true;
    const bool first = PendingWidgets().empty();
    PendingWidgets().push_back({&p, QPointer<QWidget>(widget)});
    if (first) {
        QTimer::singleShot(0, qApp, [] { FlushDirectPaints(); });
    }
}

ControlWidget::ControlWidget(QWidget* parent) : QWidget(parent)
{
}

void ControlWidget::paintEvent(QPaintEvent* event)
{
    if (TControl* control = TControl::FromWidget(this)) {
        control->Internals(kToolkit).PaintWidget(*control, *this, event->region());
    }
}

void ControlPrivate::PaintWidget(TControl& control, QWidget& widget, const QRegion& region)
{
    // The buffer has the screen's own pixels (two per logical pixel at ratio 2), so text,
    // lines and pictures are drawn at the screen's resolution instead of being enlarged.
    const qreal ratio = widget.devicePixelRatioF();
    const QSize size = DevicePixels(widget.size().expandedTo(QSize(1, 1)), ratio);
    if (!canvas) {
        control.PaintCanvas(kToolkit);
    }
    if (!(blitOnly && buffer.size() == size && buffer.devicePixelRatio() == ratio)) {
        canvas->Flush();
        if (buffer.size() != size || buffer.devicePixelRatio() != ratio) {
            buffer = DeviceImage(widget.size().expandedTo(QSize(1, 1)), ratio);
            canvas->Bind(&buffer);
        }
        buffer.fill(Qt::transparent);
        inPaint = true;
        RunGuardedDeferred([&control] { control.PaintBuffer(kToolkit); }, &paintFailing);
        inPaint = false;
        canvas->Flush();
    }
    blitOnly = false;
    QPainter painter(&widget);
    // One rectangle at a time: under a clip of several rectangles Qt's raster engine blends the
    // picture span by span and hands tall runs of spans to its thread pool, waiting for them;
    // under one rectangle it copies the lines itself.
    for (const QRect& rect : region) {
        painter.setClipRect(rect);
        painter.drawImage(0, 0, buffer);
    }
}
