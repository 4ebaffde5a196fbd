// The locate dialog's input checks and statement building, on any typed text. The input is a
// byte that picks the table, a byte for the field, a byte for the match kind, then the typed
// value; for a range, the lower bound, a zero byte and the upper bound. The dialog runs on a table of
// every searchable field type and on a knowledge base, as the user would search them. Checked
// for every input:
// - a text with a NUL is refused;
// - a value that goes into the statement unquoted is a plain number;
// - a quoted value stands in the statement exactly as typed, its quotes doubled;
// - a statement built from accepted values is one SQLite runs: no "Query Failure" box, only
//   the plain refusal of a statement over the short-string limit.
#include "components/Finder.h"
#include "components/Locate.h"
#include "data/Table.h"
#include "engine/KnowledgeBaseSchema.h"
#include "engine/TableWriter.h"
#include "fuzz/support/FuzzSupport.h"
#include "toolkit/Application.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/TabSet.h"

#include <QApplication>
#include <QRegularExpression>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

void WriteTable(const std::filesystem::path& file, const engine::TableSchema& schema,
                const std::vector<std::vector<engine::FieldValue>>& rows)
{
    engine::TableWriter writer;
    if (writer.Create(file.string(), schema) != engine::kOk) {
        fuzzsupport::Fail("cannot write a table", file.string());
    }
    for (const auto& row : rows) {
        writer.Append(row);
    }
    if (writer.Finish() != engine::kOk) {
        fuzzsupport::Fail("cannot write a table", file.string());
    }
}

void WriteTables(const std::filesystem::path& folder)
{
    using namespace engine;
    TableSchema types;
    types.Columns = {{"Id", fldINT32},
                     {"Name", fldZSTRING, fldstNONE, 40},
                     {"Small", fldINT16},
                     {"Count", fldUINT16},
                     {"Flag", fldBOOL},
                     {"Amount", fldFLOAT},
                     {"Price", fldFLOAT, fldstMONEY},
                     {"Day", fldDATE},
                     {"Clock", fldTIME},
                     {"Stamp", fldTIMESTAMP}};
    types.Indexes = {{"", {"Id"}, true, true}, {"BySmall", {"Small"}, false, false}};
    WriteTable(folder / "types.db", types,
               {{std::int64_t{1}, std::string("O'Brien"), std::int64_t{32767}, std::int64_t{31},
                 std::int64_t{1}, 2.5, 12.5, 738946.0, 0.5625, 738946.5625},
                {std::int64_t{2}, std::string("Jones"), std::int64_t{-32768}, std::int64_t{7},
                 std::int64_t{0}, 1.7e38, 3.0, 738947.0, 0.25, 738947.25}});
    WriteTable(folder / "qa.db", KnowledgeBaseSchema(),
               {{std::int64_t{10}, std::string("JONES"), std::string("kw"), std::string("SQL"),
                 std::string("1.0"), std::string("Q"), std::string("A")},
                {std::int64_t{20}, std::string("O'Brien's tip"), std::string("kw"), std::string("Print"),
                 std::string("1.0"), std::string("Q"), std::string("A")}});
}

struct Session
{
    std::unique_ptr<QApplication> Qt;
    std::unique_ptr<TApplication> App;
    std::unique_ptr<TDialogScript> Script;
    std::unique_ptr<TForm> Host;
    std::vector<TFindForm*> Dialogs;
};

// Kept to the end of the process: the windows and the application are not taken down while
// Qt's own globals go, in whatever order the exit runs them.
Session& TheSession()
{
    static Session* session = new Session;
    return *session;
}

TFindForm* OpenDialog(TForm& host, const std::string& folder, const char* table, const char* index)
{
    auto* searched = new TTable(&host);
    searched->SetDatabaseName(String::fromStdString(folder));
    searched->SetTableName(QString::fromLatin1(table));
    searched->SetIndexFieldNames(QString::fromLatin1(index));
    searched->SetReadOnly(true);
    searched->Open();
    auto* locate = new TDBLocate(&host);
    locate->SetSearchTable(searched);
    const int before = locate->ComponentCount();
    locate->Execute();
    auto* dialog = locate->ComponentCount() > before
                       ? dynamic_cast<TFindForm*>(locate->Components(locate->ComponentCount() - 1))
                       : nullptr;
    if (!dialog) {
        fuzzsupport::Fail("the locate dialog did not open", table);
    }
    return dialog;
}

String Quoted(const String& value)
{
    String quoted = value;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

bool PlainNumber(const String& text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?(e[+-]?[0-9]+)?$"));
    return number.match(text).hasMatch();
}

// Checks one typed text as the Find button does; answers the statement value when accepted.
bool Check(TFindForm& dialog, const String& typed, bool& quoted, String& value)
{
    const bool accepted = dialog.CheckSearchValue(typed, quoted, value);
    if (accepted && typed.contains(QChar(u'\0'))) {
        fuzzsupport::Fail("a text with a NUL was accepted", typed.toStdString());
    }
    if (accepted && !quoted && !PlainNumber(value)) {
        fuzzsupport::Fail("an unquoted value is not a plain number", value.toStdString());
    }
    return accepted;
}

} // namespace

// Fontconfig keeps a few allocations of its own to the end of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("VELLUMAR_ENGINE_CFG", (fuzzsupport::ScratchDir() / "engine.cfg").c_str(), 1);
    Session& session = TheSession();
    session.Qt = std::make_unique<QApplication>(*argc, *argv);
    session.App = std::make_unique<TApplication>();
    session.Script = std::make_unique<TDialogScript>();
    const auto folder = fuzzsupport::ScratchDir() / "tables";
    std::filesystem::create_directories(folder);
    WriteTables(folder);
    session.Host = std::make_unique<TForm>(nullptr);
    session.Dialogs = {OpenDialog(*session.Host, folder.string(), "types.db", "Id"),
                       OpenDialog(*session.Host, folder.string(), "qa.db", "Number")};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3) {
        return 0;
    }
    Session& session = TheSession();
    TFindForm& dialog = *session.Dialogs[data[0] % session.Dialogs.size()];
    TComboBox& fields = *dialog.ComboBox1;
    if (fields.Items().Count() == 0) {
        fuzzsupport::Fail("the dialog lists no field", "");
    }
    fields.SetItemIndex(data[1] % fields.Items().Count());
    dialog.UpdateMatchKinds();
    const TStrings& kinds = dialog.TabSet1->Tabs();
    if (kinds.Count() == 0) {
        return 0;
    }
    const String kind = kinds[data[2] % kinds.Count()];
    // A range's bounds are split at the first zero byte; any other value is all the rest.
    const std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);
    const auto parts = fuzzsupport::SplitInput(data + 3, size - 3, 1);
    const bool range = kind == MatchKindName(mkRange);
    const String low = String::fromUtf8(range ? parts[0] : rest);
    const String high = String::fromUtf8(parts[1]);

    session.Script->Clear();
    bool quoted = false;
    String value;
    String statement;
    if (range) {
        bool highQuoted = false;
        String highValue;
        const bool highOk = Check(dialog, high, highQuoted, highValue);
        const bool lowOk = Check(dialog, low, quoted, value);
        if (!highOk || !lowOk) {
            return 0;
        }
        statement = dialog.BuildRangeStatement(quoted, value, highValue);
        if (quoted && !statement.endsWith(Quoted(high))) {
            fuzzsupport::Fail("the upper bound does not stand as typed", statement.toStdString());
        }
    } else {
        if (!Check(dialog, low, quoted, value)) {
            return 0;
        }
        statement = kind == MatchKindName(mkExact) ? dialog.BuildExactStatement(quoted, value)
                                                   : dialog.BuildWildcardStatement(quoted, value);
        if (quoted && !statement.endsWith(Quoted(low))) {
            fuzzsupport::Fail("the value does not stand as typed", statement.toStdString());
        }
    }
    dialog.RunSearch(statement);
    for (const auto& box : session.Script->Boxes()) {
        const String& text = box.Request.Text;
        if (text.startsWith(String::fromLatin1(findermessages::kQueryFailure)) &&
            !text.endsWith(String::fromLatin1(findermessages::kStatementTooLong))) {
            fuzzsupport::Fail("an accepted value made a statement SQLite refuses",
                              statement.toStdString() + "\n" + text.toStdString());
        }
    }
    return 0;
}
