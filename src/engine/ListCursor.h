#pragma once

#include "engine/EngineCursor.h"

#include <vector>

namespace engine {

// A cursor over rows the engine computed when the list was opened (tables, indexes, fields).
class ListCursor : public EngineCursor
{
public:
    using Row = std::vector<FieldValue>;

    Status Build(const std::vector<RecordLayout::Column>& columns, std::vector<Row> rows);

    CursorProperties Properties() const override;
    Status Count(std::uint32_t& count) override;

protected:
    Status Read(std::uint32_t sequence, std::uint8_t* record, RecordProperties& properties) override;
    Status ReadBlob(const std::uint8_t* record, std::uint16_t fieldIndex, FieldValue& value) override;

private:
    std::vector<Row> m_rows;
};

} // namespace engine
