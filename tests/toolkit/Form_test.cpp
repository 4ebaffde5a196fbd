// Forms on the offscreen platform: descriptions, showing and closing, modal runs through
// the message seam, bounds and client size, activation.
#include "support/ApplicationTest.h"
#include "support/Input.h"
#include "support/Printers.h"

#include "toolkit/Application.h"
#include "toolkit/CustomControl.h"
#include "toolkit/Exceptions.h"
#include "toolkit/Form.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Screen.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

using namespace testsupport;

namespace {

// Writes to the log when its loading ends, which makes the order of loading visible. It keeps a
// reference, so the log must outlive it.
class Part : public TCustomControl
{
public:
    Part(TComponent* owner, std::vector<String>& log) : TCustomControl(owner), m_log(log) {}
    void Loaded() override
    {
        TCustomControl::Loaded();
        m_log.push_back(Name() + " loaded");
    }

private:
    std::vector<String>& m_log;
};

// A form built from its description, as the program's windows are.
class DescribedForm : public TForm
{
public:
    DescribedForm(TComponent* owner, std::vector<String>& log) : TForm(owner)
    {
        // The description runs first, then Loaded for the parts, then the creation handler.
        // OnCreate is itself assigned inside the description, so it can only be looked up after
        // that has returned.
        CreateFromDescription([&] {
            SetName("DescribedForm");
            SetCaption("Described");
            SetClientWidth(320);
            SetClientHeight(140);
            button = new Part(this, log);
            button->SetName("Button1");
            button->SetParent(this);
            button->SetTabStop(true);
            SetActiveControl(button); // hidden while loading, and allowed
            OnCreate = [&log, this](TObject*) {
                // Logs 1 if the button is still loading and 0 if not, so the expected 0 proves
                // that the handler came after loading ended.
                log.push_back(QStringLiteral("create, button loading=%1")
                                  .arg(button->ComponentState().Contains(csLoading)));
            };
        });
    }
    Part* button{};
};

using FormFixture = testsupport::ApplicationTest;

} // namespace

TEST_F(FormFixture, DescriptionRunsLoadedOnEachThenTheCreationHandler)
{
    std::vector<String> log;
    auto* form = new DescribedForm(&app, log);
    EXPECT_EQ(log, (std::vector<String>{"Button1 loaded", "create, button loading=0"}));
    EXPECT_EQ(form->ClientWidth(), 320);
    EXPECT_EQ(form->ClientHeight(), 140);
    // The active control was named while the form was hidden; it must be kept until then and
    // receive the focus once the form is shown.
    EXPECT_EQ(form->ActiveControl(), form->button);
    form->Show();
    Pump();
    EXPECT_TRUE(form->button->Focused());

    // A second form of the same description beside the first gets a name of its own.
    auto* second = new DescribedForm(&app, log);
    // Both forms have the same owner, where names must be unique, so the newcomer takes a suffix
    // and the first keeps its name.
    EXPECT_EQ(second->Name(), "DescribedForm_1");
    EXPECT_EQ(form->Name(), "DescribedForm");
}

namespace {
// A description that fails half-way, as a form whose table cannot be opened does.
class FailingForm : public TForm
{
public:
    explicit FailingForm(TComponent* owner) : TForm(owner)
    {
        CreateFromDescription([this] {
            // A part exists before the throw, so the clean-up has a half-built form with a child
            // to deal with.
            auto* part = new TCustomControl(this);
            part->SetParent(this);
            throw Exception("Table does not exist");
        });
    }
};
} // namespace

TEST_F(FormFixture, AFailingDescriptionRaisesOutOfTheCreationAndLeavesNothingBehind)
{
    try {
        app.CreateForm<FailingForm>();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Table does not exist");
    }
    // The failed form must neither stay among the application's components nor take the place of
    // main form.
    EXPECT_EQ(app.ComponentCount(), 0);
    EXPECT_EQ(app.MainForm(), nullptr);
    // The next description starts clean.
    std::vector<String> log;
    // A loading state left over from the failure would show up on this form.
    auto* form = new DescribedForm(&app, log);
    EXPECT_FALSE(form->ComponentState().Contains(csLoading));
}

TEST_F(FormFixture, FirstFormCreatedThroughTheApplicationIsTheMainForm)
{
    // Made first and owned by the application, but not through CreateForm, so it does not become
    // the main form.
    TForm* splash = new TForm(&app);
    TForm* main = nullptr;
    app.CreateForm<TForm>(&main);
    TForm* options = app.CreateForm<TForm>();
    EXPECT_EQ(app.MainForm(), main);
    EXPECT_NE(app.MainForm(), splash);
    EXPECT_NE(app.MainForm(), options);
}

TEST_F(FormFixture, CloseAsksTheHandlersAndClosingTheMainFormEndsTheLoop)
{
    TForm* main = app.CreateForm<TForm>();
    TForm* other = app.CreateForm<TForm>();
    std::vector<String> log;
    // The query handler reads this by reference, so changing it later turns the refusal into
    // consent.
    bool allow = false;
    other->OnCloseQuery = [&](TObject*, bool& canClose) {
        log.push_back("query");
        canClose = allow;
    };
    other->OnClose = [&](TObject*, TCloseAction& action) {
        log.push_back(QStringLiteral("close %1").arg(action));
    };
    other->OnHide = [&](TObject*) { log.push_back("hide"); };
    other->Show();
    other->Close();
    EXPECT_TRUE(other->Visible());
    allow = true;
    other->Close();
    EXPECT_FALSE(other->Visible());
    // The refused close logs only its query. The second goes on to OnClose, where caHide is
    // proposed for a form that is not the main one, and then to OnHide.
    EXPECT_EQ(log, (std::vector<String>{"query", "query", QStringLiteral("close %1").arg(caHide), "hide"}));

    TCloseAction seen = caNone;
    main->OnClose = [&](TObject*, TCloseAction& action) { seen = action; };
    // Run shows the main form, and the zero timer delays Close until the loop is turning, so that
    // it is the running loop that has to end.
    main->OnShow = [&](TObject*) { QTimer::singleShot(0, [main] { main->Close(); }); };
    app.Run(); // returns because closing the main form terminates
    EXPECT_EQ(seen, caFree);
    EXPECT_TRUE(app.Terminated());
}

TEST_F(FormFixture, TheSystemCloseBoxGoesThroughOnClose)
{
    TForm* dialog = new TForm(&app);
    // With caNone the close is refused and the window stays, although the request came from Qt and
    // not from Close.
    TCloseAction chosen = caNone;
    dialog->OnClose = [&](TObject*, TCloseAction& action) { action = chosen; };
    dialog->Show();
    dialog->Widget()->close(); // what the window manager's close button does
    EXPECT_TRUE(dialog->Visible());
    chosen = caFree;
    // A QPointer turns null when its widget is destroyed, which a plain pointer could not tell.
    QPointer<QWidget> window(dialog->Widget());
    dialog->Widget()->close();
    // The window cannot be freed inside its own close event, so the release waits until events are
    // handled.
    Pump();
    EXPECT_TRUE(window.isNull()); // released after the event
    EXPECT_EQ(app.ComponentCount(), 0);
}

TEST_F(FormFixture, ShowModalIsAnsweredByTheScriptWithoutBlocking)
{
    auto* dialog = new TForm(&app);
    std::vector<String> log;
    dialog->OnShow = [&](TObject*) { log.push_back("show"); };
    dialog->OnClose = [&](TObject*, TCloseAction& action) {
        log.push_back(QStringLiteral("close %1").arg(action));
    };
    auto* ok = new TCustomControl(dialog);
    ok->SetParent(dialog);
    ok->OnClick = [dialog](TObject*) { dialog->SetModalResult(mrOk); };

    // The script presses the form's own OK control; the form's result wins.
    script.AnswerModal([&](TForm& form) {
        // The script's function runs while the form is shown and modal, where a user would be
        // acting. Clicking the control sets the modal result to mrOk, which takes precedence over
        // the mrCancel returned here.
        EXPECT_EQ(&form, dialog);
        EXPECT_TRUE(form.Visible());
        EXPECT_TRUE(form.Modal());
        ok->Click();
        return mrCancel;
    });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(dialog->Modal());
    EXPECT_EQ(log, (std::vector<String>{"show", QStringLiteral("close %1").arg(caHide)}));

    script.AnswerModal(mrYes);
    EXPECT_EQ(dialog->ShowModal(), mrYes);
    // Nothing queued: like closing the window.
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(script.ModalForms(), (std::vector<String>{"TForm", "TForm", "TForm"}));

    // A form that is already visible cannot be run modally, so ShowModal has to throw.
    dialog->Show();
    EXPECT_THROW(dialog->ShowModal(), EInvalidOperation);
}

TEST_F(FormFixture, MessageBoxesRecordIconButtonsAndTitleAndTakeScriptedAnswers)
{
    // Only the first box has an answer waiting; the two with a lone OK button go ahead without
    // one.
    script.AnswerBox(IDCANCEL);
    EXPECT_EQ(app.MessageBox("Datensatz l\u00f6schen?", "Confirm", MB_OKCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_EQ(MessageDlg("No fields selected", mtError, {mbOK}), mrOk);
    ShowMessage("Cannot find \"abc\".");

    struct Case
    {
        const char* text;
        TMessageIcon icon;
        std::vector<int> buttons;
    };
    const Case cases[] = {
        {"Datensatz l\u00f6schen?", miQuestion, {IDOK, IDCANCEL}},
        {"No fields selected", miError, {IDOK}},
        {"Cannot find \"abc\".", miNone, {IDOK}},
    };
    // The sizes must match before the loop indexes the recorded boxes; a mismatch ends the test
    // here.
    ASSERT_EQ(script.Boxes().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(script.Boxes()[i].Request.Text, String::fromUtf8(cases[i].text));
        EXPECT_EQ(script.Boxes()[i].Request.Icon, cases[i].icon);
        EXPECT_EQ(script.Boxes()[i].Request.Buttons, cases[i].buttons);
    }
    // MessageDlg was given no title, so this one comes from mtError.
    EXPECT_EQ(script.Boxes()[1].Request.Title, "Error");
}

TEST_F(FormFixture, ClientSizeScreenCentreAndBorderStyles)
{
    auto* form = new TForm(&app);
    form->SetBorderStyle(bsDialog);
    form->SetBorderIcons({});
    form->SetFormStyle(fsStayOnTop);
    form->SetPosition(poScreenCenter);
    form->SetClientWidth(258);
    form->SetClientHeight(245);
    form->Show();
    Pump();
    EXPECT_EQ(form->ClientWidth(), 258);
    EXPECT_EQ(form->ClientHeight(), 245);
    // Centring uses the outer width and height, frame included, and must take account of the
    // client size that was set after the position.
    EXPECT_EQ(form->Left(), (Screen->Width() - form->Width()) / 2);
    EXPECT_EQ(form->Top(), (Screen->Height() - form->Height()) / 2);
    const Qt::WindowFlags flags = form->Widget()->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    // The empty set of border icons has to take the close button away.
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);

    form->SetBorderStyle(bsNone);
    EXPECT_TRUE(form->Widget()->windowFlags() & Qt::FramelessWindowHint);
    // Qt hides a window when its flags change, so the toolkit must show it again after switching
    // the border style.
    EXPECT_TRUE(form->Widget()->isVisible());

    // Bounds set in code come back unchanged, so stored window positions restore exactly.
    form->SetBounds(200, 97, 437, 330);
    Pump();
    EXPECT_EQ(form->BoundsRect(), Bounds(200, 97, 437, 330));
}

TEST_F(FormFixture, TheClientAreaIsFilledWithTheFormsColour)
{
    auto* form = new TForm(&app);
    form->SetBorderStyle(bsDialog);
    form->SetClientWidth(120);
    form->SetClientHeight(80);
    form->SetColor(clYellow);
    form->Show();
    Pump();
    const QImage image = form->Widget()->grab().toImage();
    EXPECT_EQ(image.pixelColor(60, 40), QColor(Qt::yellow));
    // 119,79 is the last pixel of the 120 by 80 client area, so the fill must reach the far corner
    // and not only the middle.
    EXPECT_EQ(image.pixelColor(119, 79), QColor(Qt::yellow));
}

TEST_F(FormFixture, MenuBarTakesItsHeightFromTheClientArea)
{
    auto* form = new TForm(&app);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 300, 200);
    auto* part = new TCustomControl(form);
    part->SetParent(form);
    // A part that fills the client area shows whether the layout is redone when the menu bar takes
    // its share.
    part->SetAlign(alClient);
    auto* menu = new TMainMenu(form);
    auto* file = new TMenuItem(form);
    file->SetCaption("&File");
    menu->Items()->Add(file);
    form->SetMenu(menu);
    EXPECT_LT(form->ClientHeight(), 200);
    EXPECT_EQ(part->Height(), form->ClientHeight());
    // Freeing the menu must clear the form's pointer to it and give the bar's height back, up to
    // the full 200 of the borderless form.
    delete menu;
    EXPECT_EQ(form->Menu(), nullptr);
    EXPECT_EQ(form->ClientHeight(), 200);
}

TEST_F(FormFixture, ActivationRunsOnActivateAndOnDestroyRunsWhileTheFormIsWhole)
{
    auto* form = app.CreateForm<TForm>();
    int activations = 0;
    String caption;
    form->SetCaption("Main");
    form->OnActivate = [&](TObject*) { ++activations; };
    // Reading the caption through TForm works only while that part of the object still exists, so
    // the handler must run before the form's own destruction begins.
    form->OnDestroy = [&](TObject* sender) { caption = static_cast<TForm*>(sender)->Caption(); };
    form->Show();
    Pump();
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(form->Active());
    // Frees the form through its owner; the caption was copied into a local and can be checked
    // afterwards.
    app.DestroyComponents();
    EXPECT_EQ(caption, "Main");
}
