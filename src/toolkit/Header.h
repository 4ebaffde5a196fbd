#pragma once

#include "toolkit/CustomControl.h"
#include "toolkit/Strings.h"

#include <functional>
#include <memory>
#include <vector>

class HeaderSections;

using TSectionEvent = std::function<void(TObject* Sender, int ASection, int AWidth)>;

// A row of raised sections with a text each, like column headings. Each section keeps its
// width; the last one reaches to the right edge. With AllowResize the user drags a divider
// to resize the section left of it: OnSizing while dragging, OnSized when released.
class THeader : public TCustomControl
{
public:
    explicit THeader(TComponent* owner);
    ~THeader() override;

    // The sections' texts. A new section is kDefaultSectionWidth wide.
    TStrings& Sections();
    const TStrings& Sections() const;
    void SetSections(const TStrings& sections) { Sections().Assign(sections); }
    int SectionWidth(int index) const;
    // Widths below 0 are taken as 0. An index outside the sections raises EListError.
    void SetSectionWidth(int index, int width);
    TRect SectionRect(int index) const;

    bool AllowResize() const { return m_allowResize; }
    void SetAllowResize(bool value) { m_allowResize = value; }
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);

    TSectionEvent OnSizing;
    TSectionEvent OnSized;

    static constexpr int kDefaultSectionWidth = 50;

protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void FontChanged() override;

private:
    friend class HeaderSections;
    // The divider at the right end of a section near x, -1 when there is none.
    int DividerAt(int x) const;
    void SectionsChanged();

    std::unique_ptr<HeaderSections> m_sections;
    bool m_allowResize{true};
    TBorderStyle m_borderStyle{bsSingle};
    int m_dragSection{-1};
    int m_dragOffset{0};
    TCursor m_restCursor{crDefault};
};
