#include "toolkit/Edit.h"

#include "toolkit/Application.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>

TCustomEdit::TCustomEdit(TComponent* owner) : TWinControl(owner, new QLineEdit)
{
    SetTabStop(true);
    SetColor(clWindow);
    QLineEdit* edit = LineEdit();
    // The platform's edit keeps any length unless told otherwise.
    edit->setMaxLength(32767);
    QObject::connect(edit, &QLineEdit::textChanged, edit, [this] { RunGuarded([this] { Change(); }); });
    SetBounds(0, 0, 121, 24);
}

TCustomEdit::~TCustomEdit() = default;

QLineEdit* TCustomEdit::LineEdit() const
{
    return static_cast<QLineEdit*>(Widget());
}

String TCustomEdit::Text() const
{
    return LineEdit()->text();
}

void TCustomEdit::SetText(const String& text)
{
    if (text == Text()) {
        return;
    }
    {
        // The program's own change: OnChange runs here, outside Qt, so an exception in it
        // reaches the caller as on the platform.
        const QSignalBlocker blocker(LineEdit());
        LineEdit()->setText(text);
        LineEdit()->setModified(false);
    }
    Change();
}

void TCustomEdit::SetMaxLength(int value)
{
    value = std::max(value, 0);
    if (value == m_maxLength) {
        return;
    }
    m_maxLength = value;
    // Cutting the text to the new limit reports OnChange through Qt's change signal.
    LineEdit()->setMaxLength(value == 0 ? 32767 : value);
}

bool TCustomEdit::ReadOnly() const
{
    return LineEdit()->isReadOnly();
}

void TCustomEdit::SetReadOnly(bool value)
{
    LineEdit()->setReadOnly(value);
}

void TCustomEdit::SetPasswordChar(QChar value)
{
    if (value == m_passwordChar) {
        return;
    }
    m_passwordChar = value;
    // Qt masks with its own bullet; the platform's mask character is not reproduced exactly.
    LineEdit()->setEchoMode(value.isNull() ? QLineEdit::Normal : QLineEdit::Password);
}

void TCustomEdit::SetBorderStyle(TBorderStyle value)
{
    if (value != m_borderStyle) {
        m_borderStyle = value;
        LineEdit()->setFrame(value != bsNone);
    }
}

bool TCustomEdit::Modified() const
{
    return LineEdit()->isModified();
}

void TCustomEdit::SetModified(bool value)
{
    LineEdit()->setModified(value);
}

int TCustomEdit::SelStart() const
{
    const QLineEdit* edit = LineEdit();
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

void TCustomEdit::SetSelStart(int value)
{
    LineEdit()->setCursorPosition(std::clamp(value, 0, static_cast<int>(Text().size())));
}

int TCustomEdit::SelLength() const
{
    return LineEdit()->hasSelectedText() ? LineEdit()->selectionLength() : 0;
}

void TCustomEdit::SetSelLength(int value)
{
    const int start = SelStart();
    const int length = std::clamp(value, 0, static_cast<int>(Text().size()) - start);
    if (length == 0) {
        LineEdit()->setCursorPosition(start);
    } else {
        LineEdit()->setSelection(start, length);
    }
}

String TCustomEdit::SelText() const
{
    return LineEdit()->selectedText();
}

void TCustomEdit::SetSelText(const String& text)
{
    LineEdit()->insert(text);
}

void TCustomEdit::SelectAll()
{
    LineEdit()->selectAll();
}

void TCustomEdit::ClearSelection()
{
    if (LineEdit()->hasSelectedText()) {
        LineEdit()->del();
    }
}

void TCustomEdit::CopyToClipboard()
{
    LineEdit()->copy();
}

void TCustomEdit::CutToClipboard()
{
    LineEdit()->cut();
}

void TCustomEdit::PasteFromClipboard()
{
    LineEdit()->paste();
}

void TCustomEdit::Change()
{
    if (OnChange) {
        OnChange(this);
    }
}

void TCustomEdit::DoEnter()
{
    TWinControl::DoEnter();
    if (!m_autoSelect) {
        // Qt selects the whole text when the focus arrives by keyboard; undo that afterwards.
        QTimer::singleShot(0, LineEdit(), [edit = LineEdit()] { edit->deselect(); });
    }
}
