#pragma once

#include "toolkit/Component.h"
#include "toolkit/Graphics.h"

// The system's font dialog. Execute shows it modally, starting with Font; when the user
// confirms, Font takes the chosen name, size and style (its colour stays) and Execute answers
// true. In tests the dialog script answers instead (its action may change Font).
class TFontDialog : public TComponent
{
public:
    explicit TFontDialog(TComponent* owner);
    ~TFontDialog() override;

    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font) { m_font.Assign(font); }
    // Sizes in points; 0 means no limit.
    int MinFontSize() const { return m_minFontSize; }
    void SetMinFontSize(int size) { m_minFontSize = size; }
    int MaxFontSize() const { return m_maxFontSize; }
    void SetMaxFontSize(int size) { m_maxFontSize = size; }

    bool Execute();

private:
    TFont m_font;
    int m_minFontSize{0};
    int m_maxFontSize{0};
};
