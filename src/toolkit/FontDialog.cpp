/*
 * Runs the modal font dialog on a copy of the font and stores the answer only after it is
 * confirmed and brought within the size limits.
 */
#include "toolkit/FontDialog.h"

#include "toolkit/GraphicsImpl.h"
#include "toolkit/MessageSeam.h"

#include <QApplication>
#include <QFontDialog>

#include <algorithm>

TFontDialog::TFontDialog(TComponent* owner) : TComponent(owner)
{
}

TFontDialog::~TFontDialog() = default;

bool TFontDialog::Execute()
{
    if (const std::optional<bool> scripted = messageseam::ScriptedCommonDialog(*this)) {
        return *scripted;
    }
    QFontDialog dialog(ToQFont(m_font), QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Font"));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    TFont chosen;
    chosen.Assign(m_font);
    AssignQFont(chosen, dialog.selectedFont(), QColor());
    // The dialog cannot be told the limits, so they apply to its answer.
    int size = chosen.Size();
    // With limits 8 and 72, an answer of 6 becomes 8 and 100 becomes 72. The maximum is applied
    // last, so it wins if the two contradict each other.
    if (m_minFontSize > 0) {
        size = std::max(size, m_minFontSize);
    }
    if (m_maxFontSize > 0) {
        size = std::min(size, m_maxFontSize);
    }
    if (size != chosen.Size()) {
        chosen.SetSize(size);
    }
    m_font.Assign(chosen);
    return true;
}
