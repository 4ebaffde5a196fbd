#pragma once

#include "toolkit/WinControl.h"

class QObject;
class QScrollArea;
class ScrollBoxClient;

// A scrolled container: children are placed on a client area as large as their bounding box
// (at least the visible part), and scroll bars appear when it is larger than the box. Either
// bar can be switched off for good.
class TScrollBox : public TWinControl
{
public:
    explicit TScrollBox(TComponent* owner);
    ~TScrollBox() override;

    bool HorzScrollBarVisible() const { return m_horzVisible; }
    void SetHorzScrollBarVisible(bool value);
    bool VertScrollBarVisible() const { return m_vertVisible; }
    void SetVertScrollBarVisible(bool value);
    // Scrolled distance of the client area, in pixels.
    int HorzScrollPosition() const;
    void SetHorzScrollPosition(int value);
    int VertScrollPosition() const;
    void SetVertScrollPosition(int value);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);
    // Scrolls the least distance that brings the control (a child or grandchild) into view.
    void ScrollInView(TControl* control);

    // The visible part of the client area, so aligned children fill what is shown.
    TRect ClientRect() const override;
    QWidget* ClientWidget() const override;

private:
    friend class ScrollBoxClient;
    QScrollArea* Area() const;
    void UpdateRange();

    ScrollBoxClient* m_client{nullptr};  // owned by the scroll area
    QObject* m_viewportWatcher{nullptr}; // owned by the scroll area
    bool m_horzVisible{true};
    bool m_vertVisible{true};
    TBorderStyle m_borderStyle{bsSingle};
};
