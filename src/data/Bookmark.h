#pragma once

#include <cstdint>

// A remembered record of a dataset. It is a value: copying it copies the mark, and freeing it
// (TDataSet::FreeBookmark) only empties it. It names the record by its position and by its
// physical number, so going back to it after the dataset was re-opened finds the same record
// or fails, never another one.
class TBookmark
{
public:
    TBookmark() = default;

    bool Assigned() const { return m_sequenceNumber != 0; }
    explicit operator bool() const { return Assigned(); }

private:
    friend class TDataSet;

    const void* m_dataSet{nullptr};
    std::uint32_t m_sequenceNumber{0};
    std::uint32_t m_physicalNumber{0};
};
