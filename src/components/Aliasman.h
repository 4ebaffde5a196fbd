#pragma once

#include "components/PropStr.h"
#include "engine/FieldDescriptor.h"
#include "engine/Handles.h"
#include "toolkit/Component.h"
#include "toolkit/Exceptions.h"

#include <cstdint>
#include <functional>
#include <memory>

// The alias manager's working list of parameters; a list of its own type so that it can be
// told apart, with no behaviour added.
class TAliasData : public TPropStringList
{
};

// A wrong alias name or parameter list given to the alias manager.
class EAliasManager : public Exception
{
public:
    using Exception::Exception;
};

// What happened to an alias. The manager reports only cfAdded and cfDeleted; the other two
// keep the ordinals free for an editor that changes aliases in place.
enum TChangeFlag
{
    cfNone,
    cfAdded,
    cfModified,
    cfDeleted
};

using TAliasChangeEvent =
    std::function<void(TObject* Sender, const String& AliasName, TChangeFlag ChangeFlag)>;

// Edits the database engine's alias configuration: tests for, adds and deletes aliases under
// DATABASES and saves the configuration. It works on the configuration the engine loaded at
// start unless ConfigFile names another file.
//
// Not re-entrant: every node operation shares the node path and the record buffers. OnChange
// runs after the node work of its operation is done and may use the manager again.
class TAliasManager : public TComponent
{
public:
    explicit TAliasManager(TComponent* owner);
    ~TAliasManager() override;

    bool IsAlias(const String& AliasName);
    // Fires OnChange with cfDeleted also when there was no such alias.
    void DeleteAlias(const String& AliasName);
    // A STANDARD alias for the directory Path, with the engine's default table driver.
    void AddStandardAlias(const String& AliasName, const String& Path);
    // Params must hold TYPE; an existing alias of that name is not removed first. At most 16
    // parameters reach the engine; the rest are not written.
    void AddAlias(const String& AliasName, const TPropStringList& Params);
    // Writes the configuration back to the file it came from.
    void SaveConfig();

    String ConfigFile() const;
    // Releases the configuration opened before; a non-empty name opens that file instead.
    void SetConfigFile(const String& Value);

    TAliasChangeEvent OnChange;

private:
    bool LocateNode(const String& Section, const String& Entry, const String& Leaf);
    void ReadNode(TPropStringList& List);
    void ListToRecord(const TPropStringList& List);
    void WriteNode(const String& Section, const String& Entry, const String& Leaf);
    String ReadConfigValue(const String& Section, const String& Entry, const String& Key);
    void LoadDriverDefaults(const String& DriverType, TPropStringList& List);
    void BuildInfoRecord(const String& DriverType, const TPropStringList& Params);
    void BuildOpenRecord(const String& DriverType, const TPropStringList& Params);
    void CheckAliasName(const String& AliasName) const;
    void DoChange(const String& AliasName, TChangeFlag Flag);
    void ReleaseConfigHandle();

    engine::ConfigHandle m_configHandle{0}; // 0: the configuration loaded at start
    char m_nodePath[engine::kNodePathSize]{};
    std::uint16_t m_paramCount{0};
    // Allocated once and reused by every read and write.
    std::unique_ptr<engine::FieldDescriptor[]> m_descriptors;
    std::unique_ptr<char[]> m_recordBuffer;
    std::unique_ptr<TAliasData> m_workingList;
    char m_configFile[engine::kNodePathSize]{}; // in the engine's native character set
};
