/*
 * Runs a modeless find dialog whose text and options live in the component, while the window is
 * only a view of them. The window is built on the first Execute and kept when closed. WriteWindow
 * copies the stored values into the widgets before each showing, and ReadWindow copies them back
 * on Find Next and on closing. The events fire after that copy, so a handler sees the values the
 * user last entered.
 */
#include "toolkit/FindDialog.h"

#include "toolkit/Application.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>

class TFindDialog::Window : public QDialog
{
public:
    explicit Window(TFindDialog& owner) : m_owner(owner)
    {
        setWindowTitle(QStringLiteral("Find"));
        setObjectName(QStringLiteral("FindDialogWindow"));
        setModal(false);

        auto* label = new QLabel(QStringLiteral("Fi&nd what:"), this);
        text = new QLineEdit(this);
        text->setObjectName(QStringLiteral("FindText"));
        text->setMaxLength(kShortStringMax);
        label->setBuddy(text);
        wholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
        wholeWord->setObjectName(QStringLiteral("WholeWord"));
        matchCase = new QCheckBox(QStringLiteral("Match &case"), this);
        matchCase->setObjectName(QStringLiteral("MatchCase"));
        direction = new QGroupBox(QStringLiteral("Direction"), this);
        up = new QRadioButton(QStringLiteral("&Up"), direction);
        up->setObjectName(QStringLiteral("Up"));
        down = new QRadioButton(QStringLiteral("&Down"), direction);
        down->setObjectName(QStringLiteral("Down"));
        auto* directionLayout = new QHBoxLayout(direction);
        directionLayout->addWidget(up);
        directionLayout->addWidget(down);
        findNext = new QPushButton(QStringLiteral("&Find Next"), this);
        findNext->setObjectName(QStringLiteral("FindNext"));
        findNext->setDefault(true);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        cancel->setObjectName(QStringLiteral("Cancel"));

        auto* fields = new QVBoxLayout;
        auto* textRow = new QHBoxLayout;
        textRow->addWidget(label);
        textRow->addWidget(text, 1);
        fields->addLayout(textRow);
        auto* optionRow = new QHBoxLayout;
        auto* checks = new QVBoxLayout;
        checks->addWidget(wholeWord);
        checks->addWidget(matchCase);
        optionRow->addLayout(checks);
        optionRow->addWidget(direction);
        fields->addLayout(optionRow);
        auto* buttons = new QVBoxLayout;
        buttons->addWidget(findNext);
        buttons->addWidget(cancel);
        buttons->addStretch();
        auto* main = new QHBoxLayout(this);
        main->addLayout(fields, 1);
        main->addLayout(buttons);

        // Follows typing as well as SetFindText, so the button stays in step with the field while
        // the window is open.
        connect(text, &QLineEdit::textChanged, this,
                [this] { findNext->setEnabled(!text->text().isEmpty()); });
        connect(findNext, &QPushButton::clicked, this, [this] { m_owner.ClickFindNext(); });
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }

    QLineEdit* text;
    QCheckBox* wholeWord;
    QCheckBox* matchCase;
    QGroupBox* direction;
    QRadioButton* up;
    QRadioButton* down;
    QPushButton* findNext;

protected:
    // Cancel, Escape and the title bar's close all end here.
    void done(int result) override
    {
        // The base call hides the window first, so Showing() already answers false when OnClose
        // runs.
        QDialog::done(result);
        m_owner.WindowClosed();
    }

private:
    TFindDialog& m_owner;
};

TFindDialog::TFindDialog(TComponent* owner) : TComponent(owner)
{
}

TFindDialog::~TFindDialog() = default;

void TFindDialog::SetFindText(const String& text)
{
    // The text is cut before it is stored: of 300 characters, 255 remain. The field has the same
    // limit, so both sides hold the same text.
    m_findText = ShortString(text);
    if (m_window) {
        m_window->text->setText(m_findText);
    }
}

void TFindDialog::SetOptions(TFindOptions options)
{
    m_options = options;
    if (m_window) {
        WriteWindow();
    }
}

bool TFindDialog::Execute()
{
    if (!m_window) {
        m_window = std::make_unique<Window>(*this);
    }
    // Must come before showing, and also runs for a dialog that is already open: the stored text
    // and options then replace what was entered there since the last Find Next.
    WriteWindow();
    if (m_window->isVisible()) {
        m_window->raise();
        m_window->activateWindow();
    } else {
        // Keep the dialog in front of the window it was opened from without letting that
        // window own (and free) it.
        m_window->winId();
        // The winId() call has forced the native window into being, so windowHandle() is not null
        // here. The dialog itself is ruled out because a window cannot be its own transient
        // parent.
        if (QWidget* active = QApplication::activeWindow(); active && active != m_window.get()) {
            m_window->windowHandle()->setTransientParent(active->windowHandle());
        }
        m_window->show();
    }
    // With the whole text selected, typing replaces the previous search at once.
    m_window->text->setFocus();
    m_window->text->selectAll();
    return true;
}

void TFindDialog::CloseDialog()
{
    if (Showing()) {
        m_window->close();
    }
}

bool TFindDialog::Showing() const
{
    return m_window && m_window->isVisible();
}

void TFindDialog::ClickFindNext()
{
    // Before the first Execute there is no window to read; the stored text and options are then
    // used as they are.
    if (m_window) {
        ReadWindow();
    }
    if (m_findText.isEmpty()) {
        return;
    }
    // ReadWindow does not touch this flag, so once included it stays until SetOptions replaces the
    // whole set.
    m_options.Include(frFindNext);
    if (OnFind) {
        RunGuarded([this] { OnFind(this); });
    }
}

void TFindDialog::ReadWindow()
{
    // Needs an existing window. Only the three options the user can change are taken over; the
    // hide and disable flags keep their stored values.
    m_findText = ShortString(m_window->text->text());
    m_options.Set(frWholeWord, m_window->wholeWord->isChecked());
    m_options.Set(frMatchCase, m_window->matchCase->isChecked());
    m_options.Set(frDown, m_window->down->isChecked());
}

void TFindDialog::WriteWindow()
{
    Window& w = *m_window;
    // Setting an equal text would still move the cursor to the end, so the field is left alone
    // when nothing changed.
    if (w.text->text() != m_findText) {
        w.text->setText(m_findText);
    }
    // Set here as well as in the textChanged handler, which does not run when the text stays the
    // same, as with a new window and an empty search text.
    w.findNext->setEnabled(!m_findText.isEmpty());
    w.wholeWord->setChecked(m_options.Contains(frWholeWord));
    w.matchCase->setChecked(m_options.Contains(frMatchCase));
    (m_options.Contains(frDown) ? w.down : w.up)->setChecked(true);
    w.wholeWord->setVisible(!m_options.Contains(frHideWholeWord));
    w.matchCase->setVisible(!m_options.Contains(frHideMatchCase));
    w.direction->setVisible(!m_options.Contains(frHideUpDown));
    w.wholeWord->setEnabled(!m_options.Contains(frDisableWholeWord));
    w.matchCase->setEnabled(!m_options.Contains(frDisableMatchCase));
    w.direction->setEnabled(!m_options.Contains(frDisableUpDown));
}

void TFindDialog::WindowClosed()
{
    // The widgets still exist after closing, so text typed without pressing Find Next is kept for
    // the next Execute.
    ReadWindow();
    if (OnClose) {
        RunGuarded([this] { OnClose(this); });
    }
}
