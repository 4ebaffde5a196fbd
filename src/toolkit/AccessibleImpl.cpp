/*
 * Presents the toolkit's controls to assistive technologies through Qt's accessibility interfaces.
 * Once InstallAccessibleControls has registered the factory, a plain QWidget that belongs to a
 * control gets a ControlAccessible, which reads role, name and state from the control at each
 * query; other widget classes keep Qt's interface and have the name copied into the widget. Tabs
 * have no widget, so AccessibleItems lists them afresh for each query and ItemAccessible exposes
 * them as children. The factory also sets accessibleInterfaceAsked, without which
 * SyncAccessibleName copies no names.
 */
#include "toolkit/AccessibleImpl.h"

#include "toolkit/ComboBox.h"
#include "toolkit/Control.h"
#include "toolkit/ControlImpl.h"
#include "toolkit/CustomLabel.h"
#include "toolkit/Edit.h"
#include "toolkit/Form.h"
#include "toolkit/Gauge.h"
#include "toolkit/Memo.h"
#include "toolkit/Panel.h"
#include "toolkit/SpeedButton.h"
#include "toolkit/Strings.h"
#include "toolkit/TabSet.h"
#include "toolkit/TabbedNotebook.h"
#include "toolkit/WinControl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include <vector>

namespace {

// A part of a control the user picks one by one (a tab), in the control's coordinates.
struct TAccessibleItem
{
    // Still carries its hotkey marks; ItemAccessible::text strips them.
    String Name;
    // An empty rectangle makes the item report itself as invisible.
    TRect Rect;
    bool Selected{false};
};

std::vector<TAccessibleItem> AccessibleItems(const TControl& control)
{
    // The position in this list is the tab's index, which ItemAccessible relies on. Controls of
    // other kinds give an empty list.
    std::vector<TAccessibleItem> items;
    if (const auto* tabs = dynamic_cast<const TTabSet*>(&control)) {
        for (int i = 0; i < tabs->Tabs().Count(); ++i) {
            items.push_back({tabs->Tabs().Strings(i), tabs->TabRect(i), i == tabs->TabIndex()});
        }
    } else if (const auto* notebook = dynamic_cast<const TTabbedNotebook*>(&control)) {
        for (int i = 0; i < notebook->Pages().Count(); ++i) {
            items.push_back({notebook->Pages().Strings(i), notebook->TabRect(i), i == notebook->PageIndex()});
        }
    }
    return items;
}

TAccessibleRole KindRole(const TControl& control)
{
    // The first match wins, and dynamic_cast also matches derived classes, so a test for a special
    // class has to come before one for its base.
    if (const auto* form = dynamic_cast<const TForm*>(&control)) {
        return form->BorderStyle() == bsDialog ? arDialog : arWindow;
    }
    if (dynamic_cast<const TSpeedButton*>(&control)) {
        return arPushButton;
    }
    if (dynamic_cast<const TTabSet*>(&control) || dynamic_cast<const TTabbedNotebook*>(&control)) {
        return arPageTabList;
    }
    if (dynamic_cast<const TGauge*>(&control)) {
        return arProgressBar;
    }
    if (dynamic_cast<const TCustomEdit*>(&control)) {
        return arEditableText;
    }
    if (dynamic_cast<const TCustomLabel*>(&control)) {
        return arStaticText;
    }
    if (dynamic_cast<const TCustomPanel*>(&control)) {
        return arPane;
    }
    return arClient;
}

QAccessible::Role ToQtRole(TAccessibleRole role)
{
    switch (role) {
    case arClient:
        return QAccessible::Client;
    case arWindow:
        return QAccessible::Window;
    case arDialog:
        return QAccessible::Dialog;
    case arPane:
        return QAccessible::Pane;
    case arToolBar:
        return QAccessible::ToolBar;
    case arStatusBar:
        return QAccessible::StatusBar;
    case arPushButton:
        return QAccessible::PushButton;
    case arCheckBox:
        return QAccessible::CheckBox;
    case arPageTabList:
        return QAccessible::PageTabList;
    case arPageTab:
        return QAccessible::PageTab;
    case arProgressBar:
        return QAccessible::ProgressBar;
    case arEditableText:
        return QAccessible::EditableText;
    case arStaticText:
        return QAccessible::StaticText;
    case arTable:
        return QAccessible::Table;
    }
    // With no default label above, a compiler can warn when a new role lacks a case; this line
    // answers for values outside the enum.
    return QAccessible::Client;
}

// The control whose own widget this is (not one it merely encloses).
TControl* ControlOf(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // A null object or one that is no widget gives null here, which the factory passes on to Qt as
    // "not ours".
    TControl* control = widget ? TControl::FromWidget(widget) : nullptr;
    return control && control->Widget() == widget ? control : nullptr;
}

class ItemAccessible;

// A control the toolkit paints itself: role and name from the control, its items (tabs) as
// children after its child widgets, and a press action for buttons.
class ControlAccessible : public QAccessibleWidget
{
public:
    explicit ControlAccessible(QWidget* widget) : QAccessibleWidget(widget) {}
    ~ControlAccessible() override;

    // Looked up for each query rather than stored. Callers must expect null, and then fall back to
    // QAccessibleWidget or to an empty item list.
    TControl* Control() const { return ControlOf(object()); }

    QAccessible::Role role() const override
    {
        const TControl* control = Control();
        return control ? ToQtRole(control->AccessibleRole()) : QAccessibleWidget::role();
    }

    QString text(QAccessible::Text t) const override
    {
        const TControl* control = Control();
        if (!control) {
            return QAccessibleWidget::text(t);
        }
        switch (t) {
        case QAccessible::Name:
            return control->AccessibleName();
        case QAccessible::Description: {
            // A hint equal to the name is dropped, so that a screen reader does not say the same
            // text twice.
            const String hint = GetLongHint(HintChain(control));
            return hint == control->AccessibleName() ? String() : hint;
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Adds the control's own disabled state to what Qt reads from the widget; a flag Qt has
        // already set is not cleared.
        if (const TControl* control = Control(); control && !control->Enabled()) {
            s.disabled = true;
        }
        return s;
    }

    // Child widgets come first, then the items: with 2 child widgets and 3 tabs the count is 5 and
    // the first tab has index 2. The methods child and indexOfChild must keep to this numbering.
    int childCount() const override { return QAccessibleWidget::childCount() + ItemCount(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // Asks the virtual role, so a control that was given the push-button role explicitly
        // offers the action too, whatever its class.
        if (role() == QAccessible::PushButton) {
            names.prepend(pressAction());
        }
        return names;
    }
    void doAction(const QString& action) override
    {
        TControl* control = Control();
        // A press on a disabled control does not reach Click; it goes to QAccessibleWidget like
        // the actions not handled here.
        if (control && action == pressAction() && control->Enabled()) {
            control->Click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }

    std::vector<TAccessibleItem> Items() const
    {
        const TControl* control = Control();
        return control ? AccessibleItems(*control) : std::vector<TAccessibleItem>();
    }
    QRect ItemRect(const TRect& rect) const
    {
        // Accessibility rectangles are in screen coordinates, while items are placed relative to
        // the control.
        const QPoint origin = widget()->mapToGlobal(QPoint(rect.Left, rect.Top));
        return QRect(origin, QSize(rect.Width(), rect.Height()));
    }

private:
    int ItemCount() const { return static_cast<int>(Items().size()); }
    // Items keep their interface ids while they exist, as assistive tools hold on to them.
    mutable std::vector<QAccessible::Id> m_itemIds;
};

// One item of a control: a tab.
class ItemAccessible : public QAccessibleInterface
{
public:
    ItemAccessible(ControlAccessible* owner, int index) : m_owner(owner), m_index(index) {}

    // Removing tabs does not delete their interfaces. With 3 tabs cut to 2, the item with index 2
    // turns invalid, and it becomes valid again if a third tab is added.
    bool isValid() const override { return m_owner->isValid() && m_index < static_cast<int>(m_owner->Items().size()); }
    // A tab has no QObject behind it, so its interface is reached through the owner and its
    // registered id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner->window(); }
    QAccessibleInterface* parent() const override { return m_owner; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        const auto items = m_owner->Items();
        // The tab may have gone since the tool obtained this interface, so the index is checked
        // against the current list, here as in rect and state.
        if (t != QAccessible::Name || m_index >= static_cast<int>(items.size())) {
            return {};
        }
        return StripHotkey(items[static_cast<size_t>(m_index)].Name);
    }
    QRect rect() const override
    {
        const auto items = m_owner->Items();
        return m_index < static_cast<int>(items.size()) ? m_owner->ItemRect(items[static_cast<size_t>(m_index)].Rect)
                                                        : QRect();
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.selectable = true;
        const auto items = m_owner->Items();
        if (m_index < static_cast<int>(items.size())) {
            s.selected = items[static_cast<size_t>(m_index)].Selected;
            s.invisible = items[static_cast<size_t>(m_index)].Rect.IsEmpty();
        }
        return s;
    }

private:
    // Not owned by the item: ~ControlAccessible deletes its items, so they do not outlive the
    // object this points to.
    ControlAccessible* m_owner;
    // Position in the owner's Items(), not the child index, which also counts the child widgets.
    int m_index;
};

ControlAccessible::~ControlAccessible()
{
    // The items have no QObject whose destruction would make Qt drop them, so they are deleted
    // here by id; otherwise they would keep a dangling owner pointer.
    for (const QAccessible::Id id : m_itemIds) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

QAccessibleInterface* ControlAccessible::child(int index) const
{
    const int widgets = QAccessibleWidget::childCount();
    if (index < widgets) {
        return QAccessibleWidget::child(index);
    }
    const int item = index - widgets;
    if (item < 0 || item >= ItemCount()) {
        return nullptr;
    }
    // Registers all items up to the one asked for, so that position i in m_itemIds stands for tab
    // i. Asking for item 2 first creates items 0, 1 and 2; later calls return the same interfaces.
    while (static_cast<int>(m_itemIds.size()) <= item) {
        // The item's parent() has to return a non-const interface, while this method is const.
        auto* self = const_cast<ControlAccessible*>(this);
        m_itemIds.push_back(QAccessible::registerAccessibleInterface(
            new ItemAccessible(self, static_cast<int>(m_itemIds.size()))));
    }
    return QAccessible::accessibleInterface(m_itemIds[static_cast<size_t>(item)]);
}

int ControlAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    // An item without an id has not been handed out by child, so searching the registered ones is
    // enough.
    for (size_t i = 0; i < m_itemIds.size(); ++i) {
        if (QAccessible::accessibleInterface(m_itemIds[i]) == child) {
            return QAccessibleWidget::childCount() + static_cast<int>(i);
        }
    }
    // Whatever is not an item can only be a child widget, which Qt finds by itself.
    return QAccessibleWidget::indexOfChild(child);
}

QAccessibleInterface* ControlInterfaceFactory(const QString& className, QObject* object)
{
    TControl* control = ControlOf(object);

    // Null lets Qt go on to its other factories and base classes for this object.
    if (!control) {
        return nullptr;
    }
    // Must be set before SyncAccessibleName is called below, which leaves the widget alone while
    // the flag is false.
    control->Internals(kToolkit).accessibleInterfaceAsked = true;
    // Qt asks for the most derived class first. The toolkit's own widgets are plain QWidgets;
    // a ready-made widget (an edit, a combo box) keeps Qt's interface, which reads the name
    // from the widget.
    if (className != QLatin1String("QWidget")) {
        SyncAccessibleName(*control);

        return nullptr;
    }
    // ControlOf returns a control only for a QWidget, so the static cast holds. Qt takes over the
    // new interface and deletes it.
    return new ControlAccessible(static_cast<QWidget*>(object));
}

} // namespace

TAccessibleRole TControl::AccessibleRole() const
{
    // A role stored on the control goes before the one derived from its class.
    return m_accessibleRole.value_or(KindRole(*this));
}

String TControl::AccessibleName() const
{
    // An edit's or a combo box's caption is what the user typed or picked, not what the field is for.
    const bool captionNames = !dynamic_cast<const TCustomEdit*>(this) && !dynamic_cast<const TCustomMemo*>(this) &&
                              !dynamic_cast<const TComboBox*>(this);
    // The caption goes first, then the hint, and the name from SetAccessibleName is used only when
    // neither gives one. A button captioned "&Save" is called "Save" whatever name was set.
    if (captionNames && !m_caption.isEmpty()) {
        return StripHotkey(m_caption);
    }
    const String hint = GetShortHint(HintChain(this));
    return hint.isEmpty() ? m_accessibleName : hint;
}

void InstallAccessibleControls()
{
    // The static local runs the installation once, so repeated calls do not stack up factories
    // that Qt would ask in turn.
    static const bool installed = [] {
        QAccessible::installFactory(ControlInterfaceFactory);
        return true;
    }();
    (void)installed;
}

void TControl::SetAccessibleName(const String& name)
{
    m_accessibleName = name;
    // Copies the result of AccessibleName(), which may still be the caption or the hint rather
    // than the name just set.
    SyncAccessibleName(*this);
}

void SyncAccessibleName(const TControl& control)
{
    // Nothing is copied until an assistive tool has asked for this control. The comparison avoids
    // needless name-change events, which setAccessibleName sends even for an equal name.
    if (QWidget* widget = control.Widget(); widget && control.Internals(kToolkit).accessibleInterfaceAsked &&
                                            widget->accessibleName() != control.AccessibleName()) {
        widget->setAccessibleName(control.AccessibleName());
    }
    // Children without a hint of their own go by this one's.
    if (const auto* parent = dynamic_cast<const TWinControl*>(&control)) {
        // Runs whether or not this control's own name was copied, because a child may have been
        // asked for when its parent was not.
        for (int i = 0; i < parent->ControlCount(); ++i) {
            SyncAccessibleName(*parent->Controls(i));
        }
    }
}

String StripHotkey(const String& caption)
{
    String text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // A doubled mark stands for one literal '&': "R&&D" gives "R&D". A single mark is
            // dropped, also at the end of the text, so "&&&Open" gives "&Open".
            if (i + 1 < caption.size() && caption[i + 1] == u'&') {
                text += u'&';
                ++i;
            }
            continue;
        }
        text += caption[i];
    }
    return text;
}
