#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/Button.h"

#include <memory>

enum TBitBtnKind
{
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

// A push button with a picture beside its caption. A kind other than bkCustom brings the
// platform's glyph, caption, modal result and default/cancel role for that kind; a caption set
// afterwards (such as "&OK") replaces the kind's caption only. bkClose closes the form.
class TBitBtn : public TButton
{
public:
    explicit TBitBtn(TComponent* owner);
    ~TBitBtn() override;

    TBitBtnKind Kind() const { return m_kind; }
    void SetKind(TBitBtnKind kind);

    // A custom glyph: a strip of NumGlyphs images (normal, disabled, ...) whose bottom-left
    // pixel colour is transparent. Setting one makes the kind bkCustom.
    const TBitmap& Glyph() const { return *m_glyph; }
    void SetGlyph(const TBitmap& glyph);
    int NumGlyphs() const { return m_numGlyphs; }
    void SetNumGlyphs(int value);

    void Click() override;

private:
    void UpdateIcon();

    TBitBtnKind m_kind{bkCustom};
    std::unique_ptr<TBitmap> m_glyph;
    int m_numGlyphs{1};
};
