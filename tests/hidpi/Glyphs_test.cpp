// The tool bar's and the navigators' buttons at pixel ratio 2. A glyph drawn for one pixel per
// logical pixel must come out at the screen's resolution, not as a copy with every pixel
// doubled; lines keep their logical width.
#include "support/Input.h"

#include "components/Nav.h"
#include "data/DBNavigator.h"
#include "forms/MainGlyphs.h"
#include "toolkit/Application.h"
#include "toolkit/BitBtn.h"
#include "toolkit/Bitmap.h"
#include "toolkit/BitmapResources.h"
#include "toolkit/BitmapResourcesImpl.h"
#include "toolkit/Canvas.h"
#include "toolkit/CustomControl.h"
#include "toolkit/Form.h"
#include "toolkit/GraphicsImpl.h"
#include "toolkit/Label.h"
#include "toolkit/Panel.h"
#include "toolkit/SpeedButton.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPushButton>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Before main(), so the application comes up on a screen of ratio 2.
const bool kRatioTwo = [] {
    setenv("QT_SCALE_FACTOR", "2", 1);
    return true;
}();

// Aligned 2 x 2 blocks of device pixels that are not all one colour: none in a picture that
// is a pixel-doubled copy of one at ratio 1.
int FinerBlocks(const QImage& image)
{
    int count = 0;
    for (int y = 0; y + 1 < image.height(); y += 2) {
        for (int x = 0; x + 1 < image.width(); x += 2) {
            const QRgb p = image.pixel(x, y);
            count += image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p;
        }
    }
    return count;
}

QImage Rendered(TControl& control)
{
    return control.Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The image of its glyph that a button shows, drawn for ratio 2 from the glyph's own
// description; null when the glyph is no drawn picture.
QImage GlyphAtRatioTwo(const TSpeedButton& button)
{
    const TBitmap& glyph = button.Glyph();
    const int count = button.NumGlyphs();
    const int w = glyph.Width() / count;
    const int index = !button.Enabled() && count > 1 ? 1 : 0;
    const std::optional<QImage> drawn =
        DrawnPictureAt(glyph.Image(), QRect(index * w, 0, w, glyph.Height()), 2.0);
    return drawn ? *drawn : QImage();
}

// What the button must show at ratio 2: that picture with its transparent ground left open
// (alpha 0). A glyph without a disabled image of its own is engraved when disabled: its dark
// pixels in shadow over their highlight one logical pixel down and right.
QImage ExpectedGlyph(const TSpeedButton& button, const QImage& picture)
{
    const TBitmap& glyph = button.Glyph();
    const bool engraved = !button.Enabled() && button.NumGlyphs() == 1;
    const QRgb ground = ToQColor(glyph.TransparentColor()).rgb() | 0xFF000000u;
    const auto opaque = [&](int x, int y) {
        return picture.valid(x, y) && (picture.pixel(x, y) | 0xFF000000u) != ground;
    };
    if (!engraved) {
        QImage expected(picture.size(), QImage::Format_ARGB32);
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                expected.setPixel(x, y, opaque(x, y) ? picture.pixel(x, y) | 0xFF000000u : 0);
            }
        }
        return expected;
    }
    const auto dark = [&](int x, int y) { return opaque(x, y) && qGray(picture.pixel(x, y)) < 192; };
    QImage expected(picture.size() + QSize(2, 2), QImage::Format_ARGB32);
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb shade = dark(x, y)           ? ToQColor(clBtnShadow).rgb()
                               : dark(x - 2, y - 2) ? ToQColor(clBtnHighlight).rgb()
                                                    : 0;
            expected.setPixel(x, y, shade);
        }
    }
    return expected;
}

// Whether the opaque pixels of `expected` appear in `render` exactly, somewhere.
bool Shows(const QImage& render, const QImage& expected)
{
    for (int oy = 0; oy + expected.height() <= render.height(); ++oy) {
        for (int ox = 0; ox + expected.width() <= render.width(); ++ox) {
            bool all = true;
            for (int y = 0; all && y < expected.height(); ++y) {
                for (int x = 0; all && x < expected.width(); ++x) {
                    const QRgb want = expected.pixel(x, y);
                    all = qAlpha(want) == 0 || (render.pixel(ox + x, oy + y) | 0xFF000000u) == want;
                }
            }
            if (all) {
                return true;
            }
        }
    }
    return false;
}

// Every glyph shows its own description drawn at ratio 2; and unless that description is
// made of axis-aligned rectangles only (where full resolution and doubling are the same
// picture), the button is no pixel-doubled copy.
void ExpectFullResolution(const TSpeedButton& button, const QImage& render, const std::string& what)
{
    const QImage picture = GlyphAtRatioTwo(button);
    ASSERT_FALSE(picture.isNull()) << what << " is not drawn from its own description";
    EXPECT_TRUE(Shows(render, ExpectedGlyph(button, picture)))
        << what << " does not show its picture drawn for ratio 2";
    if (FinerBlocks(picture) > 0) {
        EXPECT_GT(FinerBlocks(render), 0) << what << " is a pixel-doubled copy";
    }
}

class AtRatioTwo : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kRatioTwo);
        m_form = std::make_unique<TForm>(nullptr);
        m_form->SetBounds(0, 0, 700, 120);
        m_toolbar = new TPanel(m_form.get());
        m_toolbar->SetParent(m_form.get());
        m_toolbar->SetBounds(0, 0, 700, 41);
    }

    std::unique_ptr<TForm> m_form;
    TPanel* m_toolbar{nullptr};
};

TEST_F(AtRatioTwo, ToolbarGlyphsAreDrawnAtTheScreensResolution)
{
    ASSERT_EQ(m_form->Widget()->devicePixelRatioF(), 2.0);
    const struct
    {
        const char* name;
        String (*glyph)();
    } glyphs[] = {
        {"Exit", mainglyphs::Exit},          {"About", mainglyphs::About},
        {"Copy", mainglyphs::Copy},          {"TopicSearch", mainglyphs::TopicSearch},
        {"AnswerSearch", mainglyphs::AnswerSearch}, {"Font", mainglyphs::Font},
        {"Options", mainglyphs::Options},
    };
    std::vector<TSpeedButton*> buttons;
    int left = 8;
    for (const auto& g : glyphs) {
        auto* button = new TSpeedButton(m_form.get());
        button->SetName(g.name);
        button->SetParent(m_toolbar);
        button->SetBounds(left, 8, 25, 25);
        button->LoadGlyph(g.glyph());
        buttons.push_back(button);
        left += 30;
    }
    m_form->Show();
    testsupport::Pump();
    for (TSpeedButton* button : buttons) {
        const QImage image = Rendered(*button);
        ASSERT_EQ(image.size(), QSize(50, 50)) << button->Name().toStdString();
        ExpectFullResolution(*button, image, button->Name().toStdString());
    }
}

TEST_F(AtRatioTwo, NavigatorGlyphsAreDrawnAtTheScreensResolutionEnabledOrNot)
{
    auto* navigator = new TDBNavigator(m_form.get());
    navigator->SetParent(m_toolbar);
    navigator->SetBounds(8, 8, 250, 25);
    auto* extended = new TDBNavigatorSpec(m_form.get());
    extended->SetParent(m_form.get());
    extended->SetBounds(8, 50, 400, 25);
    extended->SetVisibleButtons(TDBNavigatorSpec::kAllButtons);
    m_form->Show();
    testsupport::Pump();
    int buttons = 0;
    for (TComponent* owner : {static_cast<TComponent*>(navigator), static_cast<TComponent*>(extended)}) {
        for (int i = 0; i < owner->ComponentCount(); ++i) {
            auto* button = dynamic_cast<TSpeedButton*>(owner->Components(i));
            if (!button || !button->Visible()) {
                continue;
            }
            ++buttons;
            ExpectFullResolution(*button, Rendered(*button),
                                 button->Hint().toStdString() +
                                     (owner == navigator ? " (navigator)" : " (extended navigator)"));
        }
    }
    EXPECT_GE(buttons, 20);
}

// A ready-made push button draws its picture from the icon it is given: the icon must hold
// one made at the screen's resolution, or Qt enlarges the small one (blurred).
TEST_F(AtRatioTwo, ButtonPicturesComeAtTheScreensResolution)
{
    constexpr const char* kGlyph[] = {"4 4 2 1", ". c #FF00FF", "k c #000000", "k...", "kk..", "kkk.", "...."};
    ASSERT_TRUE(RegisterBitmapResource("HIDPI_TEST_GLYPH", kGlyph));
    auto* kind = new TBitBtn(m_form.get());
    kind->SetParent(m_form.get());
    kind->SetKind(bkOK);
    auto* custom = new TBitBtn(m_form.get());
    custom->SetParent(m_form.get());
    TBitmap glyph;
    glyph.LoadFromResourceName("HIDPI_TEST_GLYPH");
    custom->SetGlyph(glyph);
    m_form->Show();
    testsupport::Pump();
    const struct
    {
        TBitBtn* button;
        QSize device;
    } cases[] = {{kind, QSize(36, 36)}, {custom, QSize(8, 8)}};
    for (const auto& c : cases) {
        const QIcon icon = static_cast<QPushButton*>(c.button->Widget())->icon();
        EXPECT_TRUE(icon.availableSizes().contains(c.device)) << c.device.width();
    }
}

// A control drawing one-pixel lines with the pen, as the tabs and the outline do.
class LinePainter : public TCustomControl
{
public:
    using TCustomControl::TCustomControl;

protected:
    void Paint() override
    {
        Canvas().Brush().SetColor(clWhite);
        Canvas().FillRect(ClientRect());
        Canvas().Pen().SetColor(clBlack);
        Canvas().MoveTo(2, 5);
        Canvas().LineTo(18, 5);
        Canvas().MoveTo(5, 8);
        Canvas().LineTo(5, 18);
    }
};

TEST_F(AtRatioTwo, PenLinesCoverTheirLogicalPixelExactly)
{
    auto* control = new LinePainter(m_form.get());
    control->SetParent(m_form.get());
    control->SetBounds(8, 50, 20, 20);
    m_form->Show();
    testsupport::Pump();
    const QImage image = Rendered(*control);
    auto black = [&image](int x, int y) { return (image.pixel(x, y) & 0xFFFFFFu) == 0; };
    // Logical row 5 is device rows 10 and 11; logical column 5 is device columns 10 and 11.
    for (int x = 4; x < 36; ++x) {
        EXPECT_FALSE(black(x, 9)) << x;
        EXPECT_TRUE(black(x, 10)) << x;
        EXPECT_TRUE(black(x, 11)) << x;
        EXPECT_FALSE(black(x, 12)) << x;
    }
    for (int y = 16; y < 36; ++y) {
        EXPECT_FALSE(black(9, y)) << y;
        EXPECT_TRUE(black(10, y)) << y;
        EXPECT_TRUE(black(11, y)) << y;
        EXPECT_FALSE(black(12, y)) << y;
    }
}

TEST_F(AtRatioTwo, TextIsDrawnAtTheScreensResolution)
{
    auto* label = new TLabel(m_form.get());
    label->SetParent(m_form.get());
    label->SetBounds(8, 60, 200, 20);
    label->SetCaption("Vellumar 1.6a");
    m_form->Show();
    testsupport::Pump();
    EXPECT_GT(FinerBlocks(Rendered(*label)), 20);
}

} // namespace
