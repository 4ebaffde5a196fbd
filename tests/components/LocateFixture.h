#pragma once

// The locate dialog on real tables in a temporary folder, driven through Qt's offscreen
// platform as a user would drive it: clicks on buttons and tabs, keys in the field lists,
// typing into the edits, closing through the window.
#include "components/Finder.h"
#include "components/Locate.h"
#include "data/Field.h"
#include "data/Query.h"
#include "data/Table.h"
#include "toolkit/Application.h"
#include "toolkit/Button.h"
#include "toolkit/ComboBox.h"
#include "toolkit/Edit.h"
#include "toolkit/MessageSeam.h"
#include "toolkit/Notebook.h"
#include "toolkit/Panel.h"
#include "toolkit/TabSet.h"

#include "support/ApplicationTest.h"
#include "support/EngineOnOwnConfig.h"
#include "support/Input.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace locatetest {

// Every searchable type and some that are not, indexed on Id; secondary indexes on Small
// (with one blank value) and on the decimal Exact, whose keys the dialog cannot carry.
void WriteTypesTable(const std::filesystem::path& file);

struct KbRow
{
    std::int64_t Number;
    const char* Topic;
    const char* Category;
};
const std::vector<KbRow>& KbRows();
void WriteKnowledgeBase(const std::filesystem::path& file);

// A table without any index.
void WritePlainTable(const std::filesystem::path& file);
// An indexed table without a field the dialog can search.
void WriteUnsearchableTable(const std::filesystem::path& file);

class LocateTest : public testsupport::OneApplicationTest
{
protected:
    LocateTest();
    ~LocateTest() override;

    String Folder() const { return String::fromStdString(m_dir.Path().string()); }
    // An open, read-only table of the folder in the order of `indexFieldNames`.
    TTable* OpenTable(const char* tableName, const char* indexFieldNames);
    TDBLocate* NewLocate(TTable* table);
    // Runs Execute and answers the dialog it opened, or nullptr.
    TFindForm* Execute(TDBLocate* locate);
    TFindForm* OpenDialog(const char* tableName, const char* indexFieldNames = "Id");

    std::vector<String> BoxTexts() const;

    testsupport::TempDir m_dir;
    testsupport::EngineOnOwnConfig m_engine{m_dir / "engine.cfg"};
    std::unique_ptr<TForm> m_host;
    TDialogScript m_script;
};

// --- Input as the window system delivers it.
using testsupport::Click;
using testsupport::PressKey;
using testsupport::Pump;
// Replaces the edit's text by typing.
void Type(TEdit& edit, const QString& text);
// Steps through the list with the arrow keys to the entry.
void Pick(TComboBox& box, int index);
void PickField(TFindForm& dialog, const char* fieldName);
void ClickTab(TTabSet& tabs, const QString& caption);
// Finds with `value` on the page of `matchKind`; a range value is "low|high".
void Find(TFindForm& dialog, const char* fieldName, TMatchKind matchKind, const QString& value);
String Tabs(const TTabSet& tabs);
String Statement(const TFindForm& dialog);
String Status(const TFindForm& dialog);

} // namespace locatetest
