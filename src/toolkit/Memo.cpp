#include "toolkit/Memo.h"

#include "toolkit/Application.h"
#include "toolkit/GraphicsImpl.h"
#include "toolkit/ScrollAreaStyle.h"

#include <QMimeData>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>

namespace {

String NormalizeLineBreaks(String text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QStringList SplitLines(const String& text)
{
    if (text.isEmpty()) {
        return {};
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

// Copies, cuts and drags carry the selected characters as plain text only, as the platform's
// memo hands them over; Qt's editors would add HTML, Markdown and ODF renderings.
class PlainTextEditor : public QPlainTextEdit
{
protected:
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* data = new QMimeData;
        data->setText(textCursor().selection().toPlainText());
        return data;
    }
};

} // namespace

// The memo's lines, read from and written back to the editor's text, so they always show what
// the user sees, edits included.
class MemoLines : public TStrings
{
public:
    explicit MemoLines(TCustomMemo* memo) : m_memo(memo) {}

    void Insert(int index, const String& s) override
    {
        QStringList lines = SplitLines(m_memo->Text());
        if (index != static_cast<int>(lines.size())) {
            CheckIndex(index, static_cast<int>(lines.size()));
        }
        lines.insert(index, NormalizeLineBreaks(s));
        Write(lines);
    }

    void Delete(int index) override
    {
        QStringList lines = SplitLines(m_memo->Text());
        CheckIndex(index, static_cast<int>(lines.size()));
        lines.removeAt(index);
        Write(lines);
    }

    void Clear() override { m_memo->SetTextFromProgram(String()); }

protected:
    // Reads go to the document's blocks (one per line) rather than splitting the whole text.
    String Get(int index) const override
    {
        CheckIndex(index, GetCount());
        return m_memo->Editor()->document()->findBlockByNumber(index).text();
    }

    int GetCount() const override
    {
        const QTextDocument* document = m_memo->Editor()->document();
        const int blocks = document->blockCount();
        return document->lastBlock().length() <= 1 ? blocks - 1 : blocks;
    }

    void Put(int index, const String& s) override
    {
        QStringList lines = SplitLines(m_memo->Text());
        CheckIndex(index, static_cast<int>(lines.size()));
        lines[index] = NormalizeLineBreaks(s);
        Write(lines);
    }

    void SetUpdateState(bool updating) override
    {
        // Changes inside BeginUpdate / EndUpdate report one OnChange at the end.
        if (updating) {
            m_before = m_memo->Text();
            m_collecting = true;
        } else {
            m_collecting = false;
            if (m_memo->Text() != m_before) {
                m_memo->Change();
            }
        }
    }

private:
    void Write(const QStringList& lines)
    {
        const String text = lines.join(QLatin1Char('\n'));
        if (m_collecting) {
            // Keep the editor current so reads inside the update see the edits.
            const QSignalBlocker blocker(m_memo->Editor());
            m_memo->Editor()->setPlainText(text);
            return;
        }
        m_memo->SetTextFromProgram(text);
    }

    TCustomMemo* m_memo;
    String m_before;
    bool m_collecting{false};
};

TCustomMemo::TCustomMemo(TComponent* owner)
    : TWinControl(owner, new PlainTextEditor), m_lines(std::make_unique<MemoLines>(this))
{
    SetTabStop(true);
    SetColor(clWindow);
    QPlainTextEdit* editor = Editor();
    editor->setTabChangesFocus(true);
    editor->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PaintScrollArea(editor);
    // Mouse presses land on the viewport; they are the memo's clicks and mouse events.
    ForwardEventsFrom(editor->viewport());
    QObject::connect(editor, &QPlainTextEdit::textChanged, editor,
                     [this] { RunGuarded([this] { Change(); }); });
    // The document's own notice, which a blocker on the editor does not hold back.
    QObject::connect(editor->document(), &QTextDocument::contentsChanged, editor, [this] {
        m_textKnown = false;
        m_knownText.clear();
    });
    UpdateWrap();
    SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

QPlainTextEdit* TCustomMemo::Editor() const
{
    auto* editor = static_cast<QPlainTextEdit*>(Widget());
    if (m_textPending) {
        m_textPending = false;
        const QSignalBlocker blocker(editor);
        editor->setPlainText(m_pendingText);
        m_pendingText.clear();
    }
    return editor;
}

void TCustomMemo::Shown()
{
    TWinControl::Shown();
    Editor(); // a text held while hidden is laid out before the first paint
}

QPlainTextEdit* TCustomMemo::PropertyEditor() const
{
    return static_cast<QPlainTextEdit*>(Widget());
}

String TCustomMemo::Text() const
{
    if (m_textPending) {
        return m_pendingText;
    }
    if (!m_textKnown) {
        m_knownText = Editor()->toPlainText();
        m_textKnown = true;
    }
    return m_knownText;
}

void TCustomMemo::SetText(const String& text)
{
    SetTextFromProgram(NormalizeLineBreaks(text));
}

void TCustomMemo::SetTextFromProgram(const String& text)
{
    if (text == Text()) {
        return;
    }
    if (!Widget()->isVisible()) {
        // Laying a text out costs more than anything else a record change does to a memo on a
        // page nobody sees; the editor gets the text when it is shown or first asked about it.
        m_pendingText = text;
        m_textPending = true;
    } else {
        // OnChange runs here rather than from Qt's signal, so an exception in it reaches the
        // caller.
        const QSignalBlocker blocker(Editor());
        Editor()->setPlainText(text);
    }
    Change();
}

TStrings& TCustomMemo::Lines()
{
    return *m_lines;
}

const TStrings& TCustomMemo::Lines() const
{
    return *m_lines;
}

bool TCustomMemo::ReadOnly() const
{
    return PropertyEditor()->isReadOnly();
}

void TCustomMemo::SetReadOnly(bool value)
{
    PropertyEditor()->setReadOnly(value);
    // A read-only memo still shows a caret and lets the user select and copy.
    PropertyEditor()->setTextInteractionFlags(value ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                            : Qt::TextEditorInteraction);
}

void TCustomMemo::SetScrollBars(TScrollStyle value)
{
    if (value == m_scrollBars) {
        return;
    }
    m_scrollBars = value;
    const bool vertical = value == ssVertical || value == ssBoth;
    const bool horizontal = value == ssHorizontal || value == ssBoth;
    PropertyEditor()->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    PropertyEditor()->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    UpdateWrap();
}

void TCustomMemo::SetWordWrap(bool value)
{
    if (value != m_wordWrap) {
        m_wordWrap = value;
        UpdateWrap();
    }
}

void TCustomMemo::UpdateWrap()
{
    const bool horizontal = m_scrollBars == ssHorizontal || m_scrollBars == ssBoth;
    PropertyEditor()->setLineWrapMode(m_wordWrap && !horizontal ? QPlainTextEdit::WidgetWidth
                                                        : QPlainTextEdit::NoWrap);
}

void TCustomMemo::SetAlignment(TAlignment value)
{
    if (value == m_alignment) {
        return;
    }
    m_alignment = value;
    QTextOption option = PropertyEditor()->document()->defaultTextOption();
    option.setAlignment(value == taCenter         ? Qt::AlignHCenter
                        : value == taRightJustify ? Qt::AlignRight
                                                  : Qt::AlignLeft);
    PropertyEditor()->document()->setDefaultTextOption(option);
}

void TCustomMemo::SetWantTabs(bool value)
{
    m_wantTabs = value;
    PropertyEditor()->setTabChangesFocus(!value);
}

void TCustomMemo::SetBorderStyle(TBorderStyle value)
{
    if (value != m_borderStyle) {
        m_borderStyle = value;
        PropertyEditor()->setFrameShape(value == bsNone ? QFrame::NoFrame : QFrame::StyledPanel);
    }
}

bool TCustomMemo::Modified() const
{
    return Editor()->document()->isModified();
}

void TCustomMemo::SetModified(bool value)
{
    Editor()->document()->setModified(value);
}

int TCustomMemo::SelStart() const
{
    return Editor()->textCursor().selectionStart();
}

void TCustomMemo::SetSelStart(int value)
{
    QTextCursor cursor = Editor()->textCursor();
    cursor.setPosition(std::clamp(value, 0, static_cast<int>(Text().size())));
    Editor()->setTextCursor(cursor);
    Editor()->ensureCursorVisible();
}

int TCustomMemo::SelLength() const
{
    const QTextCursor cursor = Editor()->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TCustomMemo::SetSelLength(int value)
{
    const int start = SelStart();
    const int end = std::clamp(start + std::max(value, 0), start, static_cast<int>(Text().size()));
    QTextCursor cursor = Editor()->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    Editor()->setTextCursor(cursor);
    Editor()->ensureCursorVisible();
}

String TCustomMemo::SelText() const
{
    // Qt marks line breaks inside a selection with the paragraph separator.
    String text = Editor()->textCursor().selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void TCustomMemo::SetSelText(const String& text)
{
    Editor()->textCursor().insertText(NormalizeLineBreaks(text));
}

void TCustomMemo::SelectAll()
{
    Editor()->selectAll();
}

void TCustomMemo::ClearSelection()
{
    Editor()->textCursor().removeSelectedText();
}

void TCustomMemo::CopyToClipboard()
{
    if (SelLength() > 0) {
        Editor()->copy();
    }
}

void TCustomMemo::CutToClipboard()
{
    if (SelLength() > 0 && !ReadOnly()) {
        Editor()->cut();
    }
}

void TCustomMemo::PasteFromClipboard()
{
    if (!ReadOnly()) {
        Editor()->paste();
    }
}

void TCustomMemo::Change()
{
    if (OnChange) {
        OnChange(this);
    }
}

void TCustomMemo::ColorChanged()
{
    TWinControl::ColorChanged();
    // The text area is the viewport, painted in the palette's base colour.
    QPalette palette = PropertyEditor()->viewport()->palette();
    palette.setColor(QPalette::Base, ToQColor(Color()));
    PropertyEditor()->viewport()->setPalette(palette);
}
