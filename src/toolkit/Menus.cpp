#include "toolkit/Menus.h"

#include "toolkit/Application.h"
#include "toolkit/ControlImpl.h"
#include "toolkit/Exceptions.h"

#include <QAction>
#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTimer>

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

// Disabled items are highlighted like the others, so the keyboard can reach them and their
// hints show, as on the platform.
class MenuStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_AllowActiveAndDisabled) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item && (item->state & State_Selected) &&
            !(item->state & State_Enabled)) {
            // Qt's styles show no highlight on a disabled item: draw it as a highlighted one
            // whose text keeps the disabled grey.
            QStyleOptionMenuItem highlighted(*item);
            highlighted.state |= State_Enabled;
            highlighted.palette.setCurrentColorGroup(QPalette::Active);
            highlighted.palette.setColor(QPalette::Active, QPalette::HighlightedText,
                                         item->palette.color(QPalette::Disabled, QPalette::Text));
            QProxyStyle::drawControl(element, &highlighted, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

QStyle* SharedMenuStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new MenuStyle(QStyleFactory::create(QApplication::style()->name()));
        style->setParent(qApp);
    }
    return style;
}

// The items behind Qt's actions and menus, for the hint of whatever is highlighted.
QHash<const QObject*, TMenuItem*>& ItemsByQtObject()
{
    static QHash<const QObject*, TMenuItem*> items;
    return items;
}

// Qt tells of a highlight only for some of the ways it moves (not for the first item of a
// menu opened by keyboard, not for a heading whose menu a click opened), so the hint is read
// from the menus themselves whenever one of them may have moved its highlight: they repaint
// then.
class MenuHintTracker : public QObject
{
public:
    static MenuHintTracker& Instance()
    {
        static MenuHintTracker* tracker = new MenuHintTracker(); // lives with the process
        return *tracker;
    }

    void Watch(QWidget* menuOrBar)
    {
        menuOrBar->installEventFilter(this);
        if (auto* bar = qobject_cast<QMenuBar*>(menuOrBar)) {
            m_bars.push_back(bar);
        }
    }

    // A menu is open or a bar highlights a heading.
    bool Showing() const { return QApplication::activePopupWidget() || Highlighted(); }
    void Shown() { m_showing = true; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Paint:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            Schedule();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Schedule()
    {
        if (!m_scheduled) {
            m_scheduled = true;
            QTimer::singleShot(0, this, [this] {
                m_scheduled = false;
                RunGuarded([this] { Update(); });
            });
        }
    }

    static const TMenuItem* ItemOf(const QObject* object)
    {
        return object ? ItemsByQtObject().value(object, nullptr) : nullptr;
    }

    // The highlighted item of the innermost open menu; the heading (or item) that opened it
    // while nothing in it is highlighted; a highlighted heading of a bar with no menu open.
    const TMenuItem* Highlighted() const
    {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (const TMenuItem* item = ItemOf(menu->activeAction())) {
                return item;
            }
            return ItemOf(menu);
        }
        for (const QPointer<QMenuBar>& bar : m_bars) {
            if (bar && bar->isVisible()) {
                if (const TMenuItem* item = ItemOf(bar->activeAction())) {
                    return item;
                }
            }
        }
        return nullptr;
    }

    void Update()
    {
        m_bars.erase(
            std::remove_if(m_bars.begin(), m_bars.end(), [](const QPointer<QMenuBar>& b) { return !b; }),
            m_bars.end());
        if (!Application) {
            return;
        }
        if (const TMenuItem* item = Highlighted()) {
            m_showing = true;
            Application->SetHint(GetLongHint(item->Hint()));
        } else if (m_showing) {
            m_showing = false;
            Application->SetHint(String());
        }
    }

    std::vector<QPointer<QMenuBar>> m_bars;
    bool m_scheduled{false};
    bool m_showing{false};
};

} // namespace

bool MenuHintShowing()
{
    return MenuHintTracker::Instance().Showing();
}

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner), m_private(std::make_unique<MenuItemPrivate>())
{
    m_private->action = std::make_unique<QAction>();
    QAction* action = m_private->action.get();
    ItemsByQtObject().insert(action, this);
    QObject::connect(action, &QAction::triggered, [this] {
        RunGuarded([this] { Click(); });
        FlushDirectPaints();
    });
    QObject::connect(action, &QAction::hovered, [this] { RunGuarded([this] { Highlighted(); }); });
}

TMenuItem::~TMenuItem()
{
    ItemsByQtObject().remove(m_private->action.get());
    ItemsByQtObject().remove(m_private->menu.get());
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
        m_private->menu->setStyle(SharedMenuStyle());
        ItemsByQtObject().insert(m_private->menu.get(), this);
        MenuHintTracker::Instance().Watch(m_private->menu.get());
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
    CheckListIndex(index, Count());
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
    CheckListIndex(index, Count() + 1);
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
        MenuHintTracker::Instance().Shown();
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
            ItemsByQtObject().remove(m_private->menu.get());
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
        // A new bar asks the style for its overflow button's icon, a PNG among Qt's own
        // resources. Qt's image reader, not told the format, loads every image-format plugin
        // (SVG and JPEG with their libraries) to ask whether it reads the file: milliseconds
        // of every start, and more from a cold disk. Without plugin folders the built-in PNG
        // reader reads the same icon; the folders are back for anything read later.
        const QStringList pluginFolders = QCoreApplication::libraryPaths();
        QCoreApplication::setLibraryPaths({});
        m_private->bar = new QMenuBar();
        QCoreApplication::setLibraryPaths(pluginFolders);
        m_private->bar->setStyle(SharedMenuStyle());
        MenuHintTracker::Instance().Watch(m_private->bar);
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
