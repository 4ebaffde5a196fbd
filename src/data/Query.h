#pragma once

#include "data/DBDataSet.h"
#include "toolkit/Strings.h"

// The read-only result of an SQL statement. Its fields are made anew from the result at every
// open. Changing the statement closes the query.
class TQuery : public TDBDataSet
{
public:
    explicit TQuery(TComponent* owner);
    ~TQuery() override;

    TStringList& SQL() { return m_sql; }
    const TStringList& SQL() const { return m_sql; }
    void SetSQL(const TStrings& lines) { m_sql.Assign(lines); }

    // Results of the engine's queries are never live.
    bool CanModify() const override { return false; }

protected:
    engine::CursorHandle OpenCursor() override;

private:
    TStringList m_sql;
};
