#pragma once

#include "data/DataSource.h"
#include "system/String.h"

// A data source that describes its dataset in short texts for a status header: the table or
// query, the rows and current row, whether it may be changed, the source's state, and
// whether the cursor stands at the beginning or end. UpdateTexts rebuilds them; while the
// dataset is closed they keep their last values.
class TEnhancedSource : public TDataSource
{
public:
    explicit TEnhancedSource(TComponent* owner);
    ~TEnhancedSource() override;

    void UpdateTexts();

    // The active record's number: 1 at the beginning, the record count at the end, otherwise
    // the engine's sequence number (physical number for dBASE tables); 0 when closed or when
    // the engine cannot tell.
    int ReadRecordNumber();
    String BuildTableText() const;
    String BuildAccessText() const;
    String BuildStateText() const;
    String BuildEofText() const;

    const String& TableText() const { return m_tableText; }
    const String& RowsText() const { return m_rowsText; }
    const String& EofText() const { return m_eofText; }
    const String& AccessText() const { return m_accessText; }
    const String& StateText() const { return m_stateText; }
    int RecordNumber() const { return m_recordNumber; }

private:
    String m_tableText;
    String m_rowsText;
    String m_eofText;
    String m_accessText;
    String m_stateText;
    int m_recordNumber{0};
};
