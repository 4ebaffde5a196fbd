// The three-dimensional label as it appears on screen: where its highlight and shadow copies
// land for each style, which rules the copies follow, and the setters' range checks.
#include "components/Ctrl3D.h"
#include "toolkit/Application.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Pure red and pure blue each keep two channels at zero, so InkAt can tell both copies from the
// black text and from the white form.
constexpr TColor kHighlight = clRed;
constexpr TColor kShadow = clBlue;

// Smallest rectangle around the added pixels, with all four edges inclusive. It starts inverted,
// left at INT_MAX and right at INT_MIN, so the first Add sets every edge; a single pixel then
// gives right == left, which is not empty.
struct Box
{
    int left{INT_MAX};
    int top{INT_MAX};
    int right{INT_MIN};
    int bottom{INT_MIN};
    bool Empty() const { return right < left; }
    void Add(int x, int y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
};

enum class Ink
{
    Text,
    Highlight,
    Shadow,
    Other
};

// Anti-aliased edges blend with the white form, so pixels are told by their dominant channel.
Ink InkAt(const QImage& image, int x, int y)
{
    const QColor c = image.pixelColor(x, y);
    // On white, a half-covered red pixel is about (255, 128, 128) and misses the limit of 90, so
    // it falls to Other. A pixel needs roughly two thirds coverage to count, which keeps faint
    // edges out of the boxes.
    if (c.red() < 90 && c.green() < 90 && c.blue() < 90) {
        return Ink::Text;
    }
    if (c.red() > 180 && c.green() < 90 && c.blue() < 90) {
        return Ink::Highlight;
    }
    if (c.blue() > 180 && c.red() < 90 && c.green() < 90) {
        return Ink::Shadow;
    }
    return Ink::Other;
}

Box BoxOf(const QImage& image, Ink ink, std::optional<int> maxY = std::nullopt)
{
    Box box;
    for (int y = 0; y < image.height() && (!maxY || y < *maxY); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (InkAt(image, x, y) == ink) {
                box.Add(x, y);
            }
        }
    }
    return box;
}

class Label3DTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_form = new TForm(&m_app);
        m_form->SetColor(clWhite);
        m_form->SetBounds(0, 0, 400, 200);
        m_label = new TLabel3D(m_form);
        m_label->SetParent(m_form);
        // Automatic sizing goes off before the bounds are set, so that the 300 x 120 area stays
        // put and leaves room for copies shifted by several pixels.
        m_label->SetAutoSize(false);
        m_label->SetBounds(20, 20, 300, 120);
        m_label->Font().SetName(QStringLiteral("DejaVu Sans"));
        m_label->Font().SetHeight(-40);
        m_label->Font().SetStyle({fsBold});
        m_label->Font().SetColor(clBlack);
        m_label->SetColorHighlight(kHighlight);
        m_label->SetColorShadow(kShadow);
        m_label->SetCaption(QStringLiteral("H"));
        m_form->Show();
    }

    // What the user sees of the label: the form's pixels beneath it.
    QImage Shot()
    {
        // The repaint is requested and delivered before the grab, so setters called just before
        // are visible. Grabbing the client widget rather than the label brings in the white form
        // behind the transparent label, cut to the label's rectangle.
        m_label->Invalidate();
        QApplication::processEvents();
        const QWidget* widget = m_label->Widget();
        return m_form->ClientWidget()->grab(widget->geometry()).toImage();
    }

    TApplication m_app;
    TForm* m_form{nullptr};
    TLabel3D* m_label{nullptr};
};

TEST_F(Label3DTest, StartsRaisedWithButtonColoursAndTransparent)
{
    TLabel3D label(nullptr);
    EXPECT_EQ(label.TextStyle(), tsRaised);
    EXPECT_EQ(label.ShadowOffset(), 1);
    EXPECT_EQ(label.ColorShadow(), clBtnShadow);
    EXPECT_EQ(label.ColorHighlight(), clBtnHighlight);
    EXPECT_TRUE(label.Transparent());
}

TEST_F(Label3DTest, PlacesHighlightAndShadowCopiesByStyle)
{
    struct Case
    {
        T3dStyle style;
        int offset;
        int highlightShift; // of the highlight copy's top-left against the text's
        int shadowShift;    // of the shadow copy's bottom-right against the text's
        bool highlightDrawn;
        bool shadowDrawn;
    };
    const Case cases[] = {
        {tsNone, 1, 0, 0, false, false},
        {tsRaised, 1, -1, 1, true, true},
        {tsRecessed, 1, 1, -1, true, true},
        {tsShadowed, 5, 0, 5, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        // The style must come before the offset, because the offset setter does nothing unless the
        // style is tsShadowed. The other way round, the last row's 5 would arrive while the label
        // is still recessed and the shadow would stay at 1.
        m_label->SetTextStyle(c.style);
        m_label->SetShadowOffset(c.offset);
        const QImage image = Shot();
        const Box text = BoxOf(image, Ink::Text);
        const Box highlight = BoxOf(image, Ink::Highlight);
        const Box shadow = BoxOf(image, Ink::Shadow);
        // An empty box holds the INT_MAX and INT_MIN start values, which would make the edge
        // comparisons below meaningless.
        ASSERT_FALSE(text.Empty());
        EXPECT_EQ(!highlight.Empty(), c.highlightDrawn);
        EXPECT_EQ(!shadow.Empty(), c.shadowDrawn);
        // The text is compared on the edges where a copy shows past it. A recessed highlight lies
        // one pixel down and right, so its top-left is under the text and its bottom-right is
        // measured instead.
        if (c.style == tsRecessed) {
            // Recessed: the shadow copy peeks out top-left, the highlight bottom-right.
            EXPECT_EQ(shadow.left, text.left - 1);
            EXPECT_EQ(shadow.top, text.top - 1);
            EXPECT_EQ(highlight.right, text.right + 1);
            EXPECT_EQ(highlight.bottom, text.bottom + 1);
            continue;
        }
        if (c.highlightDrawn) {
            EXPECT_EQ(highlight.left, text.left + c.highlightShift);
            EXPECT_EQ(highlight.top, text.top + c.highlightShift);
        }
        if (c.shadowDrawn) {
            EXPECT_EQ(shadow.right, text.right + c.shadowShift);
            EXPECT_EQ(shadow.bottom, text.bottom + c.shadowShift);
        }
    }
}

TEST_F(Label3DTest, ShadowOffsetOnlyTakesWhileShadowed)
{
    m_label->SetShadowOffset(5);
    EXPECT_EQ(m_label->ShadowOffset(), 1);
    EXPECT_EQ(m_label->TextOffset(), 1);
    m_label->SetShadowOffset(0); // ignored before any check while raised
    EXPECT_EQ(m_label->ShadowOffset(), 1);

    m_label->SetTextStyle(tsShadowed);
    m_label->SetShadowOffset(5);
    EXPECT_EQ(m_label->ShadowOffset(), 5);
    EXPECT_EQ(m_label->TextOffset(), 5);
    // 0 and 11 sit just outside the accepted 1 to 10. The stored 5 has to survive each throw, so
    // the check must come before the assignment.
    for (int bad : {0, 11, -1, 300}) {
        EXPECT_THROW(m_label->SetShadowOffset(bad), ERangeError) << bad;
        EXPECT_EQ(m_label->ShadowOffset(), 5);
    }
    m_label->SetShadowOffset(10);
    EXPECT_EQ(m_label->ShadowOffset(), 10);
}

TEST_F(Label3DTest, ColourSettersCheckTheColourRange)
{
    struct Case
    {
        TColor color;
        bool accepted;
    };
    // Two pairs straddle a limit: clBtnHighlight passes and the value one below it fails,
    // 0x02FFFFFF passes and 0x03000000, one above, fails.
    const Case cases[] = {{clBtnHighlight, true}, {clBtnHighlight - 1, false},
                          {0x02FFFFFF, true},     {0x03000000, false},
                          {clLime, true},         {clScrollBar, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.color);
        if (c.accepted) {
            m_label->SetColorShadow(c.color);
            m_label->SetColorHighlight(c.color);
            EXPECT_EQ(m_label->ColorShadow(), c.color);
            EXPECT_EQ(m_label->ColorHighlight(), c.color);
        } else {
            // A refused colour must leave the value of the previous accepted row in place; for
            // 0x03000000 that is 0x02FFFFFF.
            const TColor shadow = m_label->ColorShadow();
            EXPECT_THROW(m_label->SetColorShadow(c.color), ERangeError);
            EXPECT_THROW(m_label->SetColorHighlight(c.color), ERangeError);
            EXPECT_EQ(m_label->ColorShadow(), shadow);
        }
    }
}

TEST_F(Label3DTest, CopiesBreakWordsWhileTheOrdinaryTextKeepsOneLine)
{
    m_label->SetWordWrap(false);
    // At 40 px bold the caption is far wider than 120 px, so a pass that breaks words needs
    // several lines, while 150 px of height leaves room to see them.
    m_label->SetBounds(20, 20, 120, 150);
    m_label->SetCaption(QStringLiteral("HH HH HH"));
    const QImage image = Shot();
    const Box text = BoxOf(image, Ink::Text);
    const Box shadow = BoxOf(image, Ink::Shadow);
    ASSERT_FALSE(text.Empty());
    // One line of text at 40 px; the copies run on below it.
    EXPECT_LT(text.bottom, 60);
    EXPECT_GT(shadow.bottom, 60);
}

TEST_F(Label3DTest, AmpersandsAreAcceleratorsInEveryPass)
{
    // A raised copy lying exactly one pixel beyond the text shows the same characters.
    struct Case
    {
        const char* caption;
        bool showAccelChar;
        bool sameAsText;
    };
    const Case cases[] = {
        {"H&&H", true, true}, // "H&H" everywhere
        {"&H", true, true},   // an underlined H everywhere
        {"&H", false, false}, // the text shows "&H", the copies still an underlined H
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        m_label->SetShowAccelChar(c.showAccelChar);
        m_label->SetCaption(QString::fromLatin1(c.caption));
        const QImage image = Shot();
        const Box text = BoxOf(image, Ink::Text);
        const Box shadow = BoxOf(image, Ink::Shadow);
        // The label is still raised, so equal characters put the shadow's right and bottom one
        // pixel past the text. In the last row the text also shows the ampersand and therefore
        // reaches further right than the copies.
        if (c.sameAsText) {
            EXPECT_EQ(shadow.right, text.right + 1);
            EXPECT_EQ(shadow.bottom, text.bottom + 1);
        } else {
            EXPECT_LT(shadow.right, text.right);
        }
    }
}

TEST_F(Label3DTest, DisabledLabelKeepsItsCopiesInTheirColours)
{
    // Shadowed with a wide offset, so the platform's engraved look of the ordinary pass
    // does not cover the shadow copy.
    m_label->SetTextStyle(tsShadowed);
    m_label->SetShadowOffset(6);
    m_label->SetEnabled(false);
    QImage image = Shot();
    EXPECT_FALSE(BoxOf(image, Ink::Shadow).Empty());
    EXPECT_TRUE(BoxOf(image, Ink::Text).Empty()) << "the ordinary pass is greyed";
    m_label->SetTextStyle(tsRaised);
    image = Shot();
    EXPECT_FALSE(BoxOf(image, Ink::Highlight).Empty());
}

// Makes Paint callable from a test, so an exception reaches EXPECT_THROW directly instead of
// passing through event delivery.
class PaintProbe : public TLabel3D
{
public:
    using TLabel3D::Paint;
    using TLabel3D::TLabel3D;
};

TEST_F(Label3DTest, CopyLeavingTheSixteenBitRangeRaisesOverflow)
{
    PaintProbe probe(m_form);
    probe.SetParent(m_form);
    probe.SetAutoSize(false);
    probe.SetCaption(QStringLiteral("H"));
    // 32767 is the largest signed 16-bit value. A shadow copy shifted by 1 would end at 32768 and
    // overflow, whereas tsNone draws no copy and paints the same width without trouble.
    probe.SetBounds(0, 0, 32767, 20);
    probe.SetTextStyle(tsShadowed);
    probe.SetShadowOffset(1);
    EXPECT_THROW(probe.Paint(), Exception);
    probe.SetTextStyle(tsNone);
    EXPECT_NO_THROW(probe.Paint());
}

} // namespace
