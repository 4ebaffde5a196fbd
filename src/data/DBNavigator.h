#pragma once

#include "data/NavigatorBar.h"
#include "toolkit/Set.h"

#include <array>
#include <functional>
#include <memory>

class TDataSet;
class TDataSource;
class TSpeedButton;
class TNavigatorDataLink;

// The data navigator's buttons in their order on the bar. Scoped, because the program's own
// extended navigator names its buttons nbFirst, nbPrior, ... as well.
enum class TDBNavigateBtn
{
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
using TDBButtonSet = TSet<TDBNavigateBtn>;
inline constexpr int kDBNavigatorButtonCount = 10;

using TDBNavClickEvent = std::function<void(TObject* Sender, TDBNavigateBtn Button)>;

// The platform's data navigator: a bar of buttons that move through and edit the dataset of a
// data source, each enabled from the dataset's position and state. Buttons share the bar's
// width (neighbours overlap by one pixel); a bar that is not aligned takes the width its
// visible buttons need. Every button has the platform's standard hint unless Hints gives
// another at its index.
class TDBNavigator : public TNavigatorBar
{
public:
    explicit TDBNavigator(TComponent* owner);
    ~TDBNavigator() override;

    TDataSource* DataSource() const;
    void SetDataSource(TDataSource* dataSource);

    static constexpr TDBButtonSet kAllButtons{
        TDBNavigateBtn::nbFirst,  TDBNavigateBtn::nbPrior,  TDBNavigateBtn::nbNext, TDBNavigateBtn::nbLast,
        TDBNavigateBtn::nbInsert, TDBNavigateBtn::nbDelete, TDBNavigateBtn::nbEdit, TDBNavigateBtn::nbPost,
        TDBNavigateBtn::nbCancel, TDBNavigateBtn::nbRefresh};
    TDBButtonSet VisibleButtons() const { return m_visibleButtons; }
    void SetVisibleButtons(TDBButtonSet buttons);
    TSpeedButton* Buttons(TDBNavigateBtn button) const { return m_buttons[Index(button)]; }
    // Performs the button's action, then OnClick; a program may press a button this way.
    void BtnClick(TDBNavigateBtn button);

    // After a button's action. It takes the place of the control's plain click event.
    TDBNavClickEvent OnClick;

    void SetBounds(int left, int top, int width, int height) override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    void Loaded() override;
    void EnabledChanged() override;
    void Resize() override;

private:
    friend class TNavigatorDataLink;

    static std::size_t Index(TDBNavigateBtn button) { return static_cast<std::size_t>(button); }
    // Lays the visible buttons out over `width`; a bar that is not aligned answers the width it needs.
    void FitButtons(int& width, int& height);
    void DataChanged();
    void EditingChanged();
    void ActiveChanged();

    std::unique_ptr<TNavigatorDataLink> m_dataLink;
    std::array<TSpeedButton*, kDBNavigatorButtonCount> m_buttons{};
    TDBButtonSet m_visibleButtons{kAllButtons};
    bool m_fitting{false};
};
