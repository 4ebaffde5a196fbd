#pragma once

// Toolkit-private: the widgets behind controls, the canvas they paint through, and the
// conversions between Qt's input vocabulary and the platform's.
#include "toolkit/CanvasImpl.h"
#include "toolkit/Control.h"

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <exception>
#include <functional>

// Only the toolkit makes these: calls that take one are its internal calls between controls,
// forms, the application and the widgets behind them.
class ToolkitKey
{
};
inline constexpr ToolkitKey kToolkit{};

// The widget of controls the toolkit paints itself.
class ControlWidget : public QWidget
{
public:
    explicit ControlWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A canvas that draws into a control's back buffer. Inside a paint event the buffer is
// repainted in full and then copied to the screen; drawing outside one (a control that paints
// straight from a timer) lands in the same buffer and is shown at the end of the dispatch.
class BufferCanvas : public TCanvas
{
public:
    void Bind(QImage* image)
    {
        m_impl->Flush();
        m_impl->attached = nullptr;
        m_impl->image = image;
    }
    bool Drew() const { return m_impl->own != nullptr; }
    void Flush() { m_impl->Flush(); }
};

struct ControlPrivate
{
    QImage buffer;
    std::unique_ptr<BufferCanvas> canvas;
    bool inPaint{false};
    bool blitOnly{false};
    bool directPending{false};
    bool explicitCapture{false};
    bool toolkitPainted{false};
    bool paintFailing{false};
    // Qt has asked for the widget's accessibility interface. Before that no assistive technology
    // knows the widget, so a changed name has nobody to tell and goes onto the widget when Qt
    // asks; telling Qt anyway would start its accessibility bridge, with its wait for the
    // session bus, while the first window is still being built.
    bool accessibleInterfaceAsked{false};
    // The control as a windowed control while it is one, so the event filter needs no cast.
    TWinControl* windowed{nullptr};
    // The widget the toolkit paints for the control: its own, or a form's client area.
    const QWidget* paintedWidget{nullptr};

    void PaintWidget(TControl& control, QWidget& widget, const QRegion& region);
};

// The control each control's widget belongs to (ControlRegistry.cpp); TControl::FromWidget
// reads it.
void RegisterControlWidget(const QWidget* widget, TControl* control);
void UnregisterControlWidget(const QWidget* widget);

// Shows any drawing done on control canvases outside paint events. Called at the end of every
// dispatch into the toolkit and once more from the event loop.
void FlushDirectPaints();
// True while a menu is open or shows the hint of its highlighted heading or item; the
// controls under the pointer leave the application's hint to the menu then.
bool MenuHintShowing();
void ForgetDirectPaint(ControlPrivate* p);
// Drawing on the control's canvas outside a paint event is to reach `widget` at the end of
// the dispatch.
void QueueDirectPaint(ControlPrivate& p, QWidget* widget);

// Like RunGuarded, but the report waits for the event loop: a message box must not open
// inside a paint event. While *failing is set (by an earlier failure, until the action
// succeeds) errors are not reported again; without a flag of its own the caller shares one.
void RunGuardedDeferred(const std::function<void()>& action, bool* failing = nullptr);

Word VirtualKeyFromQt(int qtKey);
int QtKeyFromVirtualKey(Word key);
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);
Qt::CursorShape ToQtCursor(TCursor cursor);

// The nearest long hint along the control and its parents; empty when none has one.
String HintChain(const TControl* control);
