// Labels, edits, memos and combo boxes on a real offscreen form, typed into and picked from as
// a user does.
#include "ControlsFixture.h"

#include "toolkit/Button.h"
#include "toolkit/CheckBox.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Grid.h"
#include "toolkit/Label.h"
#include "toolkit/Memo.h"
#include "toolkit/Panel.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>
#include <vector>

using namespace testsupport;

namespace {

using TextControlsTest = ControlsFixture;

// A control showing a line of text: its caption, or the text of a text control.
template <typename T> TWinControl* PlaceWithText(ControlsFixture& fixture)
{
    // Whether the type has SetText is settled at compile time, so one template serves text
    // controls such as TEdit and captioned ones such as TButton. Its instances all have the same
    // signature, which lets the disabled-controls test keep them in a table as plain function
    // pointers.
    auto* control = fixture.Add<T>(fixture.form, 10, 10, 120, 30);
    if constexpr (requires { control->SetText(String()); }) {
        control->SetText("WWWWWW");
    } else {
        control->SetCaption("WWWWWW");
    }
    return control;
}

} // namespace

TEST_F(TextControlsTest, LabelAutoSizeMeasuresTheCaptionAsDrawn)
{
    // Both labels start 5 by 5 and must grow to fit. With accelerators on, "A&&B" draws as A&B;
    // with them off, "A&B" is drawn as written, so the two should measure the same.
    auto* doubled = Add<TLabel>(form, 10, 10, 5, 5);
    doubled->SetCaption("A&&B");
    auto* literal = Add<TLabel>(form, 10, 40, 5, 5);
    literal->SetShowAccelChar(false);
    literal->SetCaption("A&B");
    EXPECT_EQ(doubled->Width(), literal->Width()) << "&& draws as one ampersand";
    // Equal widths alone would also hold if neither label had left its starting width of 5.
    EXPECT_GT(doubled->Width(), 5);

    auto* right = Add<TLabel>(form, 100, 70, 200, 20);
    // The alignment is set before the caption, so the resize that the caption causes already has
    // to keep the right edge at 100 + 200 = 300 and move Left instead.
    right->SetAlignment(taRightJustify);
    right->SetCaption("Right");
    EXPECT_EQ(right->Left() + right->Width(), 300) << "a right-justified label keeps its right edge";

    auto* wrapped = Add<TLabel>(form, 10, 100, 60, 20);
    wrapped->SetWordWrap(true);
    wrapped->SetCaption("several words that cannot fit on one line");
    EXPECT_LE(wrapped->Width(), 60) << "the lines break within the width";
    // The other label is one line high, so more than twice its height means that the caption was
    // broken into more than two lines.
    EXPECT_GT(wrapped->Height(), 2 * doubled->Height());
}

TEST_F(TextControlsTest, LabelAcceleratorFocusesItsControl)
{
    auto* edit = Add<TEdit>(form, 80, 10, 100, 22);
    auto* other = Add<TEdit>(form, 80, 40, 100, 22);
    auto* label = Add<TLabel>(form, 10, 14, 60, 17);
    label->SetCaption("&Name:");
    label->SetFocusControl(edit);
    // The focus starts elsewhere, and the key goes to the control that has it, not to the label.
    // The label must find its accelerator from a key pressed in a neighbour.
    other->SetFocus();
    Pump();
    SendKey(other->Widget(), Qt::Key_N, QString(), Qt::AltModifier);
    Pump();
    EXPECT_TRUE(edit->Focused());

    // A freed focus control is forgotten, not used.
    delete edit;
    // The same Alt+N takes the label's accelerator path again, now with its target gone; a pointer
    // kept to the freed edit would be followed here.
    SendKey(other->Widget(), Qt::Key_N, QString(), Qt::AltModifier);
    EXPECT_EQ(label->FocusControl(), nullptr);
}

TEST_F(TextControlsTest, EditReportsEveryChangeAndHonoursMaxLength)
{
    auto* edit = Add<TEdit>(form, 10, 10, 120, 22);
    std::vector<String> seen;
    // Each call stores the text as it stands at that moment, so the list shows both how often the
    // handler ran and what it could read.
    edit->OnChange = [&](TObject*) { seen.push_back(edit->Text()); };
    edit->SetText("ab");
    // Setting the text it already has must leave no second "ab" in the list.
    edit->SetText("ab");
    edit->SetFocus();
    Pump();
    edit->SetSelStart(2);
    SendKey(edit->Widget(), Qt::Key_C, "c");
    EXPECT_TRUE(edit->Modified());
    // The limit is below the three characters present, so "abc" is cut to "ab", and that cut is
    // the third and last entry in the list. The d typed into the full edit adds none.
    edit->SetMaxLength(2);
    SendKey(edit->Widget(), Qt::Key_D, "d");
    EXPECT_EQ(seen, (std::vector<String>{"ab", "abc", "ab"}));
    EXPECT_EQ(edit->Text(), "ab");

    // Zero lifts the limit; with 2 still in force the eleven characters below would not fit.
    edit->SetMaxLength(0);
    edit->SetText("hello world");
    edit->SetSelStart(6);
    // From offset 6 a length of 50 would reach 56, but the text has 11 characters, so 11 - 6 = 5
    // remain.
    edit->SetSelLength(50);
    EXPECT_EQ(edit->SelLength(), 5) << "a selection ends at the end of the text";
    EXPECT_EQ(edit->SelText(), "world");
}

TEST_F(TextControlsTest, MemoOffsetsInTextSelectTheSameCharacters)
{
    auto* memo = Add<TMemo>(form, 10, 10, 200, 100);
    // Line breaks arrive from the database as CR LF; the memo keeps one character for each.
    memo->SetText("first line\r\nsecond\rthird\n");
    // CR LF, a lone CR and a lone LF each become one LF. Offsets depend on that: "second" starts
    // at 11, after ten letters and blanks and one break, where a kept CR LF would put it at 12.
    EXPECT_EQ(memo->Text(), "first line\nsecond\nthird\n");
    struct Case
    {
        const char* needle;
    };
    // The last case runs across a line break: it starts at 6 and is 8 characters long, the break
    // counted as one. SelText must return that break as LF, not as the paragraph separator that
    // Qt's own text cursor gives for a selection.
    for (const Case& c : {Case{"second"}, Case{"third"}, Case{"line\nsec"}}) {
        const int at = memo->Text().indexOf(c.needle);
        // The start has to be set before the length, because setting the start collapses the
        // selection and would discard a length set earlier.
        memo->SetSelStart(at);
        memo->SetSelLength(static_cast<int>(QString(c.needle).size()));
        EXPECT_EQ(memo->SelStart(), at);
        EXPECT_EQ(memo->SelText(), c.needle);
    }
    memo->SetSelStart(3);
    EXPECT_EQ(memo->SelLength(), 0) << "setting the start collapses the selection";
}

TEST_F(TextControlsTest, MemoLinesCountAndEditTheText)
{
    auto* memo = Add<TMemo>(form, 10, 10, 200, 100);
    struct Case
    {
        const char* text;
        int lines;
    };
    // A final line break ends its line and does not open another: "one\n" is one line, "one\n\n"
    // is two, the second empty, and an empty text has no lines at all.
    const Case cases[] = {{"", 0}, {"one", 1}, {"one\n", 1}, {"one\n\n", 2}, {"a\nb\nc", 3}};
    for (const Case& c : cases) {
        memo->SetText(c.text);
        EXPECT_EQ(memo->Lines().Count(), c.lines) << c.text;
    }
    int changes = 0;
    // Attached after the table has run, so the SetText calls above are not counted.
    memo->OnChange = [&](TObject*) { ++changes; };
    // The memo still holds a, b and c from the last case, so Clear is a real change and the first
    // of the five; two Adds, the Insert and the SetStrings make up the rest.
    memo->Lines().Clear();
    memo->Lines().Add("alpha");
    memo->Lines().Add("beta");
    memo->Lines().Insert(1, "middle");
    memo->Lines().SetStrings(2, "gamma");
    EXPECT_EQ(memo->Text(), "alpha\nmiddle\ngamma");
    EXPECT_EQ(changes, 5);
    // Notices are held back until EndUpdate, but the edits themselves take effect at once: after
    // the first Delete "middle" has moved up to index 0, so the second Delete removes it and
    // "gamma" is left.
    memo->Lines().BeginUpdate();
    memo->Lines().Delete(0);
    memo->Lines().Delete(0);
    memo->Lines().EndUpdate();
    EXPECT_EQ(changes, 6) << "one notice for the whole update";
    EXPECT_EQ(memo->Lines().Strings(0), "gamma");
    // With one line left only index 0 is valid. An index equal to the count must throw rather than
    // give an empty string.
    EXPECT_THROW(memo->Lines().Strings(1), EStringListError);
}

TEST_F(TextControlsTest, ReadOnlyMemoRefusesTypingButCopiesTheSelection)
{
    auto* memo = Add<TMemo>(form, 10, 10, 200, 100);
    memo->SetReadOnly(true);
    memo->SetScrollBars(ssVertical);
    // Read-only bars the user's typing, not the program: this text goes in after the flag is set.
    // The change handler is attached later, so that it counts only what the key might do.
    memo->SetText("question text\nanswer text");
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    memo->SetFocus();
    Pump();
    SendKey(memo->Widget(), Qt::Key_X, "x");
    EXPECT_EQ(memo->Text(), "question text\nanswer text");
    EXPECT_EQ(changes, 0);

    // Shift+Right selects from the keyboard even though typing is refused.
    memo->SetSelStart(0);
    // Eight steps from offset 0 cover exactly the eight letters of "question".
    for (int i = 0; i < 8; ++i) {
        SendKey(memo->Widget(), Qt::Key_Right, QString(), Qt::ShiftModifier);
    }
    EXPECT_EQ(memo->SelLength(), 8);
    // A known text is put there first, so "question" can only have come from the memo's own copy.
    QGuiApplication::clipboard()->setText("before");
    memo->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "question");
    // Setting the start again collapses the selection, and copying then has to leave the clipboard
    // as it was, not empty it.
    memo->SetSelStart(0);
    memo->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "question") << "an empty selection copies nothing";
    // The two short lines need no scrolling, so the policy must follow from the ssVertical setting
    // and not from the length of the text.
    EXPECT_EQ(static_cast<QPlainTextEdit*>(memo->Widget())->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(TextControlsTest, TextAreasPaintTheColourTheyReportReadOnlyOrNot)
{
    // On a grey panel, as the program's windows place them: the text area must not show the
    // panel's colour through a default it never painted.
    auto* panel = Add<TPanel>(form, 0, 0, 420, 320);
    panel->SetBevelOuter(bvNone);
    struct Case
    {
        const char* name;
        TColor colour;
        // The makers capture the panel, which a plain function pointer could not hold, so they are
        // kept as std::function.
        std::function<TWinControl*()> make;
    };
    const Case cases[] = {
        {"memo", clWindow, [&] { return Add<TMemo>(panel, 10, 10, 120, 60); }},
        {"read-only memo", clWindow,
         [&] {
             auto* memo = Add<TMemo>(panel, 10, 10, 120, 60);
             memo->SetReadOnly(true);
             return memo;
         }},
        {"read-only memo in yellow", clYellow,
         [&] {
             auto* memo = Add<TMemo>(panel, 10, 10, 120, 60);
             memo->SetReadOnly(true);
             memo->SetColor(clYellow);
             return memo;
         }},
        {"read-only edit", clWindow,
         [&] {
             auto* edit = Add<TEdit>(panel, 10, 10, 120, 60);
             edit->SetReadOnly(true);
             return edit;
         }},
        {"combo box", clWindow, [&] { return Add<TComboBox>(panel, 10, 10, 120, 60); }},
        {"read-only grid", clWindow,
         [&] {
             auto* grid = Add<TCustomGrid>(panel, 10, 10, 120, 60);
             grid->SetGridReadOnly(true);
             return grid;
         }},
    };
    for (const Case& c : cases) {
        // The controls all take the same place on the panel, so each is freed before the next is
        // made; one left behind could be the one that is sampled.
        TWinControl* control = c.make();
        EXPECT_EQ(control->Color(), c.colour) << c.name;
        // The whole form is grabbed, so a panel showing through an unpainted text area would be
        // seen. The panel sits at 0,0 of the form, which makes the control's Left and Top usable
        // as form coordinates; the point lies 30 pixels in and 8 down.
        EXPECT_EQ(Grab(*form).pixelColor(control->Left() + 30, control->Top() + 8), Rgb(c.colour)) << c.name;
        delete control;
    }
}

TEST_F(TextControlsTest, DisabledControlsShowTheirTextGreyOnTheirOwnColour)
{
    struct Case
    {
        const char* name;
        TWinControl* (*make)(ControlsFixture& fixture);
    };
    const Case cases[] = {
        {"button", &PlaceWithText<TButton>},
        {"check box", &PlaceWithText<TCheckBox>},
        {"edit", &PlaceWithText<TEdit>},
        {"memo", &PlaceWithText<TMemo>},
    };
    // Only exact matches count. The blended pixels at smoothed letter edges are left out, so a
    // count above zero needs at least one pixel in the full colour.
    const auto count = [](const QImage& image, const QColor& colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                n += image.pixelColor(x, y) == colour ? 1 : 0;
            }
        }
        return n;
    };
    for (const Case& c : cases) {
        TWinControl* control = c.make(*this);
        // Red marks the control's own font colour. It must be found while the control is enabled,
        // or finding none after disabling would prove nothing.
        control->Font().SetColor(clRed);
        // The face colour is sampled near the right edge at mid-height while the control is still
        // enabled, to be compared with the same point once it is disabled.
        const QColor face = Grab(*control).pixelColor(control->Width() - 4, control->Height() / 2);
        EXPECT_GT(count(Grab(*control), Rgb(clRed)), 0) << c.name;
        control->SetEnabled(false);
        const QImage disabled = Grab(*control);
        EXPECT_EQ(count(disabled, Rgb(clRed)), 0) << c.name;
        EXPECT_GT(count(disabled, Rgb(clGrayText)), 0) << c.name;
        EXPECT_EQ(disabled.pixelColor(control->Width() - 4, control->Height() / 2), face) << c.name;
        delete control;
    }
}

TEST_F(TextControlsTest, ComboChangeComesOnlyFromTheUsersPick)
{
    auto* combo = Add<TComboBox>(form, 10, 10, 150, 22);
    combo->SetStyle(csOwnerDrawFixed);
    // Sorting is on before the entries are added, so they are placed in order as they arrive, and
    // the indexes below refer to that order and not to the order of the loop.
    combo->SetSorted(true);
    for (const char* entry : {"all", "SQL", "DDE / OLE", "Printing"}) {
        combo->Items().Add(entry);
    }
    std::vector<String> picks;
    combo->OnChange = [&](TObject*) { picks.push_back(combo->Text()); };

    // The program's selection, by index and by text, is silent.
    combo->SetItemIndex(0);
    EXPECT_EQ(combo->Text(), "all");
    // The lower-case text has to find the entry "Printing" and select it, without calling
    // OnChange.
    combo->SetText("printing");
    EXPECT_EQ(combo->ItemIndex(), 2) << "sorted without regard to case: all, DDE / OLE, Printing, SQL";
    // Back to the first entry, so that the Down key below lands on index 1, "DDE / OLE".
    combo->SetItemIndex(0);
    EXPECT_TRUE(picks.empty());

    // Keyboard steps and a pick from the open list, also of the entry already shown.
    combo->SetFocus();
    Pump();
    SendKey(combo->Widget(), Qt::Key_Down);
    auto* box = static_cast<QComboBox*>(combo->Widget());
    // The list must be open and its events handled before visualRect is asked, since a row has its
    // place only once the view is laid out.
    combo->SetDroppedDown(true);
    Pump();
    QAbstractItemView* view = box->view();
    // Rows count from zero, so row 3 is the last of the four entries, "SQL".
    const QRect third = view->visualRect(box->model()->index(3, 0));
    SendMouse(view->viewport(), QEvent::MouseButtonPress, third.center());
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, third.center());
    Pump();
    // The second pick does not move the current index, so a notice tied to index changes would
    // miss it.
    combo->SetDroppedDown(true);
    Pump();
    SendMouse(view->viewport(), QEvent::MouseButtonPress, third.center());
    SendMouse(view->viewport(), QEvent::MouseButtonRelease, third.center());
    Pump();
    EXPECT_EQ(picks, (std::vector<String>{"DDE / OLE", "SQL", "SQL"}));
}

TEST_F(TextControlsTest, ComboKeepsItsEntriesSortedAndDrawsThemAtItemHeight)
{
    auto* combo = Add<TComboBox>(form, 10, 10, 150, 22);
    combo->SetStyle(csOwnerDrawFixed);
    combo->SetItemHeight(16);
    combo->SetSorted(true);
    // Add returns the place where the entry lands, not the old count: "beta" takes 0 in the empty
    // list, "Alpha" goes before it at 0, and "gamma" follows both at 2.
    EXPECT_EQ(combo->Items().Add("beta"), 0);
    EXPECT_EQ(combo->Items().Add("Alpha"), 0);
    EXPECT_EQ(combo->Items().Add("gamma"), 2);
    std::vector<int> heights;
    std::vector<int> indexes;
    combo->OnDrawItem = [&](TWinControl* control, int index, TRect rect, TOwnerDrawState state) {
        EXPECT_EQ(control, combo);
        // The handler may also be asked to draw the closed box, marked by odComboBoxEdit. That
        // part need not have the item height, so only rows of the list are recorded.
        if (!state.Contains(odComboBoxEdit)) {
            indexes.push_back(index);
            heights.push_back(rect.Height());
        }
        combo->Canvas().FillRect(rect);
        combo->Canvas().TextOut(rect.Left + 2, rect.Top, combo->Items().Strings(index));
    };
    combo->SetDroppedDown(true);
    Pump();
    Grab(*combo);
    QWidget* popup = static_cast<QComboBox*>(combo->Widget())->view()->viewport();
    // Grabbing renders the list at once, so OnDrawItem runs for its rows without waiting for a
    // paint event.
    popup->grab();
    combo->SetDroppedDown(false);
    // The loop below passes on an empty vector, so this makes sure that rows were really drawn;
    // both vectors grow together.
    ASSERT_FALSE(indexes.empty());
    for (int h : heights) {
        EXPECT_EQ(h, 16);
    }
    // The order is checked in the Qt widget as well, because the indexes passed to OnDrawItem must
    // mean the same entries there as in Items().
    const auto box = static_cast<QComboBox*>(combo->Widget());
    EXPECT_EQ(box->itemText(0), "Alpha");
    EXPECT_EQ(box->itemText(2), "gamma");
}

TEST_F(TextControlsTest, MemoReportsTheUsersMouseKeysAndFocus)
{
    auto* other = Add<TEdit>(form, 250, 10, 100, 22);
    auto* memo = Add<TMemo>(form, 10, 10, 200, 100);
    memo->SetText("some answer text");
    std::vector<String> log;
    // Builds a handler that logs one fixed word. The pointer is copied, as the literal outlives
    // the handler, while the log is shared by reference.
    const auto note = [&log](const char* what) { return [&log, what](TObject*) { log.push_back(what); }; };
    memo->OnClick = note("click");
    memo->OnDblClick = note("dblclick");
    memo->OnEnter = note("enter");
    memo->OnExit = note("exit");
    memo->OnChange = note("change");
    memo->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("down"); };
    memo->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("up"); };
    memo->OnKeyDown = [&](TObject*, Word&, TShiftState) { log.push_back("keydown"); };
    memo->OnKeyPress = [&](TObject*, QChar&) { log.push_back("keypress"); };
    memo->OnKeyUp = [&](TObject*, Word&, TShiftState) { log.push_back("keyup"); };
    // The focus starts in the edit, so going to the memo logs one "enter" and going back at the
    // end logs one "exit".
    other->SetFocus();
    Pump();

    // Events sent straight to a widget do not move the focus as a real click would.
    memo->SetFocus();
    Pump();
    QWidget* viewport = static_cast<QPlainTextEdit*>(memo->Widget())->viewport();
    // The four events follow the order of a real double click: press, release, double click in
    // place of the second press, release.
    SendMouse(viewport, QEvent::MouseButtonPress, QPoint(20, 8));
    SendMouse(viewport, QEvent::MouseButtonRelease, QPoint(20, 8));
    Pump();
    SendMouse(viewport, QEvent::MouseButtonDblClick, QPoint(20, 8));
    SendMouse(viewport, QEvent::MouseButtonRelease, QPoint(20, 8));
    EXPECT_GT(memo->SelLength(), 0) << "the double click selected a word, as the user sees it";
    SendKey(memo->Widget(), Qt::Key_A, "a");
    other->SetFocus();
    Pump();
    // The second press of a double click is no click of its own, as on the platform.
    const std::vector<String> expected = {"enter", "down",    "click",    "up",     "dblclick", "down",
                                          "up",    "keydown", "keypress", "change", "keyup",    "exit"};
    EXPECT_EQ(log, expected);
}

TEST_F(TextControlsTest, AnErrorInTheUsersChangeHandlerIsShownOnceAndTheBoxGoesOn)
{
    auto* combo = Add<TComboBox>(form, 10, 10, 150, 22);
    combo->SetStyle(csDropDownList);
    for (const char* entry : {"all", "SQL", "Printing"}) {
        combo->Items().Add(entry);
    }
    combo->SetItemIndex(0);
    int calls = 0;
    combo->OnChange = [&](TObject*) {
        // Counted before the throw, so the failing call is included in the two.
        ++calls;
        if (combo->Text() == "SQL") {
            // This leaves the handler in the middle of a Qt key event, and exceptions must not
            // travel through Qt's event handling. The toolkit has to catch it and turn it into one
            // message box, which the script records.
            throw EConvertError("The query could not be opened");
        }
    };
    combo->SetFocus();
    Pump();
    // The list is not sorted, so the first Down reaches "SQL" and throws, and the second goes on
    // to "Printing", which shows that the failed handler did not undo the move.
    SendKey(combo->Widget(), Qt::Key_Down);
    SendKey(combo->Widget(), Qt::Key_Down);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(combo->Text(), "Printing");
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].Request.Text, "The query could not be opened");
    EXPECT_EQ(script.Boxes()[0].Request.Icon, miError);
}

TEST_F(TextControlsTest, TypingInAnEditableComboIsItsChangeAndItsKeys)
{
    auto* combo = Add<TComboBox>(form, 10, 10, 150, 22);
    combo->Items().Add("alpha");
    std::vector<String> log;
    combo->OnChange = [&](TObject*) { log.push_back("change " + combo->Text()); };
    combo->OnKeyPress = [&](TObject*, QChar& key) { log.push_back(QStringLiteral("key ") + key); };
    // "b" is not an entry, yet the box accepts it as its text. The program's change is silent, so
    // the log starts with the key.
    combo->SetText("b");
    combo->SetFocus();
    Pump();
    // The key goes to the line edit inside the combo, and the handlers set on the combo itself
    // must still be told of it.
    QWidget* edit = static_cast<QComboBox*>(combo->Widget())->lineEdit();
    SendKey(edit, Qt::Key_X, "x");
    // The key handler runs before the text changes, which is what gives it the chance to stop a
    // character.
    EXPECT_EQ(log, (std::vector<String>{"key x", "change bx"}));
}

namespace {

// How a typed character arrives: with Qt's key for it, as from the keyboard, or without one,
// as from a compose sequence or an input method.
enum class KeyOrigin
{
    Keyboard,
    Composed
};

// Each character goes to whichever widget has the focus at that moment, so callers set the focus
// and pump events first.
void TypeIntoFocus(const String& text, KeyOrigin origin = KeyOrigin::Keyboard)
{
    for (const QChar c : text) {
        // Qt names a Latin-1 character's key by its capital.
        const char16_t capital = c.toUpper().unicode();
        // For ü the capital is 0xDC, which is Qt's key for it; ß has no single capital and stays
        // 0xDF. The capital of ÿ is U+0178, above 0xFF, so it gets Key_unknown, as every composed
        // character does. SendKey still receives the character itself as text.
        const int key = origin == KeyOrigin::Keyboard && capital <= 0xff ? capital : int(Qt::Key_unknown);
        SendKey(QApplication::focusWidget(), key, String(c));
    }
}

// A text control as the key tests see it: its text, and how to empty it.
struct TextTarget
{
    const char* name;
    TWinControl* control;
    std::function<String()> text;
    std::function<void()> clear;
};

} // namespace

TEST_F(TextControlsTest, CharactersWithoutAVirtualKeyAreTypedAndEveryKeyHandlerSeesThem)
{
    auto* edit = Add<TEdit>(form, 10, 10, 150, 22);
    auto* memo = Add<TMemo>(form, 10, 40, 200, 100);
    auto* combo = Add<TComboBox>(form, 10, 150, 150, 22);
    const TextTarget targets[] = {
        {"edit", edit, [edit] { return edit->Text(); }, [edit] { edit->SetText(String()); }},
        {"memo", memo, [memo] { return memo->Text(); }, [memo] { memo->Clear(); }},
        {"combo box", combo, [combo] { return combo->Text(); }, [combo] { combo->SetText(String()); }},
    };
    // One line per event, so a failure reads as the sequence the handlers saw.
    String log;
    const auto watch = [&log](TWinControl* control, const char* who) {
        control->OnKeyDown = [&log, who](TObject*, Word&, TShiftState) { log += String(who) + " down\n"; };
        control->OnKeyPress = [&log, who](TObject*, QChar& key) {
            log += String(who) + " press " + key + "\n";
        };
        control->OnKeyUp = [&log, who](TObject*, Word&, TShiftState) { log += String(who) + " up\n"; };
    };
    // With the preview on, the form sees each key before the focused control, so its line comes
    // first in every pair below.
    form->SetKeyPreview(true);
    watch(form, "form");

    struct Case
    {
        const char* typed;
        KeyOrigin origin;
    };
    const Case cases[] = {
        {"3.5", KeyOrigin::Keyboard},          {"O'Brien", KeyOrigin::Keyboard},
        {"%_x", KeyOrigin::Keyboard},          {"Müller", KeyOrigin::Keyboard},
        {"Straße, ja!?", KeyOrigin::Keyboard}, {"Café ä.ß", KeyOrigin::Composed},
    };
    for (const TextTarget& target : targets) {
        watch(target.control, "control");
        for (const Case& c : cases) {
            const String typed = String::fromUtf8(c.typed);
            SCOPED_TRACE(std::string(target.name) + ": " + c.typed);
            target.clear();
            target.control->SetFocus();
            Pump();
            // Emptied only after the text is cleared and the focus has settled, so the log holds
            // nothing but the typing.
            log.clear();
            TypeIntoFocus(typed, c.origin);
            EXPECT_EQ(target.text(), typed);
            // Each character, whether or not it has a key of its own, must give six lines: down,
            // press and up, each for the form and then for the control. A single arg call fills
            // both places marked %1, so "3.5" expects eighteen lines.
            String expected;
            for (const QChar ch : typed) {
                expected +=
                    String("form down\ncontrol down\nform press %1\ncontrol press %1\nform up\ncontrol up\n")
                        .arg(ch);
            }
            EXPECT_EQ(log, expected);
        }
    }
}

TEST_F(TextControlsTest, AHandlerStopsTheCharacterItClearsAndLetsTheOthersThrough)
{
    auto* edit = Add<TEdit>(form, 10, 10, 150, 22);
    auto* memo = Add<TMemo>(form, 10, 40, 200, 100);
    enum class Handler
    {
        ControlPress,
        FormPreviewPress,
        ControlDown
    };
    struct Case
    {
        const char* name;
        TWinControl* control;
        Handler handler;
        const char* typed;
        char16_t stopped;
        const char* expected;
    };
    const Case cases[] = {
        {"the edit's key-press handler", edit, Handler::ControlPress, "%_x", u'_', "%x"},
        {"the memo's key-press handler", memo, Handler::ControlPress, "Müller", u'ü', "Mller"},
        {"the form's preview, in an edit", edit, Handler::FormPreviewPress, "3.5", u'.', "35"},
        {"the form's preview, in a memo", memo, Handler::FormPreviewPress, "O'Brien!", u'\'', "OBrien!"},
        {"the edit's key-down handler", edit, Handler::ControlDown, "äxy.", u'x', "äy."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QChar stopped(c.stopped);
        String controlSaw;
        form->SetKeyPreview(c.handler == Handler::FormPreviewPress);
        // Attached in each case, though only those with the preview on should reach it. Were it
        // called in the others, it would remove the character before the control's handler could
        // record it.
        form->OnKeyPress = [&](TObject*, QChar& key) {
            if (key == stopped) {
                // The handler gets the character by reference, and setting it to the null
                // character stops it.
                key = QChar();
            }
        };
        c.control->OnKeyPress = [&](TObject*, QChar& key) {
            // Recorded before it may be cleared, so a character that the control itself stops
            // still appears here.
            controlSaw += key;
            if (c.handler == Handler::ControlPress && key == stopped) {
                key = QChar();
            }
        };
        c.control->OnKeyDown = [&](TObject*, Word& key, TShiftState) {
            // Key down carries the key and not the character, so x arrives as the code of capital
            // X and the comparison uses the capital too.
            if (c.handler == Handler::ControlDown && key == stopped.toUpper().unicode()) {
                key = 0;
            }
        };
        edit->SetText(String());
        memo->Clear();
        c.control->SetFocus();
        Pump();
        const String typed = String::fromUtf8(c.typed);
        TypeIntoFocus(typed);
        const String expected = String::fromUtf8(c.expected);
        EXPECT_EQ(c.control == edit ? edit->Text() : memo->Text(), expected);
        // A character the form stops never reaches the control; one the control stops it saw.
        EXPECT_EQ(controlSaw, c.handler == Handler::ControlPress ? typed : expected);
        // The handlers refer to this round's locals, while the form, edit and memo live on into
        // the next round, so they are detached before those locals go.
        form->OnKeyPress = nullptr;
        c.control->OnKeyPress = nullptr;
        c.control->OnKeyDown = nullptr;
    }
}

// A memo on a hidden panel takes a text at once as far as anyone asking can tell, though the
// editor is given it only when shown; its settings meanwhile leave the text waiting.
TEST_F(TextControlsTest, AHiddenMemoHoldsItsTextUntilShownOrAskedFor)
{
    auto* panel = Add<TPanel>(form, 0, 0, 300, 200);
    auto* memo = Add<TMemo>(panel, 10, 10, 200, 100);
    // Looking at the Qt editor directly shows what it has been given so far, which the memo's own
    // answers would hide.
    auto* editor = static_cast<QPlainTextEdit*>(memo->Widget());
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    panel->SetVisible(false);

    memo->SetText("first\r\nsecond");
    EXPECT_EQ(changes, 1);
    memo->SetReadOnly(true);
    memo->SetAlignment(taCenter);
    // Checked before the memo is asked for its text, because such a question may itself hand the
    // text over.
    EXPECT_TRUE(editor->toPlainText().isEmpty()) << "not laid out while hidden";
    EXPECT_EQ(memo->Text(), "first\nsecond");
    // The waiting text already has its CR LF turned into LF, so this compares equal although the
    // first call was spelled differently.
    memo->SetText("first\nsecond");
    EXPECT_EQ(changes, 1) << "the same text again is no change";

    panel->SetVisible(true);
    EXPECT_EQ(editor->toPlainText(), "first\nsecond");
    EXPECT_TRUE(memo->ReadOnly());

    panel->SetVisible(false);
    memo->SetText("answer");
    EXPECT_EQ(memo->Lines().Count(), 1);
    EXPECT_EQ(memo->Lines().Strings(0), "answer");
    memo->SetSelStart(2);
    memo->SetSelLength(3);
    // Offsets count from zero: in "answer", three characters from 2 are s, w and e. The panel is
    // still hidden, so the selection has to work on text that was never shown.
    EXPECT_EQ(memo->SelText(), "swe");
    EXPECT_EQ(editor->toPlainText(), "answer") << "a question about the text hands it over";
}
