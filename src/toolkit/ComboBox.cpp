/*
 * Wraps a Qt combo box as a toolkit control with its own entry list and owner drawing. The string
 * list is the master and the Qt box a copy: a change made while no update is open rebuilds the box
 * through SyncItems. The user's picks and typing come back as Qt signals and end in OnChange,
 * while the setters for index, text and style block the box's signals. For the owner-drawn styles
 * the closed box and the list's delegate both go through PaintItem, which prepares the one shared
 * canvas and then calls DrawItem.
 */
#include "toolkit/ComboBox.h"

#include "toolkit/Application.h"
#include "toolkit/GraphicsImpl.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include <algorithm>

// The entries, kept in a string list whose every change is mirrored into the Qt box.
class ComboItems : public TStringList
{
public:
    explicit ComboItems(TComboBox* box) : m_box(box) {}

protected:
    // While an update is open (UpdateCount above 0) the box is left alone, so a batch of 100
    // additions does not rebuild it 100 times. Until the batch ends the box still shows the former
    // entries.
    void Changed() override
    {
        TStringList::Changed();
        if (UpdateCount() == 0) {
            m_box->SyncItems();
        }
    }

private:
    TComboBox* m_box;
};

// The Qt box: for the owner-drawn styles the closed box shows the selected entry drawn by
// the control, inside the box's own frame and button.
class ComboBoxWidget : public QComboBox
{
public:
    explicit ComboBoxWidget(TComboBox* owner) : m_owner(owner) {}

    // DropDown runs before Qt builds the popup, so an OnDropDown handler can still fill or change
    // the entries and the list opens with them.
    void showPopup() override
    {
        RunGuarded([this] { m_owner->DropDown(); });
        QComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!m_owner->OwnerDraw()) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // Text and icon are emptied so that the style contributes only the frame and the button;
        // PaintItem adds the entry afterwards.
        option.currentText.clear();
        option.currentIcon = QIcon();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        const int index = currentIndex();
        // With nothing selected there is no entry to draw, and OnDrawItem is not called with index
        // -1 from here.
        if (index < 0) {
            return;
        }
        const QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        TOwnerDrawState state{odComboBoxEdit};
        if (hasFocus()) {
            state.Include(odSelected).Include(odFocused);
        }
        if (!isEnabled()) {
            state.Include(odDisabled);
        }
        // One item high, centred in the field, as the list draws it.
        const int height = std::min(m_owner->m_itemHeight, field.height());
        // With a field 20 high and an ItemHeight of 16 the entry starts 2 below the field's top;
        // in a field only 12 high the height is cut to 12 and the offset is 0.
        const int top = field.top() + (field.height() - height) / 2;
        // QRect's right edge is the last pixel inside, TRect's is one past it, hence the + 1: a
        // field at left 3 and 100 wide has right() 102 and passes 103.
        m_owner->PaintItem(&painter, index, Rect(field.left(), top, field.right() + 1, top + height), state);
    }

private:
    TComboBox* m_owner;
};

// The platform's list drops down below the box and shows DropDownCount entries; Qt's own
// styles may instead lay the list over the box around the current entry.
class ComboListBelowStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Zero tells QComboBox not to lay the popup over the box, and also makes it keep to
        // maxVisibleItems, on which DropDownCount rests.
        if (hint == QStyle::SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Draws and measures the list's entries for the owner-drawn styles.
class ComboItemDelegate : public QStyledItemDelegate
{
public:
    ComboItemDelegate(TComboBox* owner, QObject* parent) : QStyledItemDelegate(parent), m_owner(owner) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_owner->OwnerDraw()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        TOwnerDrawState state;
        if (option.state.testFlag(QStyle::State_Selected)) {
            state.Include(odSelected);
        }
        if (option.state.testFlag(QStyle::State_HasFocus)) {
            state.Include(odFocused);
        }
        if (!option.state.testFlag(QStyle::State_Enabled)) {
            state.Include(odDisabled);
        }
        const QRect r = option.rect;
        m_owner->PaintItem(painter, index.row(), Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1),
                           state);
    }

    // Only the height is replaced, the width stays Qt's. For csOwnerDrawVariable the handler
    // starts from ItemHeight, so without a handler that height stands, and an answer of 0 or less
    // becomes 1.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (m_owner->m_style == csOwnerDrawFixed) {
            size.setHeight(m_owner->m_itemHeight);
        } else if (m_owner->m_style == csOwnerDrawVariable) {
            int height = m_owner->m_itemHeight;
            RunGuarded([&] { m_owner->MeasureItem(index.row(), height); });
            size.setHeight(std::max(height, 1));
        }
        return size;
    }

private:
    TComboBox* m_owner;
};

// The widget and the item list get `this` while the combo box is still being built; their
// constructors only store the pointer and must not call through it.
TComboBox::TComboBox(TComponent* owner)
    : TWinControl(owner, new ComboBoxWidget(this)), m_items(std::make_unique<ComboItems>(this)),
      m_canvas(std::make_unique<TCanvas>())
{
    SetTabStop(true);
    SetColor(clWindow);
    ComboBoxWidget* box = Box();
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(8);
    box->setItemDelegate(new ComboItemDelegate(this, box));
    // The proxy style takes ownership of its base style, so it gets a fresh instance of the same
    // name and not the shared one the box uses. QWidget::setStyle takes no ownership, so the box
    // is made the proxy's parent to free it.
    auto* style = new ComboListBelowStyle(QStyleFactory::create(box->style()->name()));
    style->setParent(box);
    box->setStyle(style);
    // QComboBox emits activated only for the user's choice, also when the entry picked is the
    // current one; currentIndexChanged would miss that case and would report the program's changes
    // too.
    QObject::connect(box, &QComboBox::activated, box, [this] { RunGuarded([this] { Change(); }); });
    ConnectEdit();
    SetBounds(0, 0, 145, 24);
}

// Defined here because the unique_ptr to ComboItems needs the complete class to delete it, and the
// header only declares it.
TComboBox::~TComboBox() = default;

void TComboBox::ConnectEdit()
{
    // Each editable style brings a new edit; typing in it is the combo box's change, and its
    // keys and clicks are the combo box's events.
    QLineEdit* edit = Box()->lineEdit();
    QObject::connect(edit, &QLineEdit::textEdited, Box(), [this] { RunGuarded([this] { Change(); }); });
    ForwardEventsFrom(edit);
}

// The cast holds because the constructor hands the base class a ComboBoxWidget.
ComboBoxWidget* TComboBox::Box() const
{
    return static_cast<ComboBoxWidget*>(Widget());
}

TStrings& TComboBox::Items()
{
    return *m_items;
}

const TStrings& TComboBox::Items() const
{
    return *m_items;
}

bool TComboBox::Sorted() const
{
    return m_items->Sorted();
}

void TComboBox::SetSorted(bool value)
{
    m_items->SetSorted(value);
}

void TComboBox::SetStyle(TComboBoxStyle value)
{
    if (value == m_style) {
        return;
    }
    // The new style is stored first, since painting and measuring ask for m_style. The index is
    // read before the edit is added or removed and put back afterwards.
    m_style = value;
    const int index = ItemIndex();
    const QSignalBlocker blocker(Box());
    const bool editable = value == csDropDown || value == csSimple;
    Box()->setEditable(editable);
    if (editable) {
        Box()->setInsertPolicy(QComboBox::NoInsert);
        ConnectEdit();
        // The length limit lives in the edit, so it has to be applied again when a style brings
        // one.
        SetMaxLength(m_maxLength);
    }
    Box()->setCurrentIndex(index);
    Box()->update();
}

// Rebuilds the whole box from the list. Index and edit text are read first, because clear() loses
// both. The place is kept, not the entry: with index 2 selected, an insertion at 0 leaves index 2
// selected, which is now the entry before; with index 4 and three entries left the selection
// becomes -1. That -1 has to be set explicitly, as Qt selects the first entry added to an empty
// box.
void TComboBox::SyncItems()
{
    ComboBoxWidget* box = Box();
    const int previous = box->currentIndex();
    const String editText = box->isEditable() ? box->currentText() : String();
    const QSignalBlocker blocker(box);
    box->clear();
    for (int i = 0; i < m_items->Count(); ++i) {
        box->addItem(m_items->Strings(i));
    }
    // The selection stays on the same place while it exists; the edit keeps its text.
    box->setCurrentIndex(previous < m_items->Count() ? previous : -1);
    if (box->isEditable()) {
        box->setEditText(editText);
    }
}

int TComboBox::ItemIndex() const
{
    return Box()->currentIndex();
}

void TComboBox::SetItemIndex(int index)
{
    if (index < 0 || index >= m_items->Count()) {
        index = -1;
    }
    const QSignalBlocker blocker(Box());
    Box()->setCurrentIndex(index);
    // Without a selected entry the edit is emptied too, so that Text answers an empty string.
    if (index < 0 && Box()->isEditable()) {
        Box()->setEditText(String());
    }
}

String TComboBox::Text() const
{
    return Box()->currentText();
}

void TComboBox::SetText(const String& text)
{
    const QSignalBlocker blocker(Box());
    if (Box()->isEditable()) {
        Box()->setEditText(text);
        return;
    }
    Box()->setCurrentIndex(m_items->IndexOf(text));
}

void TComboBox::SetItemHeight(int value)
{
    value = std::max(value, 1);
    if (value != m_itemHeight) {
        m_itemHeight = value;
        // The view remembers row heights, so it has to lay out its items again to ask the
        // delegate's sizeHint for the new one.
        Box()->view()->doItemsLayout();
        Box()->update();
    }
}

int TComboBox::DropDownCount() const
{
    return Box()->maxVisibleItems();
}

void TComboBox::SetDropDownCount(int value)
{
    Box()->setMaxVisibleItems(std::max(value, 1));
}

void TComboBox::SetMaxLength(int value)
{
    m_maxLength = std::max(value, 0);
    // The list styles have no edit; the limit is then only kept in m_maxLength until SetStyle
    // brings an edit. For 0 the edit gets 32767, QLineEdit's own default.
    if (QLineEdit* edit = Box()->lineEdit()) {
        edit->setMaxLength(m_maxLength == 0 ? 32767 : m_maxLength);
    }
}

bool TComboBox::DroppedDown() const
{
    return Box()->view()->isVisible();
}

void TComboBox::SetDroppedDown(bool value)
{
    if (value == DroppedDown()) {
        return;
    }
    if (value) {
        // This reaches the override in ComboBoxWidget, so OnDropDown also runs when the program
        // opens the list.
        Box()->showPopup();
    } else {
        Box()->hidePopup();
    }
}

void TComboBox::Change()
{
    if (OnChange) {
        OnChange(this);
    }
}

void TComboBox::DropDown()
{
    if (OnDropDown) {
        OnDropDown(this);
    }
}

void TComboBox::MeasureItem(int index, int& height)
{
    if (OnMeasureItem) {
        OnMeasureItem(this, index, height);
    }
}

// Sets up the canvas afresh for each entry, so the font, brush or painter state one handler leaves
// behind does not reach the next entry. Selection goes before the disabled state: an entry that is
// both gets the highlight colours, not grey text. The canvas is attached to the painter only for
// the length of DrawItem.
void TComboBox::PaintItem(QPainter* qpainter, int index, const TRect& rect, TOwnerDrawState state)
{
    qpainter->save();
    m_canvas->Attach(qpainter);
    m_canvas->SetFont(Font());
    const bool selected = state.Contains(odSelected);
    m_canvas->Brush().SetStyle(bsSolid);
    m_canvas->Brush().SetColor(selected ? clHighlight : Color());
    m_canvas->Font().SetColor(selected                     ? clHighlightText
                              : state.Contains(odDisabled) ? clGrayText
                                                           : Font().Color());
    RunGuarded([&] { DrawItem(index, rect, state); });
    m_canvas->Detach();
    qpainter->restore();
}

void TComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state)
{
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    m_canvas->FillRect(rect);
    if (index >= 0 && index < m_items->Count()) {
        m_canvas->TextOut(rect.Left + 2, rect.Top, m_items->Strings(index));
    }
}
