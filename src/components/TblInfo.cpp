/*
 * Gathers a table's figures from the data component and from the database engine's own lists, and
 * shows them in a modal dialog. Execute takes the simple figures straight from the table, then has
 * FillIndexList, ReadFileInfo and FillFieldList each open an engine list, walk its records through
 * EngineList and put the results into the dialog or into members that Execute copies to labels. A
 * listing that fails reports through ShowInfoError and returns, so the dialog still opens with
 * whatever was found. The table has to be active before any of this runs.
 */
#include "components/TblInfo.h"

#include "components/EngineCalls.h"
#include "components/TblDlg.h"
#include "data/Table.h"
#include "engine/FieldTypes.h"
#include "system/DateTime.h"
#include "toolkit/Application.h"
#include "toolkit/Label.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Outline.h"
#include "toolkit/TabSet.h"

#include <array>
#include <cmath>
#include <new>
#include <optional>
#include <string>
#include <variant>

namespace {

// Indexed directly by the engine's field type number, so the order is fixed: 1 is String, 3 is
// Blob, 16 is LockInfo.
constexpr std::array<const char*, 17> kFieldTypeNames{
    "Unknown", "String", "Date",     "Blob",      "Boolean",  "ShortInt", "LongInt",  "Float",    "Decimal",
    "Bytes",   "Time",   "DateTime", "UShortInt", "ULongInt", "Float80",  "VarBytes", "LockInfo",
};

constexpr int kFirstSubType = engine::fldstMONEY;
// Indexed by the distance from kFirstSubType, so the entries have to follow the engine's
// consecutive sub-type numbers.
constexpr std::array<const char*, 8> kSubTypeNames{
    "Currency", "Memo", "Binary", "Fmt.Memo", "OLE", "Graphic", "dBase OLE", "User Typed",
};

// Field numbers of the engine's lists that the dialog reads.
constexpr std::uint16_t kTableListDate = 5;
constexpr std::uint16_t kTableListSize = 7;
constexpr std::uint16_t kIndexListName = 1;
constexpr std::uint16_t kIndexListPrimary = 5;
constexpr std::uint16_t kIndexListUnique = 6;
constexpr std::uint16_t kFieldListName = 2;
constexpr std::uint16_t kFieldListType = 3;
constexpr std::uint16_t kFieldListSubType = 4;
constexpr std::uint16_t kFieldListSize = 5;

// Closes the list cursor on every way out of a listing.
class EngineList
{
public:
    EngineList() = default;
    ~EngineList()
    {
        // A handle of zero means that no list was opened. A list that opened but failed in Start
        // is closed here as well.
        if (m_handle != 0) {
            enginecalls::CloseCursor(m_handle);
        }
    }
    // A copy would close the same cursor a second time.
    EngineList(const EngineList&) = delete;
    EngineList& operator=(const EngineList&) = delete;

    // For the engine call that opens the list.
    engine::CursorHandle& Handle() { return m_handle; }

    // Takes the answer of the opening call; when the list opened and tells its record size,
    // stands before its first record and answers true.
    bool Start(engine::Status opened)
    {
        engine::CursorProperties properties;
        // A record size of zero counts as a failure, since the callers allocate their buffer from
        // it.
        if (opened != engine::kOk || enginecalls::GetCursorProperties(m_handle, properties) != engine::kOk ||
            properties.RecordSize == 0) {
            return false;
        }
        m_recordSize = properties.RecordSize;
        enginecalls::SetToBegin(m_handle);
        return true;
    }
    bool Opened() const { return m_handle != 0; }
    std::uint32_t RecordSize() const { return m_recordSize; }

    bool Next(std::uint8_t* record)
    {
        // Any answer other than kOk reads as no record, so the end of the list and a failed fetch
        // look alike to the caller.
        return enginecalls::GetNextRecord(m_handle, engine::kNoLock, record, nullptr) == engine::kOk;
    }

    // A field of the record just fetched; nullopt when it cannot be read or is blank.
    std::optional<engine::FieldValue> Field(std::uint16_t number, const std::uint8_t* record) const
    {
        engine::FieldValue value;
        bool blank = false;
        if (enginecalls::GetField(m_handle, number, record, value, blank) != engine::kOk || blank) {
            return std::nullopt;
        }
        return value;
    }

    // Accepts only a value the engine delivers as an integer; a real number gives nullopt rather
    // than being rounded.
    std::optional<std::int64_t> Integer(std::uint16_t number, const std::uint8_t* record) const
    {
        const auto value = Field(number, record);
        if (const auto* integer = value ? std::get_if<std::int64_t>(&*value) : nullptr) {
            return *integer;
        }
        return std::nullopt;
    }

    // Accepts real and integer values alike, turning an integer into a double.
    std::optional<double> Number(std::uint16_t number, const std::uint8_t* record) const
    {
        const auto value = Field(number, record);
        if (!value) {
            return std::nullopt;
        }
        if (const auto* real = std::get_if<double>(&*value)) {
            return *real;
        }
        if (const auto* integer = std::get_if<std::int64_t>(&*value)) {
            return static_cast<double>(*integer);
        }
        return std::nullopt;
    }

    String Text(std::uint16_t number, const std::uint8_t* record) const
    {
        const auto value = Field(number, record);
        const auto* text = value ? std::get_if<std::string>(&*value) : nullptr;
        // A blank, unreadable or non-text field gives an empty string, so a caller can still add a
        // row for it.
        return text ? ShortString(String::fromStdString(*text)) : String();
    }

private:
    engine::CursorHandle m_handle{0};
    std::uint32_t m_recordSize{0};
};

// The engine takes names as UTF-8.
std::string EngineName(const String& name)
{
    return name.toStdString();
}

// Folds only A to Z: an extension with other letters names no known table type in any case.
String AsciiLowerCase(String text)
{
    for (auto& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = c.toLower();
        }
    }
    return text;
}

String YesNo(std::optional<std::int64_t> flag)
{
    // A flag that could not be read counts as not set.
    return flag.value_or(0) != 0 ? String("Yes") : String("No");
}

// Frees the window the way its owner would, letting it run its last handlers first.
struct DialogFree
{
    void operator()(TMultPageDlg* dialog) const
    {
        // Has to come before the delete, while the whole form still exists for its handlers to
        // use.
        dialog->BeforeDestruction();
        delete dialog;
    }
};

} // namespace

TTblInfoDlg::TTblInfoDlg(TComponent* owner) : TComponent(owner)
{
}

TTblInfoDlg::~TTblInfoDlg()
{
    // Withdraws the free notification, so the table does not later notify a component that is
    // gone.
    SetTable(nullptr);
}

void TTblInfoDlg::SetColor(TColor value)
{
    if (value != m_color) {
        m_color = value;
    }
}

void TTblInfoDlg::SetFont(const TFont& font)
{
    if (&font != &m_font) {
        m_font.Assign(font);
    }
}

void TTblInfoDlg::SetTable(TTable* table)
{
    if (table == m_table) {
        return;
    }
    if (m_table) {
        // The old table's request is withdrawn before the pointer changes, so that only the
        // current table is being watched.
        RemoveFreeNotification(m_table);
    }
    m_table = table;
    if (m_table) {
        FreeNotification(m_table);
    }
}

void TTblInfoDlg::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == m_table) {
        // The table is being freed, so only the pointer is dropped; Execute then behaves as if no
        // table had been set.
        m_table = nullptr;
    }
}

bool TTblInfoDlg::Execute()
{
    std::unique_ptr<TMultPageDlg, DialogFree> dialog(new TMultPageDlg(Application));
    dialog->SetColor(m_color);
    dialog->TabSet->SetSelectedColor(m_color);
    dialog->SetFont(m_font);
    dialog->SetCaption(m_caption);

    if (!m_table || !m_table->Active()) {
        // Frees the dialog first, so it no longer exists while the message box waits for the user.
        dialog.reset();
        messageseam::ShowBox(MessageRequestFromFlags("Table Not Found", "Error", MB_OK));
        return false;
    }

    dialog->SetCaption(m_table->TableName());
    dialog->NumFlds->SetCaption(String::number(m_table->FieldCount()));
    dialog->NumRecs->SetCaption(String::number(m_table->RecordCount()));
    dialog->TblType->SetCaption(TableTypeName());

    // A starting value for when the index list cannot be opened; FillIndexList replaces it with
    // the number of indexes it listed.
    m_indexCount = static_cast<std::int16_t>(m_table->IndexFieldCount());
    FillIndexList(*dialog);
    dialog->NumIndex->SetCaption(String::number(m_indexCount));

    ReadFileInfo();
    dialog->TblSize->SetCaption(m_sizeText);
    dialog->LastChng->SetCaption(m_dateText);

    FillFieldList(*dialog);
    // Only now are the field rows in place for the columns to be measured by.
    dialog->FitFieldColumns();

    // Only the OK button's result gives true; cancelling or closing the window gives false.
    return dialog->ShowModal() == mrOk;
}

std::unique_ptr<std::uint8_t[]> TTblInfoDlg::NewRecordBuffer(std::uint32_t size)
{
    // The array form of make_unique fills the buffer with zeros.
    return std::make_unique<std::uint8_t[]>(size);
}

String TTblInfoDlg::TableTypeName() const
{
    switch (m_table->TableType()) {
    case ttParadox:
        return "Paradox";
    case ttDBase:
        return "DBase";
    case ttASCII:
        return "ODBC or other";
    case ttDefault:
        // The component was given no definite type, so the name's extension has to decide below.
        break;
    }
    const String name = m_table->TableName();
    const int dot = name.lastIndexOf('.');
    // The extension keeps its dot: ORDERS.DBF gives .dbf and so DBase. A name without a dot gives
    // an empty string and ends at the last return.
    const String extension = dot < 0 ? String() : AsciiLowerCase(name.mid(dot));
    if (extension == ".dbf") {
        return "DBase";
    }
    if (extension == ".db") {
        return "Paradox";
    }
    return "ODBC or other";
}

// Turns a failed allocation into a message and a null pointer. The listings take null as the sign
// to stop, without a message of their own.
std::unique_ptr<std::uint8_t[]> TTblInfoDlg::RecordBuffer(std::uint32_t size)
{
    try {
        return NewRecordBuffer(size);
    } catch (const std::bad_alloc&) {
        ShowInfoError(InfoError::Memory);
        return nullptr;
    }
}

void TTblInfoDlg::ReadFileInfo()
{
    // Held in a local because the pointer from c_str has to stay valid throughout the engine call.
    const std::string tableName = EngineName(m_table->TableName());
    EngineList list;
    if (!list.Start(
            enginecalls::OpenTableList(m_table->DBHandle(), 0, 0, tableName.c_str(), list.Handle()))) {
        ShowInfoError(InfoError::Incomplete);
        return;
    }
    const std::unique_ptr<std::uint8_t[]> record = RecordBuffer(list.RecordSize());
    if (!record) {
        return;
    }
    // The list is opened for this one table's name, so its first record is the one wanted.
    if (!list.Next(record.get())) {
        ShowInfoError(InfoError::Incomplete);
        return;
    }
    const std::optional<std::int64_t> size = list.Integer(kTableListSize, record.get());
    // The date is read only once the size is known. Both have to be there: if either is missing,
    // both labels show Unknown.
    const std::optional<double> date = size ? list.Number(kTableListDate, record.get()) : std::nullopt;
    if (!size || !date) {
        ShowInfoError(InfoError::Incomplete);
        return;
    }
    // The whole part of the number counts days and the fraction is the time of day, so 36526.75,
    // which is 18:00, becomes 36526.
    m_dateText = ShortString(DateToStr(std::floor(*date)));
    m_sizeText = String::number(*size);
}

void TTblInfoDlg::FillIndexList(TMultPageDlg& dialog)
{
    const std::string tableName = EngineName(m_table->TableName());
    EngineList list;
    if (!list.Start(
            enginecalls::OpenIndexList(m_table->DBHandle(), tableName.c_str(), nullptr, list.Handle()))) {
        ShowInfoError(InfoError::IndexList);
        // A list that opened but cannot be read counts what it listed: nothing.
        if (list.Opened()) {
            m_indexCount = static_cast<std::int16_t>(dialog.Outline4->ItemCount());
        }
        return;
    }
    // Every index of the table, to the end of the list.
    for (;;) {
        // Allocated afresh for each record, so nothing from the previous one is left in the
        // buffer.
        const std::unique_ptr<std::uint8_t[]> record = RecordBuffer(list.RecordSize());
        if (!record) {
            return;
        }
        if (!list.Next(record.get())) {
            break;
        }
        // The three outlines form one table by row number, so each record adds exactly one line to
        // each of them, even when its name is empty.
        dialog.Outline4->Add(list.Text(kIndexListName, record.get()));
        dialog.Outline5->Add(YesNo(list.Integer(kIndexListPrimary, record.get())));
        dialog.Outline6->Add(YesNo(list.Integer(kIndexListUnique, record.get())));
    }
    // Set only when the loop ended normally; after a failed allocation the count from Execute
    // stays.
    m_indexCount = static_cast<std::int16_t>(dialog.Outline4->ItemCount());
}

void TTblInfoDlg::FillFieldList(TMultPageDlg& dialog)
{
    const std::string tableName = EngineName(m_table->TableName());
    EngineList list;
    if (!list.Start(
            enginecalls::OpenFieldList(m_table->DBHandle(), tableName.c_str(), nullptr, 0, list.Handle()))) {
        ShowInfoError(InfoError::FieldList);
        return;
    }
    // As many lines as the table has fields, however long the engine's list is.
    const int fieldCount = m_table->FieldCount();
    for (int i = 0; i < fieldCount; ++i) {
        const std::unique_ptr<std::uint8_t[]> record = RecordBuffer(list.RecordSize());
        if (!record) {
            return;
        }
        if (!list.Next(record.get())) {
            // A record that cannot be fetched adds no line to any column, so the rows still match.
            continue;
        }
        const String name = list.Text(kFieldListName, record.get());
        const auto size = static_cast<std::int16_t>(list.Integer(kFieldListSize, record.get()).value_or(0));
        const auto type = static_cast<std::int16_t>(list.Integer(kFieldListType, record.get()).value_or(0));
        std::int16_t subType = 0;
        // The sub-type is looked up for these two types alone. For the others it stays 0, which
        // makes FieldTypeName go by the type.
        if (type == engine::fldFLOAT || type == engine::fldBLOB) {
            subType = static_cast<std::int16_t>(list.Integer(kFieldListSubType, record.get()).value_or(0));
        }
        dialog.Outline1->Add(name);
        dialog.Outline2->Add(String::number(size));
        dialog.Outline3->Add(FieldTypeName(type, subType));
    }
}

// A positive sub-type takes precedence over the type: a float field with the money sub-type reads
// Currency rather than Float. Zero or less falls back to the type's own name.
String TTblInfoDlg::FieldTypeName(int type, int subType)
{
    if (subType > 0) {
        // The money sub-type gives index 0 and Currency, and the next one gives index 1 and Memo.
        const int index = subType - kFirstSubType;
        // Sub-types without a name of their own are shown like an unknown type.
        if (index < 0 || index >= static_cast<int>(kSubTypeNames.size())) {
            return kFieldTypeNames[engine::fldUNKNOWN];
        }
        return kSubTypeNames[static_cast<std::size_t>(index)];
    }
    // The table has 17 names, so 16 is the last valid type; 17 or a negative number reads as
    // unknown.
    if (type < 0 || type >= static_cast<int>(kFieldTypeNames.size())) {
        return kFieldTypeNames[engine::fldUNKNOWN];
    }
    return kFieldTypeNames[static_cast<std::size_t>(type)];
}

void TTblInfoDlg::ShowInfoError(InfoError kind)
{
    const char* message = "";
    switch (kind) {
    case InfoError::Incomplete:
        message = "Table Info Incomplete";
        // Execute copies these two texts to the labels after ReadFileInfo returns, so they have to
        // be set here, along with the message.
        m_sizeText = "Unknown";
        m_dateText = "Unknown";
        break;
    case InfoError::FieldList:
        message = "Unable to Open Field List";
        break;
    case InfoError::IndexList:
        message = "Unable to Open Index List";
        break;
    case InfoError::Memory:
        message = "Not Enough Memory";
        break;
    }
    messageseam::ShowBox(MessageRequestFromFlags(message, "Database Error", MB_OK | MB_ICONERROR));
}
