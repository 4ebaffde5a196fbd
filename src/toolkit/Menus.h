#pragma once

#include "system/String.h"
#include "toolkit/Component.h"
#include "toolkit/Keys.h"

#include <memory>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class TForm;
class TMainMenu;

struct MenuItemPrivate;

// One entry of a menu. Caption "&File" underlines F (Alt+F), "&&" shows one '&', and the
// caption "-" makes a separator. While the item is highlighted its long hint is the
// application's Hint.
class TMenuItem : public TComponent
{
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;

    const String& Caption() const { return m_caption; }
    void SetCaption(const String& caption);
    const String& Hint() const { return m_hint; }
    void SetHint(const String& hint) { m_hint = hint; }
    TShortCut ShortCut() const { return m_shortCut; }
    void SetShortCut(TShortCut shortCut);
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible);
    bool Checked() const { return m_checked; }
    void SetChecked(bool checked);
    bool IsSeparator() const { return m_caption == QLatin1String("-"); }

    // Sub-items. Add and Insert take items owned by anyone; a parent item does not own them.
    int Count() const { return static_cast<int>(m_items.size()); }
    // Raises EListError outside the range.
    TMenuItem* Items(int index) const;
    void Add(TMenuItem* item);
    void Insert(int index, TMenuItem* item);
    void Remove(TMenuItem* item);
    void Delete(int index);
    int IndexOf(const TMenuItem* item) const;
    TMenuItem* Parent() const { return m_parent; }
    int MenuIndex() const;

    // Runs OnClick, as choosing the item does.
    virtual void Click();

    TNotifyEvent OnClick;

    // --- Toolkit side.
    QAction* Action() const;
    void Highlighted();

    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TMainMenu;
    void Rebuild();
    QMenu* SubMenu();

    std::unique_ptr<MenuItemPrivate> m_private;
    std::vector<TMenuItem*> m_items;
    TMenuItem* m_parent{nullptr};
    TMainMenu* m_menu{nullptr};
    String m_caption;
    String m_hint;
    TShortCut m_shortCut{scNone};
    bool m_enabled{true};
    bool m_visible{true};
    bool m_checked{false};
};

struct MainMenuPrivate;

// A form's menu bar: the top-level items of Items() are its menus.
class TMainMenu : public TComponent
{
public:
    explicit TMainMenu(TComponent* owner);
    ~TMainMenu() override;

    TMenuItem* Items() const { return m_items; }

    // --- Toolkit side: the bar shown by the form the menu is set on.
    QMenuBar* MenuBar();
    void DetachFromForm();

private:
    friend class TMenuItem;
    void Rebuild();

    std::unique_ptr<MainMenuPrivate> m_private;
    TMenuItem* m_items{nullptr};
};
