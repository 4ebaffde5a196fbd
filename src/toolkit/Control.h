#pragma once

#include "system/String.h"
#include "toolkit/Accessible.h"
#include "toolkit/Component.h"
#include "toolkit/Geometry.h"
#include "toolkit/Graphics.h"
#include "toolkit/Keys.h"
#include "toolkit/Set.h"

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class TCanvas;
class TWinControl;
class TForm;

enum TAlign
{
    alNone,
    alTop,
    alBottom,
    alLeft,
    alRight,
    alClient
};

enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};

// Borders of forms; controls use bsNone and bsSingle only (the platform's TBorderStyle).
enum TFormBorderStyle
{
    bsNone,
    bsSingle,
    bsSizeable,
    bsDialog
};
using TBorderStyle = TFormBorderStyle;

enum TControlStyleFlag
{
    csAcceptsControls,
    csCaptureMouse,
    csDesignInteractive,
    csClickEvents,
    csFramed,
    csSetCaption,
    csOpaque,
    csDoubleClicks,
    csFixedWidth,
    csFixedHeight
};
using TControlStyle = TSet<TControlStyleFlag>;

enum TControlStateFlag
{
    csLButtonDown,
    csClicked,
    csFocusing,
    csCreating,
    csAlignmentNeeded
};
using TControlState = TSet<TControlStateFlag>;

// Mouse cursors with the platform's numbers.
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, QChar& Key)>;

struct ControlPrivate;
// Opens the calls that take one to the toolkit's own code (ControlImpl.h makes it).
class ToolkitKey;

// Every control wraps one Qt widget. The toolkit forwards the widget's paint, mouse, key,
// focus, resize, show and timer events to the virtual methods below, each under the
// application's exception guard, so overrides and handlers never see Qt.
//
// Positions are in logical pixels relative to the parent's client area. Setters compare with
// the stored value and act only on a change.
class TControl : public TComponent
{
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* Parent() const { return m_parent; }
    virtual void SetParent(TWinControl* parent);
    // The form the control lies on (itself for a form); nullptr while it has none.
    TForm* ParentForm() const;

    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int value) { SetBounds(value, m_top, m_width, m_height); }
    void SetTop(int value) { SetBounds(m_left, value, m_width, m_height); }
    void SetWidth(int value) { SetBounds(m_left, m_top, value, m_height); }
    void SetHeight(int value) { SetBounds(m_left, m_top, m_width, value); }
    // The one place bounds change; overrides adjust the values and call the inherited version.
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(m_left, m_top, m_width, m_height); }
    void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

    // The client area in the control's own coordinates.
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Width(); }
    int ClientHeight() const { return ClientRect().Height(); }
    virtual void SetClientWidth(int value);
    virtual void SetClientHeight(int value);
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);

    bool Visible() const { return m_visible; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so are all its parents up to a visible form.
    bool Showing() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);

    const String& Caption() const { return m_caption; }
    void SetCaption(const String& caption);

    TColor Color() const { return m_color; }
    // Raises ERangeError for a colour outside the platform's range.
    void SetColor(TColor color);
    bool ParentColor() const { return m_parentColor; }
    void SetParentColor(bool value);

    // Changing the font (through Font() or SetFont) clears ParentFont.
    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font) { m_font.Assign(font); }
    bool ParentFont() const { return m_parentFont; }
    void SetParentFont(bool value);

    // "short|long": tooltips show the short part, the application's Hint the long part.
    const String& Hint() const { return m_hint; }
    void SetHint(const String& hint);
    // Setting ShowHint clears ParentShowHint; with ParentShowHint the parent's value applies.
    bool ShowHint() const;
    void SetShowHint(bool value);
    bool ParentShowHint() const { return m_parentShowHint; }
    void SetParentShowHint(bool value);

    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor);

    TControlStyle ControlStyle() const { return m_controlStyle; }
    void SetControlStyle(TControlStyle style) { m_controlStyle = style; }
    TControlState ControlState() const { return m_controlState; }

    // Invalidate marks the control for the next paint; Update paints what is marked now;
    // Repaint does both, so the control shows its state before the caller goes on.
    virtual void Invalidate();
    void Update();
    virtual void Repaint();
    void Refresh() { Repaint(); }

    void BringToFront();
    void SendToBack();

    // True from a mouse press until its release, or while explicitly captured.
    bool MouseCapture() const;
    void SetMouseCapture(bool capture);

    // The control's click: runs OnClick. Programs may call it to press the control.
    virtual void Click();
    virtual void DblClick();

    // For assistive technologies (AccessibleImpl.cpp). The role is the control kind's own
    // unless one is set (a panel that is a tool bar or a status bar). The name is the
    // caption, else the short hint of the control or of its nearest parent with one, else
    // the name set here; the caption of an edit or a combo box is its text, so these go by
    // their hint.
    TAccessibleRole AccessibleRole() const;
    void SetAccessibleRole(TAccessibleRole role) { m_accessibleRole = role; }
    String AccessibleName() const;
    void SetAccessibleName(const String& name);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnResize;

    // --- Toolkit side: the wrapped widget, and the widget child controls are placed in.
    QWidget* Widget() const { return m_widget; }
    virtual QWidget* ClientWidget() const { return m_widget; }
    // The control a widget belongs to: the nearest enclosing widget that wraps one.
    static TControl* FromWidget(const QWidget* widget);

    // --- Toolkit internals: the widget's state, and the calls its parent, the event filter
    // and the painted widget make.
    ControlPrivate& Internals(const ToolkitKey&) const { return *m_private; }
    // The parent took the control in (nullptr: let it go); PlaceInParent then shows it there.
    void SetParentLink(const ToolkitKey&, TWinControl* parent) { m_parent = parent; }
    void PlaceInParent(const ToolkitKey&);
    void FollowParentFont(const ToolkitKey&) { ParentFontChanged(); }
    void FollowParentColor(const ToolkitKey&) { ParentColorChanged(); }
    void InputStateFlag(const ToolkitKey&, TControlStateFlag flag, bool on) { SetControlStateFlag(flag, on); }
    void InputMouseDown(const ToolkitKey&, TMouseButton button, TShiftState shift, int x, int y)
    {
        MouseDown(button, shift, x, y);
    }
    void InputMouseMove(const ToolkitKey&, TShiftState shift, int x, int y) { MouseMove(shift, x, y); }
    void InputMouseUp(const ToolkitKey&, TMouseButton button, TShiftState shift, int x, int y)
    {
        MouseUp(button, shift, x, y);
    }
    TCanvas& PaintCanvas(const ToolkitKey&) { return ControlCanvas(); }
    void PaintBuffer(const ToolkitKey&)
    {
        EraseBackground();
        Paint();
    }

protected:
    // For controls built on a ready-made Qt widget (an edit, a combo box); the control takes
    // ownership. The plain constructor uses the toolkit's own painted widget.
    TControl(TComponent* owner, QWidget* widget);

    // Routes mouse and key events of an inner widget (a scroll area's viewport) to this control,
    // with coordinates translated to the control.
    void ForwardEventsFrom(QWidget* inner);

    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Resize();

    // Change hooks; overrides call the inherited version.
    virtual void CaptionChanged();
    virtual void EnabledChanged();
    virtual void VisibleChanged();
    virtual void FontChanged();
    virtual void ColorChanged();

    // Painting, for the controls the toolkit paints itself (graphic and custom controls, forms).
    // Paint overrides call the inherited Paint first: outside a paint event that is what
    // lets drawing on Canvas() reach the screen.
    TCanvas& ControlCanvas();
    virtual void Paint();
    // Drawing the control's background before Paint; windowed controls fill it with Color.
    virtual void EraseBackground();

    void SetControlStateFlag(TControlStateFlag flag, bool on) { m_controlState.Set(flag, on); }
    // The color and font the parent hands down to children that follow it.
    void ParentFontChanged();
    void ParentColorChanged();

    void Loaded() override;

    // For a top-level control: the visible flag as its window has it, the bounds its window
    // reports, and a font and colour of its own instead of its parent's.
    void StoreVisible(bool visible) { m_visible = visible; }
    void StoreBounds(int left, int top, int width, int height);
    void UseOwnLook(TColor color);

private:
    void Init();
    void ApplyBoundsToWidget();
    void ApplyVisibility();
    void ApplyFontToWidget();
    void ApplyColorToWidget();
    void OnFontObjectChanged();
    void RequestParentRealign();

    QWidget* m_widget{nullptr};
    std::optional<TAccessibleRole> m_accessibleRole;
    String m_accessibleName;
    std::unique_ptr<ControlPrivate> m_private;
    TWinControl* m_parent{nullptr};
    int m_left{0};
    int m_top{0};
    int m_width{0};
    int m_height{0};
    TAlign m_align{alNone};
    bool m_visible{true};
    bool m_enabled{true};
    String m_caption;
    TColor m_color{clWindow};
    bool m_parentColor{false};
    TFont m_font;
    bool m_parentFont{true};
    bool m_inheritingFont{false};
    String m_hint;
    bool m_showHint{false};
    bool m_parentShowHint{true};
    TCursor m_cursor{crDefault};
    TControlStyle m_controlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    TControlState m_controlState;
};

// The hint's parts: the text before '|' and the text after it (the whole hint without '|').
String GetShortHint(const String& hint);
String GetLongHint(const String& hint);
