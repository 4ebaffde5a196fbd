/*
 * Turns alias edits into node operations on the engine's configuration, converting text between
 * UTF-8 and the engine's native character set. A list of names and values goes through
 * ListToRecord, which lays it out as descriptors and a record buffer, to WriteNode; ReadNode goes
 * the other way. LocateNode leaves its path in m_nodePath, and the read, write and drop calls act
 * on it. Path and buffers are shared, so values from another node must be read before the record
 * to write is built. Adding and deleting do not save; the caller runs SaveConfig afterwards.
 */
#include "components/Aliasman.h"

#include "components/EngineCalls.h"
#include "engine/CharSet.h"
#include "engine/FieldTypes.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char* kDatabases = "DATABASES";
constexpr const char* kStandard = "STANDARD";
constexpr const char* kType = "TYPE";
constexpr const char* kPath = "PATH";
constexpr const char* kDefaultDriver = "DEFAULT DRIVER";
constexpr std::uint16_t kParameterChars = engine::kParameterSlotSize - 1;

constexpr std::size_t kNameBytes = sizeof(engine::FieldDescriptor::Name);
constexpr std::size_t kShortStringBytes = 256;

// Copies UTF-8 text into `destination` (`size` bytes, terminator included), cut so that no
// character is split.
void CopyCut(const std::string& text, char* destination, std::size_t size)
{
    // With size 4 and the text "abé", whose last character takes two bytes, three bytes would fit
    // but only "ab" is copied, and the terminator goes to index 2.
    const std::size_t length = engine::Utf8CutLength(text, size - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

// Text that does not fit in `size` bytes comes back cut; ListToRecord depends on this to notice a
// path that outgrew its slot.
std::string ToNative(const String& text, std::size_t size)
{
    std::string native(size, '\0');
    enginecalls::Check(engine::AnsiToNative(text.toStdString().c_str(), native.data(), size));
    native.resize(std::strlen(native.c_str()));
    return native;
}

String FromNative(const char* text)
{
    std::string program(kShortStringBytes, '\0');
    enginecalls::Check(engine::NativeToAnsi(text, program.data(), program.size()));
    return ShortString(String::fromUtf8(program.c_str()));
}

} // namespace

TAliasManager::TAliasManager(TComponent* owner)
    : TComponent(owner),
      m_descriptors(std::make_unique<engine::FieldDescriptor[]>(engine::kMaxNodeParameters)),
      m_recordBuffer(std::make_unique<char[]>(engine::kNodeRecordSize)),
      m_workingList(std::make_unique<TAliasData>())
{
}

TAliasManager::~TAliasManager()
{
    ReleaseConfigHandle();
}

// Handle 0 is the configuration loaded at start and is not released here. Since the handle is
// cleared, a second call does nothing.
void TAliasManager::ReleaseConfigHandle()
{
    if (m_configHandle != 0) {
        enginecalls::ReleaseConfig(m_configHandle, 0, nullptr);
        // Whatever the engine answered, the handle is not ours any more.
        m_configHandle = 0;
    }
}

// Composes the path into m_nodePath and tells whether that node exists. The path stays there even
// when the answer is false, which WriteNode needs to create a new node. An empty part is passed as
// null and so left out. Only an alias name is converted to the native character set; the other
// parts go in as they are.
bool TAliasManager::LocateNode(const String& Section, const String& Entry, const String& Leaf)
{
    const std::string section = Section.toStdString();
    std::string entry;
    if (Section == kDatabases && !Entry.isEmpty()) {
        entry = ToNative(ShortString(Entry), kShortStringBytes);
    } else {
        entry = Entry.toStdString();
    }
    const std::string leaf = Leaf.toStdString();
    enginecalls::ComposeNodePath(m_configHandle, section.empty() ? nullptr : section.c_str(),
                                 entry.empty() ? nullptr : entry.c_str(),
                                 leaf.empty() ? nullptr : leaf.c_str(), m_nodePath);
    return enginecalls::NodeExists(m_configHandle, m_nodePath) == engine::kOk;
}

void TAliasManager::ReadNode(TPropStringList& List)
{
    enginecalls::ReadNode(m_configHandle, m_nodePath, m_paramCount, m_descriptors.get(),
                          m_recordBuffer.get());
    // The count comes from the engine, while m_descriptors has room for kMaxNodeParameters entries
    // only.
    const std::uint16_t count = std::min(m_paramCount, engine::kMaxNodeParameters);
    for (std::uint16_t i = 0; i < count; ++i) {
        const engine::FieldDescriptor& descriptor = m_descriptors[i];
        const String name =
            String::fromUtf8(descriptor.Name, qsizetype(strnlen(descriptor.Name, kNameBytes)));
        if (descriptor.Offset >= engine::kNodeRecordSize) {
            continue; // a slot outside the buffer holds nothing we could read
        }
        const char* slot = m_recordBuffer.get() + descriptor.Offset;
        // The length is bounded by the bytes left in the buffer, so a value without a terminator
        // is not read past its end.
        const std::string value(slot, strnlen(slot, engine::kNodeRecordSize - descriptor.Offset));
        List.SetValue(name, FromNative(value.c_str()));
    }
}

// Replaces the shared count, descriptors and record. Each parameter gets a slot of fixed size:
// with three parameters the slots start at 0, 1 and 2 slot sizes, and a path too long for its slot
// goes to 3 slot sizes, its own slot staying zeroed.
void TAliasManager::ListToRecord(const TPropStringList& List)
{
    m_paramCount = std::uint16_t(std::min(List.Count(), int(engine::kMaxNodeParameters)));
    std::memset(m_descriptors.get(), 0, engine::kNodeDescriptorsSize);
    std::memset(m_recordBuffer.get(), 0, engine::kNodeRecordSize);
    // Past the slots in use, the room a folder path longer than its slot takes instead.
    std::size_t overflow = std::size_t(m_paramCount) * engine::kParameterSlotSize;
    for (std::uint16_t i = 0; i < m_paramCount; ++i) {
        engine::FieldDescriptor& descriptor = m_descriptors[i];
        descriptor.FieldNumber = std::uint16_t(i + 1);
        CopyCut(List.GetName(i).toStdString(), descriptor.Name, kNameBytes);
        descriptor.FieldType = engine::fldZSTRING;
        descriptor.Units1 = kParameterChars;
        descriptor.Offset = std::uint16_t(i * engine::kParameterSlotSize);
        descriptor.Length = engine::kParameterSlotSize;
        std::string value = ToNative(List.Strings(i), engine::kParameterSlotSize);
        // A cut folder path names another folder, so a path is stored whole; other values
        // are cut to their slot as before, where a cut names nothing else.
        if (List.GetName(i).compare(kPath, Qt::CaseInsensitive) == 0) {
            const std::string whole = ToNative(List.Strings(i), engine::kNodeRecordSize);
            // A longer second conversion means the first was cut. Length counts the terminator and
            // Units1 does not, as for an ordinary slot.
            if (whole.size() > value.size()) {
                if (overflow + whole.size() + 1 > engine::kNodeRecordSize) {
                    throw EAliasManager("Path too long");
                }
                descriptor.Offset = std::uint16_t(overflow);
                descriptor.Length = std::uint16_t(whole.size() + 1);
                descriptor.Units1 = std::uint16_t(whole.size());
                overflow += whole.size() + 1;
                value = whole;
            }
        }
        std::memcpy(m_recordBuffer.get() + descriptor.Offset, value.c_str(), value.size() + 1);
    }
}

void TAliasManager::WriteNode(const String& Section, const String& Entry, const String& Leaf)
{
    // Called for the path alone: whether the node exists already makes no difference to the write.
    LocateNode(Section, Entry, Leaf);
    enginecalls::WriteNode(m_configHandle, m_nodePath, m_paramCount, m_descriptors.get(),
                           m_recordBuffer.get());
}

// Gives an empty string when the node is missing. It overwrites the shared path and buffers, so it
// must not run between ListToRecord and WriteNode.
String TAliasManager::ReadConfigValue(const String& Section, const String& Entry, const String& Key)
{
    if (!LocateNode(Section, Entry, String())) {
        return String();
    }
    TPropStringList values;
    ReadNode(values);
    return values.GetValue(Key);
}

// Fills List with the parameters an alias of this driver can have. A list left empty means the
// driver has no DB OPEN node, and BuildOpenRecord tests for that.
void TAliasManager::LoadDriverDefaults(const String& DriverType, TPropStringList& List)
{
    List.Clear();
    List.SetValue(kType, DriverType);
    List.SetValue(kPath, String());
    if (DriverType == kStandard) {
        List.SetValue(kDefaultDriver, ReadConfigValue("SYSTEM", "INIT", kDefaultDriver));
    } else if (LocateNode("DRIVERS", DriverType, "DB OPEN")) {
        ReadNode(List);
    } else {
        List.Clear();
    }
}

// Only the type, the path and, for STANDARD, the default driver go into DB INFO. They are gathered
// in a local list first, because ReadConfigValue reuses the record that ListToRecord fills.
void TAliasManager::BuildInfoRecord(const String& DriverType, const TPropStringList& Params)
{
    TPropStringList info;
    info.SetValue(kType, DriverType);
    info.SetValue(kPath, Params.GetValue(kPath));
    if (DriverType == kStandard) {
        // An item of that name decides, even an empty one.
        const String defaultDriver = Params.IndexOfName(kDefaultDriver) >= 0
                                         ? Params.GetValue(kDefaultDriver)
                                         : ReadConfigValue("SYSTEM", "INIT", kDefaultDriver);
        info.SetValue(kDefaultDriver, defaultDriver);
    }
    ListToRecord(info);
}

void TAliasManager::BuildOpenRecord(const String& DriverType, const TPropStringList& Params)
{
    TPropStringList defaults;
    LoadDriverDefaults(DriverType, defaults);
    if (defaults.Count() == 0) {
        ListToRecord(Params);
        return;
    }
    // The driver's own list decides which names are written and in what order; a given value
    // replaces the default, and a given name the driver does not list is dropped.
    for (int i = 0; i < defaults.Count(); ++i) {
        const int given = Params.IndexOfName(defaults.GetName(i));
        if (given >= 0) {
            defaults.SetStrings(i, Params.Strings(given));
        }
    }
    ListToRecord(defaults);
}

void TAliasManager::CheckAliasName(const String& AliasName) const
{
    // Digits and every character from 'A' up; control characters, blanks and the punctuation
    // below 'A' are refused.
    const bool valid = !AliasName.isEmpty() && std::all_of(AliasName.begin(), AliasName.end(), [](const auto c) {
        // "Kunden_2" passes, since '_' lies above 'A'; "My-Alias" fails on the hyphen and "My
        // Alias" on the blank.
        return (c >= u'0' && c <= u'9') || c.unicode() >= u'A';
    });
    if (!valid) {
        throw EAliasManager("Invalid alias name");
    }
}

void TAliasManager::DoChange(const String& AliasName, TChangeFlag Flag)
{
    if (OnChange) {
        OnChange(this, AliasName, Flag);
    }
}

bool TAliasManager::IsAlias(const String& AliasName)
{
    // Without a name the path would end at DATABASES itself, and deleting that "alias" would
    // drop every alias there is.
    if (AliasName.isEmpty()) {
        return false;
    }
    return LocateNode(kDatabases, AliasName, String());
}

void TAliasManager::DeleteAlias(const String& AliasName)
{
    if (IsAlias(AliasName)) {
        // Acts on the path IsAlias has just composed, so no other node operation may come between
        // the two.
        enginecalls::DropNode(m_configHandle, m_nodePath);
    }
    DoChange(AliasName, cfDeleted);
}

void TAliasManager::AddStandardAlias(const String& AliasName, const String& Path)
{
    m_workingList->Clear();
    m_workingList->SetValue(kType, kStandard);
    m_workingList->SetValue(kPath, Path);
    AddAlias(AliasName, *m_workingList);
}

// Name and type are checked before anything is written. Each record is written as soon as it is
// built, because DB OPEN reuses the buffers of DB INFO. A STANDARD alias gets no DB OPEN node.
void TAliasManager::AddAlias(const String& AliasName, const TPropStringList& Params)
{
    CheckAliasName(AliasName);
    if (Params.IndexOfName(kType) < 0) {
        throw EAliasManager("Driver type not specified");
    }
    const String driverType = Params.GetValue(kType);
    BuildInfoRecord(driverType, Params);
    WriteNode(kDatabases, AliasName, "DB INFO");
    if (driverType != kStandard) {
        BuildOpenRecord(driverType, Params);
        WriteNode(kDatabases, AliasName, "DB OPEN");
    }
    // Comes last because a handler may use the manager again, overwriting the shared buffers and
    // the working list that Params may refer to.
    DoChange(AliasName, cfAdded);
}

void TAliasManager::SaveConfig()
{
    enginecalls::SaveConfig(m_configHandle, nullptr);
}

String TAliasManager::ConfigFile() const
{
    return FromNative(m_configFile);
}

void TAliasManager::SetConfigFile(const String& Value)
{
    // Releasing first puts the handle back to 0, so an empty name returns to the configuration
    // loaded at start.
    ReleaseConfigHandle();
    const std::string native = ToNative(ShortString(Value), sizeof m_configFile);
    std::memcpy(m_configFile, native.c_str(), native.size() + 1);
    if (m_configFile[0] != '\0') {
        engine::ConfigHandle opened = 0;
        enginecalls::OpenConfigFile(m_configFile, 0, opened);
        m_configHandle = opened;
    }
}
