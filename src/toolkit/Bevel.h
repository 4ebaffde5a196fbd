#pragma once

#include "toolkit/GraphicControl.h"

enum TBevelShape
{
    bsBox,
    bsFrame,
    bsTopLine,
    bsBottomLine,
    bsLeftLine,
    bsRightLine
};

enum TBevelStyle
{
    bsLowered,
    bsRaised
};

// A sunken or raised box, etched frame or line, drawn in the button shadow and highlight
// colours; it takes no input and holds no children.
class TBevel : public TGraphicControl
{
public:
    explicit TBevel(TComponent* owner);
    ~TBevel() override;

    TBevelShape Shape() const { return m_shape; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const { return m_style; }
    void SetStyle(TBevelStyle value);

protected:
    void Paint() override;

private:
    TBevelShape m_shape{bsBox};
    TBevelStyle m_style{bsLowered};
};
