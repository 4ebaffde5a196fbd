#pragma once

#include "toolkit/Bitmap.h"
#include "toolkit/GraphicControl.h"

#include <memory>

// A picture shown as it is (from the top-left corner, or centred), stretched to the control,
// or with the control sized to the picture.
class TImage : public TGraphicControl
{
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    const TBitmap& Picture() const { return *m_picture; }
    void SetPicture(const TBitmap& picture);
    // From the program's registered pictures; EResNotFound when absent.
    void LoadPicture(const String& resourceName);
    // Editing the picture in place: draw on PictureCanvas, then call PictureChanged.
    TCanvas& PictureCanvas() { return m_picture->Canvas(); }
    void PictureChanged();

    bool Stretch() const { return m_stretch; }
    void SetStretch(bool value);
    bool Center() const { return m_center; }
    void SetCenter(bool value);
    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool value);

protected:
    void Paint() override;

private:
    void AdjustSize();

    std::unique_ptr<TBitmap> m_picture;
    bool m_stretch{false};
    bool m_center{false};
    bool m_autoSize{false};
};
