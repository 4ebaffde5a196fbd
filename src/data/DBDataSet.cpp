/*
 * Ties a dataset to an engine database, whose handle is zero while none is open. A name is tried
 * as an alias first, and as a directory only when the engine does not know the alias and the name
 * contains a slash.
 */
#include "data/DBDataSet.h"

#include "data/EngineCheck.h"
#include "engine/Cursor.h"
#include "engine/Database.h"

#include <string>

namespace {

bool LooksLikeDirectory(const String& name)
{
    return name.contains(u'/');
}

} // namespace

TDBDataSet::TDBDataSet(TComponent* owner) : TDataSet(owner)
{
}

TDBDataSet::~TDBDataSet()
{
    // Handlers may belong to components already freed by now, so none runs while the
    // dataset goes away.
    BeforeClose = nullptr;
    AfterClose = nullptr;
    try {
        // Derived parts are already destroyed, so virtual calls made from here reach this class's
        // versions.
        Close();
    } catch (...) {
        // Closing only releases engine handles; nothing here can be reported any more.
    }
}

void TDBDataSet::SetDatabaseName(const String& name)
{
    if (name != m_databaseName) {
        // Setting the same name again is accepted even while open.
        CheckInactive();
        m_databaseName = name;
    }
}

String TDBDataSet::DriverType() const
{
    std::string driverType;
    if (m_database != 0) {
        EngineCheck(engine::GetDatabaseDriverType(m_database, driverType));
    } else {
        const engine::Status status =
            engine::GetAliasDriverType(m_databaseName.toStdString().c_str(), driverType);
        // An unknown name such as "orders", having no slash, goes on to EngineCheck and raises.
        if (status == engine::kAliasNotFound && LooksLikeDirectory(m_databaseName)) {
            driverType = engine::kStandardDriver;
        } else {
            EngineCheck(status);
        }
    }
    return String::fromStdString(driverType);
}

void TDBDataSet::OpenDatabase()
{
    if (m_database != 0) {
        return;
    }
    const std::string name = m_databaseName.toStdString();
    engine::Status status = engine::OpenDatabase(name.c_str(), m_database);
    if (status == engine::kAliasNotFound && LooksLikeDirectory(m_databaseName)) {
        status = engine::OpenDirectoryDatabase(name.c_str(), m_database);
    }
    if (status != engine::kOk) {
        // Reset before EngineCheck raises, or the next call would take the database for open and
        // return early.
        m_database = 0;
        EngineCheck(status);
    }
}

void TDBDataSet::CloseCursor(engine::CursorHandle& cursor)
{
    // The cursor goes before the database it was opened on; zeroed handles make a repeated call do
    // nothing.
    if (cursor != 0) {
        engine::CloseCursor(cursor);
    }
    cursor = 0;
    if (m_database != 0) {
        engine::CloseDatabase(m_database);
    }
    m_database = 0;
}
