/*
 * Works the find and font dialogs without a user. Where the find window itself matters, it is
 * opened, looked up among the top-level widgets and operated through child widgets found by object
 * name, and the outcome is read back from the dialog object. Elsewhere a TDialogScript stands in:
 * it collects the error box of a failing handler and supplies the answer to the font dialog, so it
 * has to exist before the dialog is used.
 */
#include "toolkit/Dialogs.h"
#include "toolkit/Exceptions.h"
#include "toolkit/MessageSeam.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QWidget* FindWindow()
{
    // The top-level list also holds hidden windows, so visibility is checked as well; the result
    // is null when no find window is open.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "FindDialogWindow" && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

template <typename T> T* Child(QWidget* window, const char* name)
{
    T* child = window->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name;
    return child;
}

TEST(DialogsFind, StartsDownwardAndKeepsShortTexts)
{
    TFindDialog dialog(nullptr);
    EXPECT_EQ(dialog.Options(), TFindOptions({frDown}));
    // Of the 300 characters the first 255 or fewer may stay; the length check below fixes it at
    // 255.
    dialog.SetFindText(QString(300, u'a'));
    EXPECT_EQ(dialog.FindText().size(), 255);
}

TEST(DialogsFind, FindNextReportsTheTypedTextAndOptionsAndTheDialogStaysOpen)
{
    TFindDialog dialog(nullptr);
    dialog.SetOptions({frFindNext});
    int finds = 0;
    TObject* sender = nullptr;
    dialog.OnFind = [&](TObject* s) {
        ++finds;
        sender = s;
    };
    ASSERT_TRUE(dialog.Execute());
    QWidget* window = FindWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(Child<QRadioButton>(window, "Up")->isChecked()) << "no frDown: searching upward";
    auto* findNext = Child<QPushButton>(window, "FindNext");
    EXPECT_FALSE(findNext->isEnabled()) << "nothing to find yet";

    Child<QLineEdit>(window, "FindText")->setText("needle");
    Child<QCheckBox>(window, "MatchCase")->setChecked(true);
    Child<QRadioButton>(window, "Down")->setChecked(true);
    ASSERT_TRUE(findNext->isEnabled());
    findNext->click();
    findNext->click();
    EXPECT_EQ(finds, 2);
    EXPECT_EQ(sender, &dialog);
    EXPECT_EQ(dialog.FindText(), "needle");
    EXPECT_EQ(dialog.Options(), TFindOptions({frFindNext, frMatchCase, frDown}));
    EXPECT_TRUE(dialog.Showing());

    int closes = 0;
    dialog.OnClose = [&](TObject*) { ++closes; };
    Child<QPushButton>(window, "Cancel")->click();
    EXPECT_FALSE(dialog.Showing());
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(dialog.Execute());
    // The window is looked up again, so the check does not depend on Execute reusing the earlier
    // one.
    EXPECT_EQ(Child<QLineEdit>(FindWindow(), "FindText")->text(), "needle") << "text kept between uses";
    dialog.CloseDialog();
}

TEST(DialogsFind, EmptyTextFindsNothingAndAFailingHandlerIsShownOnce)
{
    TDialogScript script;
    TFindDialog dialog(nullptr);
    int finds = 0;
    dialog.OnFind = [&](TObject*) {
        ++finds;
        throw Exception("search failed");
    };
    // With no text the click must not reach OnFind at all, or the handler would throw and leave a
    // box.
    dialog.ClickFindNext();
    EXPECT_EQ(finds, 0);
    dialog.SetFindText("x");
    dialog.ClickFindNext();
    EXPECT_EQ(finds, 1);
    ASSERT_EQ(script.Boxes().size(), 1u);
    EXPECT_EQ(script.Boxes()[0].Request.Text, "search failed");
    dialog.ClickFindNext();
    EXPECT_EQ(finds, 2) << "the dialog goes on working";
}

TEST(DialogsFont, ConfirmedChoiceReplacesTheFontAndCancelKeepsIt)
{
    TDialogScript script;
    TFontDialog dialog(nullptr);
    EXPECT_EQ(dialog.Font().Name(), "System");
    EXPECT_EQ(dialog.Font().Height(), -13);
    // Plays the user: it changes the dialog's font in place, and returning true confirms the
    // choice. It answers one Execute only.
    script.AnswerCommonDialog([](TComponent& component) {
        auto& fontDialog = dynamic_cast<TFontDialog&>(component);
        fontDialog.Font().SetName("Arial");
        fontDialog.Font().SetSize(12);
        return true;
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.Font().Name(), "Arial");
    // A height is negative when it measures the characters alone; 12 points at 96 dots per inch
    // are 12 * 96 / 72 = 16.
    EXPECT_EQ(dialog.Font().Height(), -16);
    EXPECT_FALSE(dialog.Execute()) << "an empty script cancels";
    EXPECT_EQ(dialog.Font().Name(), "Arial");
    EXPECT_EQ(script.CommonDialogs().size(), 2u);
}

} // namespace
