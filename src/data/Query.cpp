/*
 * Runs an SQL statement as a dataset: opening hands the trimmed text to the engine and returns the
 * resulting cursor.
 */
#include "data/Query.h"

#include "data/DataMessages.h"
#include "data/EDatabaseError.h"
#include "data/EngineCheck.h"
#include "engine/Cursor.h"

TQuery::TQuery(TComponent* owner) : TDBDataSet(owner)
{
    m_sql.OnChange = [this](TObject*) { Close(); };
}

TQuery::~TQuery()
{
    // The handlers are detached first, so that none of them runs while the object is being
    // destroyed.
    m_sql.OnChange = nullptr;
    BeforeClose = nullptr;
    AfterClose = nullptr;
    try {
        Close();
    } catch (...) {
        // Only engine handles are released here.
    }
}

engine::CursorHandle TQuery::OpenCursor()
{
    const String statement = m_sql.Text().trimmed();
    if (statement.isEmpty()) {
        DatabaseError(datamessages::kNoSQLStatement);
    }
    OpenDatabase();
    engine::CursorHandle cursor = 0;
    try {
        EngineCheck(engine::OpenQuery(DBHandle(), statement.toStdString().c_str(), cursor));
    } catch (...) {
        // Still 0 if the engine failed before giving out a cursor.
        CloseCursor(cursor);
        throw;
    }
    return cursor;
}
