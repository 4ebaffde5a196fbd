#pragma once

#include "toolkit/Component.h"
#include "toolkit/Graphics.h"

#include <cstdint>
#include <memory>

class TTable;
class TMultPageDlg;

// Describes one open table in a modal three-page window: its type, record, field and index
// counts, file size and date of last change; its fields with type and size; its indexes with
// their primary and unique flags. Besides the table's own properties it reads the engine's
// lists of tables, fields and indexes. Problems with those lists are reported in a box each
// and the window still opens with what could be read.
class TTblInfoDlg : public TComponent
{
public:
    explicit TTblInfoDlg(TComponent* owner);
    ~TTblInfoDlg() override;

    // Background of the window and colour of its selected tab.
    TColor Color() const { return m_color; }
    void SetColor(TColor value);
    TFont& Font() { return m_font; }
    const TFont& Font() const { return m_font; }
    void SetFont(const TFont& font);
    // The window's title until the table's name replaces it.
    const String& Caption() const { return m_caption; }
    void SetCaption(const String& value) { m_caption = value; }
    // Not owned; forgotten when the table is freed.
    TTable* Table() const { return m_table; }
    void SetTable(TTable* table);

    // True when the window was closed with OK. Without an open table it shows "Table Not
    // Found" and answers false. Errors reading the table's own properties reach the caller.
    bool Execute();

    void Notification(TComponent* component, TOperation operation) override;

    // The name shown for a logical field type and sub-type: the sub-type's when there is one.
    static String FieldTypeName(int type, int subType);

protected:
    // A record buffer for an engine list; throws std::bad_alloc when the memory is not there.
    virtual std::unique_ptr<std::uint8_t[]> NewRecordBuffer(std::uint32_t size);

private:
    enum class InfoError
    {
        Incomplete = 1,
        FieldList = 2,
        IndexList = 3,
        Memory = 4,
    };

    void FillIndexList(TMultPageDlg& dialog);
    void ReadFileInfo();
    void FillFieldList(TMultPageDlg& dialog);
    String TableTypeName() const;
    void ShowInfoError(InfoError kind);
    // NewRecordBuffer, or null after telling of the shortage.
    std::unique_ptr<std::uint8_t[]> RecordBuffer(std::uint32_t size);

    TColor m_color{clBtnFace};
    TFont m_font;
    String m_caption{"Table Information"};
    TTable* m_table{nullptr};
    // Figures of the last run; a run that cannot reach them leaves them as they were.
    String m_sizeText;
    String m_dateText;
    std::int16_t m_indexCount{0};
};
