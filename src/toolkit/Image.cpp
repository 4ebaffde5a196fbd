/*
 * Holds one bitmap and paints it stretched, centred or from the top-left corner. The bitmap object
 * lives as long as the control, so having no picture means an empty bitmap, not a null pointer.
 * Setting and loading both end in PictureChanged, which fits the control to the picture if
 * AutoSize is on and then repaints.
 */
#include "toolkit/Image.h"

#include "toolkit/Canvas.h"

TImage::TImage(TComponent* owner) : TGraphicControl(owner), m_picture(std::make_unique<TBitmap>())
{
    SetBounds(0, 0, 105, 105);
}

TImage::~TImage() = default;

void TImage::SetPicture(const TBitmap& picture)
{
    m_picture->Assign(picture);
    PictureChanged();
}

void TImage::LoadPicture(const String& resourceName)
{
    m_picture->LoadFromResourceName(resourceName);
    PictureChanged();
}

void TImage::PictureChanged()
{
    AdjustSize();
    Invalidate();
}

void TImage::SetStretch(bool value)
{
    if (value != m_stretch) {
        m_stretch = value;
        Invalidate();
    }
}

void TImage::SetCenter(bool value)
{
    if (value != m_center) {
        m_center = value;
        Invalidate();
    }
}

void TImage::SetAutoSize(bool value)
{
    if (value != m_autoSize) {
        m_autoSize = value;
        AdjustSize();
    }
}

void TImage::AdjustSize()
{
    // An empty picture leaves the bounds alone, so the control does not collapse to nothing.
    if (m_autoSize && !m_picture->Empty()) {
        SetBounds(Left(), Top(), m_picture->Width(), m_picture->Height());
    }
}

void TImage::Paint()
{
    TGraphicControl::Paint();
    TCanvas& canvas = Canvas();
    if (ComponentState().Contains(csDesigning)) {
        canvas.Pen().SetStyle(psDash);
        canvas.Brush().SetStyle(bsClear);
        canvas.Rectangle(ClientRect());
    }
    if (m_picture->Empty()) {
        return;
    }
    canvas.SetCopyMode(cmSrcCopy);
    // Stretch takes precedence over Center when both are set.
    if (m_stretch) {
        canvas.StretchDraw(ClientRect(), *m_picture);
    } else if (m_center) {
        // A picture larger than the control gets a negative origin: 205 wide in 105 starts at -50,
        // cropping both sides equally.
        canvas.Draw((Width() - m_picture->Width()) / 2, (Height() - m_picture->Height()) / 2, *m_picture);
    } else {
        canvas.Draw(0, 0, *m_picture);
    }
}
