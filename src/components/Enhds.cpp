/*
 * Turns the state of the attached dataset into cached display texts. UpdateTexts is the one place
 * that stores them: it runs the Build functions and ReadRecordNumber, which work from the live
 * dataset, and keeps the results for the accessors. The accessors therefore show the state at the
 * last UpdateTexts, while a direct call to a Build function answers for the present moment.
 */
#include "components/Enhds.h"

#include "components/EngineCalls.h"
#include "data/Query.h"
#include "data/Table.h"
#include "system/TextCase.h"

TEnhancedSource::TEnhancedSource(TComponent* owner) : TDataSource(owner)
{
}

TEnhancedSource::~TEnhancedSource() = default;

void TEnhancedSource::UpdateTexts()
{
    TDataSet* set = DataSet();
    if (!set || !set->Active()) {
        return;
    }
    m_tableText = BuildTableText();
    m_accessText = BuildAccessText();
    m_stateText = BuildStateText();
    m_eofText = BuildEofText();
    m_recordNumber = ReadRecordNumber();
    m_rowsText = ShortString(QStringLiteral("Records %1").arg(set->RecordCount()));
    // Number 0 means "unknown", so the plain count stays. With record 3 of 12 the text becomes
    // "Row #3 of 12", otherwise "Records 12".
    if (m_recordNumber != 0) {
        m_rowsText = ShortString(QStringLiteral("Row #%1 of %2").arg(m_recordNumber).arg(set->RecordCount()));
    }
}

int TEnhancedSource::ReadRecordNumber()
{
    TDataSet* set = DataSet();
    if (!set || !set->Active()) {
        return 0;
    }
    int result = 0;
    if (set->Bof()) {
        result = 1;
    }
    // Tested after Bof so that the end wins when both hold. An empty dataset is at both ends and
    // so gives its record count, 0, instead of 1.
    if (set->Eof()) {
        result = set->RecordCount();
    }
    if (set->Bof() || set->Eof()) {
        return result;
    }
    // The engine's cursor may stand on another record than the dataset's active one, because the
    // dataset buffers rows; this brings them together before the properties are read.
    set->UpdateCursorPos();
    // Only the table type is wanted from the cursor; without it the number stays 0.
    engine::CursorProperties cursor;
    enginecalls::GetCursorProperties(set->Handle(), cursor);
    engine::RecordProperties record;
    if (enginecalls::GetRecordProperties(set->Handle(), engine::kNoLock, nullptr, record) != 0) {
        return 0;
    }
    if (cursor.TableType == "PARADOX") {
        return static_cast<int>(record.SequenceNumber);
    }
    if (cursor.TableType == "DBASE") {
        return static_cast<int>(record.PhysicalRecordNumber);
    }
    return 0;
}

String TEnhancedSource::BuildTableText() const
{
    const TDataSet* set = DataSet();
    if (!set) {
        return String();
    }
    if (const auto* table = dynamic_cast<const TTable*>(set)) {
        return ShortString(table->TableName());
    }
    const auto* query = dynamic_cast<const TQuery*>(set);
    if (!query) {
        return String();
    }
    String text;
    // The blank after each line keeps words of neighbouring lines apart and lets "FROM " match
    // even where FROM ends a line.
    for (int i = 0; i < query->SQL().Count(); ++i) {
        text += query->SQL().Strings(i) + QLatin1Char(' ');
    }
    text = AnsiUpperCase(text);
    // What follows FROM up to WHERE is the query's table list. A statement without FROM is
    // shown whole rather than with its first characters cut off.
    const int from = text.indexOf(QLatin1String("FROM "));
    if (from >= 0) {
        text.remove(0, from + 5);
    }
    // Example: "SELECT * FROM ORDERS WHERE ID = 5 " is by now "ORDERS WHERE ID = 5 ", 20
    // characters with WHERE at 7. Removing 20 - 1 - 7 = 12 characters leaves "ORDERS" and two
    // blanks.
    const int where = text.indexOf(QLatin1String("WHERE "));
    if (where >= 0) {
        // Keeps the blank before WHERE and the final blank appended above.
        text.remove(where, text.size() - 1 - where);
    }
    return ShortString(QStringLiteral("Query: ") + text);
}

String TEnhancedSource::BuildAccessText() const
{
    const TDataSet* set = DataSet();
    if (const auto* table = dynamic_cast<const TTable*>(set)) {
        return table->ReadOnly() ? QStringLiteral("Read Only") : QStringLiteral("Read/Write");
    }
    if (const auto* query = dynamic_cast<const TQuery*>(set)) {
        return query->CanModify() ? QStringLiteral("Read/Write") : QStringLiteral("Read Only");
    }
    return String();
}

String TEnhancedSource::BuildStateText() const
{
    switch (State()) {
    case dsBrowse:
        return QStringLiteral("Browse");
    case dsEdit:
        return QStringLiteral("Edit");
    case dsInsert:
        return QStringLiteral("Insert");
    default:
        return QStringLiteral("Inactive");
    }
}

String TEnhancedSource::BuildEofText() const
{
    const TDataSet* set = DataSet();
    String text;
    if (set && set->Eof()) {
        text = QStringLiteral("EOF");
    }
    // BOF replaces EOF when both hold, as in an empty dataset; ReadRecordNumber decides the same
    // case the other way round.
    if (set && set->Bof()) {
        text = QStringLiteral("BOF");
    }
    return text;
}
