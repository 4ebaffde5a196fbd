#pragma once

#include "toolkit/Strings.h"
#include "toolkit/WinControl.h"

#include <memory>

class QPlainTextEdit;
class MemoLines;

enum TScrollStyle
{
    ssNone,
    ssHorizontal,
    ssVertical,
    ssBoth
};

// Multi-line text on the window system's own editor. Text separates lines with a single line
// feed (a CR LF or lone CR given to SetText becomes one), and SelStart / SelLength count in
// the same characters, so an offset found in Text() selects the same place. OnChange runs
// after every change of the text, by the user or by the program.
class TCustomMemo : public TWinControl
{
public:
    explicit TCustomMemo(TComponent* owner);
    ~TCustomMemo() override;

    String Text() const;
    void SetText(const String& text);
    // The text line by line; an empty last line (after a final line break) is not counted.
    TStrings& Lines();
    const TStrings& Lines() const;
    void SetLines(const TStrings& lines) { Lines().Assign(lines); }

    bool ReadOnly() const;
    void SetReadOnly(bool value);
    TScrollStyle ScrollBars() const { return m_scrollBars; }
    void SetScrollBars(TScrollStyle value);
    // Lines wrap at the right edge unless WordWrap is off or a horizontal scroll bar is shown.
    bool WordWrap() const { return m_wordWrap; }
    void SetWordWrap(bool value);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);
    // With WantTabs the Tab key types a tab instead of moving the focus on.
    bool WantTabs() const { return m_wantTabs; }
    void SetWantTabs(bool value);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(TBorderStyle value);
    bool Modified() const;
    void SetModified(bool value);

    // The selection in characters from 0; an empty selection is the caret. Setting SelStart
    // collapses the selection there; SetSelLength then extends it forward. Both scroll the
    // caret into view.
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const;
    void SetSelLength(int value);
    String SelText() const;
    void SetSelText(const String& text);
    void SelectAll();
    void ClearSelection();
    void Clear() { SetText(String()); }
    // Plain text of the selection to the clipboard; nothing happens with an empty selection.
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    // The editor, holding the memo's text: one set while hidden is handed over first.
    QPlainTextEdit* Editor() const;
    void ColorChanged() override;
    void Shown() override;

private:
    friend class MemoLines;
    // The editor for settings that do not touch the text, leaving a pending text pending.
    QPlainTextEdit* PropertyEditor() const;
    void UpdateWrap();
    void SetTextFromProgram(const String& text);

    std::unique_ptr<MemoLines> m_lines;
    // A text set while the memo is hidden, not yet in the editor (see Editor()).
    mutable bool m_textPending{false};
    mutable String m_pendingText;
    // The editor's text as Text() last read it, until the document changes: asking for the
    // text of a long answer again (a search per key press) costs no copy out of the editor.
    mutable String m_knownText;
    mutable bool m_textKnown{false};
    TScrollStyle m_scrollBars{ssNone};
    bool m_wordWrap{true};
    TAlignment m_alignment{taLeftJustify};
    bool m_wantTabs{false};
    TBorderStyle m_borderStyle{bsSingle};
};

class TMemo : public TCustomMemo
{
public:
    using TCustomMemo::TCustomMemo;
};
