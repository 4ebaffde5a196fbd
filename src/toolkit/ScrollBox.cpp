/*
 * Puts a client widget inside a QScrollArea and keeps its size in step with the children placed on
 * it. Child additions, removals, moves, resizes, shows and hides reach UpdateRange through the
 * client, and viewport resizes reach it through a separate event filter. UpdateRange turns them
 * into a new client size, from which Qt derives the scroll ranges. Both sources call back into the
 * box, so the destructor cuts them off before the base class part is destroyed.
 */
#include "toolkit/ScrollBox.h"

#include "toolkit/ScrollAreaStyle.h"

#include <QChildEvent>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>

// The widget the children live on. It watches them move and resize so the scrolled range
// always covers every child.
class ScrollBoxClient : public QWidget
{
public:
    explicit ScrollBoxClient(TScrollBox* box) : m_box(box) {}

    // The box is going away: its widgets are torn down after its own part is gone.
    void Detach() { m_box = nullptr; }

protected:
    // Each widget added gets this object as its event filter, so its later geometry changes are
    // noticed here. A removal needs an update too, because the range may shrink.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                child->installEventFilter(this);
            }
            Changed();
        } else if (event->type() == QEvent::ChildRemoved) {
            Changed();
        }
        return QWidget::event(event);
    }

    // Qt has already stored the new geometry or hidden flag when it sends these events, so
    // UpdateRange reads current values. The event is merely observed and still goes on to the
    // child.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            Changed();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    void Changed()
    {
        if (m_box) {
            m_box->UpdateRange();
        }
    }

    TScrollBox* m_box;
};

namespace {

// Resizes of the viewport change how much of the client area must exist.
class ViewportWatcher : public QObject
{
public:
    ViewportWatcher(QObject* parent, std::function<void()> changed)
        : QObject(parent), m_changed(std::move(changed))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) {
            m_changed();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_changed;
};

} // namespace

TScrollBox::TScrollBox(TComponent* owner) : TWinControl(owner, new QScrollArea)
{
    QScrollArea* area = Area();
    // Leaves the client's size to UpdateRange; with true, Qt would resize the client itself.
    area->setWidgetResizable(false);
    area->setFrameShape(QFrame::Panel);
    area->setFrameShadow(QFrame::Sunken);
    area->setLineWidth(1);
    PaintScrollArea(area);
    m_client = new ScrollBoxClient(this);
    m_client->setAutoFillBackground(false);
    area->setWidget(m_client);
    m_viewportWatcher = new ViewportWatcher(area, [this] { UpdateRange(); });
    area->viewport()->installEventFilter(m_viewportWatcher);
    ForwardEventsFrom(area->viewport());
    SetControlStyle(ControlStyle() + TControlStyle{csAcceptsControls});
    SetColor(clBtnFace);
    SetBounds(0, 0, 185, 41);
}

TScrollBox::~TScrollBox()
{
    // Children removed during teardown would otherwise call UpdateRange on a box that is already
    // partly destroyed. The watcher holds the same pointer; deleting it early also takes it off
    // the area's child list, so it is not deleted twice.
    m_client->Detach();
    delete m_viewportWatcher;
}

QScrollArea* TScrollBox::Area() const
{
    return static_cast<QScrollArea*>(Widget());
}

QWidget* TScrollBox::ClientWidget() const
{
    return m_client;
}

TRect TScrollBox::ClientRect() const
{
    const QWidget* viewport = Area()->viewport();
    return Rect(0, 0, viewport->width(), viewport->height());
}

// Takes the far edges of the children and widens them to the viewport. A child at x 150 with width
// 100 ends at 250: in a viewport 183 wide the client becomes 250 wide, leaving 67 pixels to
// scroll. With the horizontal bar switched off it stays at 183.
void TScrollBox::UpdateRange()
{
    if (!m_client) {
        return;
    }
    int right = 0;
    int bottom = 0;
    for (QObject* object : m_client->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // isHidden tests the child's own state, so a child that was told to show counts even while
        // the box itself is not on screen.
        if (child && !child->isHidden()) {
            // QRect::right() is x + width - 1, hence the + 1.
            right = std::max(right, child->geometry().right() + 1);
            bottom = std::max(bottom, child->geometry().bottom() + 1);
        }
    }
    const QWidget* viewport = Area()->viewport();
    // Without a horizontal bar the client area is never wider than what is shown, and the same
    // for the vertical bar and the height.
    const int width = m_horzVisible ? std::max(right, viewport->width()) : viewport->width();
    const int height = m_vertVisible ? std::max(bottom, viewport->height()) : viewport->height();
    // A new size can make a bar appear, which shrinks the viewport and leads back here; equal
    // sizes end that round.
    if (m_client->width() != width || m_client->height() != height) {
        m_client->resize(width, height);
    }
}

void TScrollBox::SetHorzScrollBarVisible(bool value)
{
    if (value != m_horzVisible) {
        m_horzVisible = value;
        Area()->setHorizontalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // The policy just hides the bar; the client must also be cut to the viewport width, or it
        // could still be scrolled from code.
        UpdateRange();
    }
}

void TScrollBox::SetVertScrollBarVisible(bool value)
{
    if (value != m_vertVisible) {
        m_vertVisible = value;
        Area()->setVerticalScrollBarPolicy(value ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        UpdateRange();
    }
}

int TScrollBox::HorzScrollPosition() const
{
    return Area()->horizontalScrollBar()->value();
}

void TScrollBox::SetHorzScrollPosition(int value)
{
    // QScrollBar clamps the value to its range, so a position past the end scrolls to the end.
    Area()->horizontalScrollBar()->setValue(value);
}

int TScrollBox::VertScrollPosition() const
{
    return Area()->verticalScrollBar()->value();
}

void TScrollBox::SetVertScrollPosition(int value)
{
    Area()->verticalScrollBar()->setValue(value);
}

void TScrollBox::SetBorderStyle(TBorderStyle value)
{
    if (value != m_borderStyle) {
        m_borderStyle = value;
        Area()->setFrameShape(value == bsNone ? QFrame::NoFrame : QFrame::Panel);
    }
}

void TScrollBox::ScrollInView(TControl* control)
{
    // A null control, one without a widget and one outside this box are ignored.
    if (control && control->Widget() && m_client->isAncestorOf(control->Widget())) {
        Area()->ensureWidgetVisible(control->Widget(), 0, 0);
    }
}
