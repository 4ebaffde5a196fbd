#include "toolkit/Menus.h"

#include "toolkit/Application.h"
#include "toolkit/ControlImpl.h"
#include "toolkit/Exceptions.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

struct MenuItemPrivate
{
    std::unique_ptr<QAction> action;
    std::unique_ptr<QMenu> menu;
};

struct MainMenuPrivate
{
    QPointer<QMenuBar> bar;
};

namespace {

QKeySequence ToKeySequence(TShortCut shortCut)
{
    Word key = 0;
    TShiftState shift;
    ShortCutToKey(shortCut, key, shift);
    const int qtKey = QtKeyFromVirtualKey(key);
    if (shortCut == scNone || qtKey == 0) {
        return QKeySequence();
    }
    Qt::KeyboardModifiers modifiers;
    if (shift.Contains(ssShift)) {
        modifiers |= Qt::ShiftModifier;
    }
    if (shift.Contains(ssCtrl)) {
        modifiers |= Qt::ControlModifier;
    }
    if (shift.Contains(ssAlt)) {
        modifiers |= Qt::AltModifier;
    }
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(qtKey)));
}

// The hint of a highlighted item stays the application's hint until the menu closes.
void ClearHintOnClose(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToHide, [] {
        if (Application) {
            RunGuarded([] { Application->SetHint(String()); });
        }
    });
}

} // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), m_private(std::make_unique<MenuItemPrivate>())
{
    m_private->action = std::make_unique<QAction>();
    QAction* action = m_private->action.get();
    QObject::connect(action, &QAction::triggered, [this] {
        RunGuarded([this] { Click(); });
        FlushDirectPaints();
    });
    QObject::connect(action, &QAction::hovered, [this] { RunGuarded([this] { Highlighted(); }); });
}

TMenuItem::~TMenuItem()
{
    if (m_parent) {
        m_parent->Remove(this);
    }
    for (TMenuItem* item : m_items) {
        item->m_parent = nullptr;
    }
    m_items.clear();
}

void TMenuItem::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
}

QAction* TMenuItem::Action() const
{
    return m_private->action.get();
}

QMenu* TMenuItem::SubMenu()
{
    if (!m_private->menu) {
        m_private->menu = std::make_unique<QMenu>();
        ClearHintOnClose(m_private->menu.get());
        m_private->action->setMenu(m_private->menu.get());
    }
    return m_private->menu.get();
}

void TMenuItem::SetCaption(const String& caption)
{
    if (caption == m_caption) {
        return;
    }
    const bool wasSeparator = IsSeparator();
    m_caption = caption;
    // The caption "-" only marks a separator; Qt's styles would draw a separator's text
    // beside its line.
    m_private->action->setText(IsSeparator() ? String() : caption);
    m_private->action->setSeparator(IsSeparator());
    if (wasSeparator != IsSeparator() && m_parent) {
        m_parent->Rebuild();
    }
}

void TMenuItem::SetShortCut(TShortCut shortCut)
{
    m_shortCut = shortCut;
    m_private->action->setShortcut(ToKeySequence(shortCut));
}

void TMenuItem::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    m_private->action->setEnabled(enabled);
}

void TMenuItem::SetVisible(bool visible)
{
    m_visible = visible;
    m_private->action->setVisible(visible);
}

void TMenuItem::SetChecked(bool checked)
{
    m_checked = checked;
    m_private->action->setCheckable(checked || m_private->action->isCheckable());
    m_private->action->setChecked(checked);
}

TMenuItem* TMenuItem::Items(int index) const
{
    if (index < 0 || index >= Count()) {
        throw EListError(String(toolkitmessages::kListIndexError).arg(index));
    }
    return m_items[static_cast<size_t>(index)];
}

void TMenuItem::Add(TMenuItem* item)
{
    Insert(Count(), item);
}

void TMenuItem::Insert(int index, TMenuItem* item)
{
    if (!item) {
        return;
    }
    if (item->m_parent) {
        throw EInvalidOperation(QStringLiteral("Menu inserted twice"));
    }
    if (index < 0 || index > Count()) {
        throw EListError(String(toolkitmessages::kListIndexError).arg(index));
    }
    m_items.insert(m_items.begin() + index, item);
    item->m_parent = this;
    Rebuild();
}

void TMenuItem::Remove(TMenuItem* item)
{
    const int index = IndexOf(item);
    if (index >= 0) {
        Delete(index);
    }
}

void TMenuItem::Delete(int index)
{
    TMenuItem* item = Items(index);
    m_items.erase(m_items.begin() + index);
    item->m_parent = nullptr;
    Rebuild();
}

int TMenuItem::IndexOf(const TMenuItem* item) const
{
    const auto it = std::find(m_items.begin(), m_items.end(), item);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

int TMenuItem::MenuIndex() const
{
    return m_parent ? m_parent->IndexOf(this) : -1;
}

void TMenuItem::Click()
{
    Notify(OnClick, this);
}

void TMenuItem::Highlighted()
{
    if (Application) {
        Application->SetHint(GetLongHint(m_hint));
    }
}

void TMenuItem::Rebuild()
{
    if (m_menu) {
        m_menu->Rebuild();
        return;
    }
    if (m_items.empty()) {
        if (m_private->menu) {
            m_private->action->setMenu(nullptr);
            m_private->menu.reset();
        }
        return;
    }
    QMenu* menu = SubMenu();
    menu->clear();
    for (TMenuItem* item : m_items) {
        menu->addAction(item->Action());
    }
}

TMainMenu::TMainMenu(TComponent* owner) : TComponent(owner), m_private(std::make_unique<MainMenuPrivate>())
{
    m_items = new TMenuItem(this);
    m_items->m_menu = this;
}

TMainMenu::~TMainMenu()
{
    DetachFromForm();
    delete m_private->bar.data();
}

QMenuBar* TMainMenu::MenuBar()
{
    if (!m_private->bar) {
        m_private->bar = new QMenuBar();
        Rebuild();
    }
    return m_private->bar;
}

void TMainMenu::DetachFromForm()
{
    if (m_private->bar) {
        m_private->bar->hide();
        m_private->bar->setParent(nullptr);
    }
}

void TMainMenu::Rebuild()
{
    QMenuBar* bar = m_private->bar;
    if (!bar) {
        return;
    }
    bar->clear();
    for (int i = 0; i < m_items->Count(); ++i) {
        bar->addAction(m_items->Items(i)->Action());
    }
}
