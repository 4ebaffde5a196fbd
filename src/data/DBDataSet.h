#pragma once

#include "data/DataSet.h"

// A dataset over a database of the engine, named by DatabaseName: an alias of the engine's
// configuration or, as the platform also allows, the path of a directory of tables.
class TDBDataSet : public TDataSet
{
public:
    explicit TDBDataSet(TComponent* owner);
    ~TDBDataSet() override;

    const String& DatabaseName() const { return m_databaseName; }
    // Raises the open-dataset error while open.
    void SetDatabaseName(const String& name);
    engine::DatabaseHandle DBHandle() const override { return m_database; }
    // The driver type of the database ("STANDARD" for a directory of tables): of the open
    // database, else of the alias in the engine's configuration. Raises EDBEngineError for an
    // unknown alias.
    String DriverType() const;

protected:
    // Opens the database for OpenCursor; the cursor is closed with it.
    void OpenDatabase();
    void CloseCursor(engine::CursorHandle& cursor) override;

private:
    String m_databaseName;
    engine::DatabaseHandle m_database{0};
};
