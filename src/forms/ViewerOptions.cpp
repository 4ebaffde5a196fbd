#include "forms/ViewerOptions.h"

#include "components/Ini.h"
#include "data/DBGrid.h"
#include "data/Field.h"
#include "forms/Options.h"
#include "forms/Selfont.h"
#include "toolkit/CheckBox.h"
#include "toolkit/Dialogs.h"
#include "toolkit/Form.h"
#include "toolkit/MessageSeam.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace {

constexpr const char* kHints = "Hints";
constexpr const char* kAutomaticSave = "AutomaticSaveOptions";
constexpr const char* kAutomaticLoad = "AutomaticLoadOptions";
constexpr const char* kPosition = "Position";
constexpr const char* kFonts = "Fonts";
constexpr const char* kGrid = "Grid";

// Keyed by column position, not by field: files already written pair these names with the table's columns 1
// to 5 in this order, whatever the names suggest.
constexpr std::array<const char*, kViewerColumnCount> kColumnWidthKeys = {
    "FieldNumberWidth", "FieldTopicWidth", "FieldVerWidth", "FieldKeyWordsWidth", "FieldCategoryWidth"};

constexpr int kSmallintMin = std::numeric_limits<std::int16_t>::min();
constexpr int kSmallintMax = std::numeric_limits<std::int16_t>::max();
// Bounds and positions may be negative (a window left of the primary screen); sizes may not.
constexpr int kAnyPosition = kSmallintMin;
constexpr int kSmallestSize = 1;

std::int16_t ToSmallint(int value)
{
    return static_cast<std::int16_t>(std::clamp(value, kSmallintMin, kSmallintMax));
}

// An integer entry for a 16-bit field. A number the field cannot hold would come back as something else
// entirely, so it is treated like unreadable text: the default is used and stored in its place.
std::int16_t ReadSmallint(TIni& ini, const char* section, const char* key, std::int16_t defaultValue,
                          int minimum)
{
    const std::int32_t value = ini.ReadInteger(section, key, defaultValue);
    if (value < minimum || value > kSmallintMax) {
        ini.WriteInteger(section, key, defaultValue);
        return defaultValue;
    }
    return static_cast<std::int16_t>(value);
}

// The grid's column k (0-based) is its k-th visible field; nullptr past the last, so a grid showing fewer
// columns (a closed or narrower dataset) leaves the other widths alone.
TField* ColumnField(const TDBGrid& grid, int column)
{
    return column < grid.FieldCount() ? grid.Fields(column) : nullptr;
}

void CollectColumnWidths(const TViewerWindow& window, TViewerOptions& options)
{
    for (int k = 0; k < kViewerColumnCount; ++k) {
        if (TField* field = ColumnField(window.Grid, k)) {
            options.ColumnWidths[k] = ToSmallint(field->DisplayWidth());
        }
    }
}

void CollectWindowState(const TViewerWindow& window, TViewerOptions& options)
{
    options.Height = ToSmallint(window.MainForm.Height());
    options.Left = ToSmallint(window.MainForm.Left());
    options.Top = ToSmallint(window.MainForm.Top());
    options.Width = ToSmallint(window.MainForm.Width());
    options.StringGridFontName = ShortString(window.Grid.Font().Name());
    options.StringGridFontSize = ToSmallint(window.Grid.Font().Size());
    options.QuestionMemoFontName = ShortString(window.QuestionMemo.Font().Name());
    options.QuestionMemoFontSize = ToSmallint(window.QuestionMemo.Font().Size());
    options.AnswerMemoFontName = ShortString(window.AnswerMemo.Font().Name());
    options.AnswerMemoFontSize = ToSmallint(window.AnswerMemo.Font().Size());
    CollectColumnWidths(window, options);
}

void ApplyFont(TControl& control, const String& name, int size)
{
    control.Font().SetName(name);
    control.Font().SetSize(size);
}

} // namespace

void CollectOptions(const TViewerWindow& window, TViewerOptions& options)
{
    options.ShowHints = window.ToolbarPanel.ShowHint();
    if (OptionsForm) {
        OptionsForm->TakeAutomaticFlags(options);
    }
    CollectWindowState(window, options);
}

void ApplyOptions(const TViewerWindow& window, const TViewerOptions& options)
{
    window.ToolbarPanel.SetShowHint(options.ShowHints);
    if (OptionsForm) {
        OptionsForm->ShowAutomaticFlags(options);
    }
    window.MainForm.SetBounds(options.Left, options.Top, options.Width, options.Height);
    ApplyFont(window.Grid, options.StringGridFontName, options.StringGridFontSize);
    ApplyFont(window.QuestionMemo, options.QuestionMemoFontName, options.QuestionMemoFontSize);
    ApplyFont(window.AnswerMemo, options.AnswerMemoFontName, options.AnswerMemoFontSize);
    for (int k = 0; k < kViewerColumnCount; ++k) {
        if (TField* field = ColumnField(window.Grid, k)) {
            field->SetDisplayWidth(options.ColumnWidths[k]);
        }
    }
}

void StoreOptions(const TViewerWindow& window, TViewerOptions& options)
{
    CollectOptions(window, options);
    TIni& ini = window.Ini;
    const int failedBefore = ini.FailedWrites();
    // One replacement of the file for all eighteen entries, so it never holds half a set.
    ini.BeginUpdate();
    ini.WriteBool(kHints, "Show", options.ShowHints);
    ini.WriteBool(kAutomaticSave, "Save", options.AutomaticSaveOptions);
    ini.WriteBool(kAutomaticLoad, "Load", options.AutomaticLoadOptions);
    ini.WriteInteger(kPosition, "Height", options.Height);
    ini.WriteInteger(kPosition, "Left", options.Left);
    ini.WriteInteger(kPosition, "Top", options.Top);
    ini.WriteInteger(kPosition, "Width", options.Width);
    ini.WriteString(kFonts, "StringGridFontName", options.StringGridFontName);
    ini.WriteInteger(kFonts, "StringGridFontSize", options.StringGridFontSize);
    ini.WriteString(kFonts, "QuestionMemoFontName", options.QuestionMemoFontName);
    ini.WriteInteger(kFonts, "QuestionMemoFontSize", options.QuestionMemoFontSize);
    ini.WriteString(kFonts, "AnswerMemoFontName", options.AnswerMemoFontName);
    ini.WriteInteger(kFonts, "AnswerMemoFontSize", options.AnswerMemoFontSize);
    for (int k = 0; k < kViewerColumnCount; ++k) {
        ini.WriteInteger(kGrid, kColumnWidthKeys[k], options.ColumnWidths[k]);
    }
    ini.EndUpdate();
    // One message for the whole save, however many of its entries failed.
    if (ini.FailedWrites() != failedBefore) {
        MessageDlg(QStringLiteral("The options cannot be saved in %1. Check that the folder exists, can be "
                                  "written and that the disk is not full.")
                       .arg(ini.FileName()),
                   mtError, {mbOK});
    }
}

void LoadOptions(const TViewerWindow& window, TViewerOptions& options)
{
    // The window as it stands is every entry's default.
    TViewerOptions current = options;
    CollectWindowState(window, current);

    TIni& ini = window.Ini;
    // A first start writes every default it reads: one replacement of the file for all of
    // them instead of eighteen, each with its own sync to disk, while the window waits.
    ini.BeginUpdate();
    options.ShowHints = ini.ReadBool(kHints, "Show", true);
    options.AutomaticSaveOptions = ini.ReadBool(kAutomaticSave, "Save", true);
    options.AutomaticLoadOptions = ini.ReadBool(kAutomaticLoad, "Load", true);
    options.Height = ReadSmallint(ini, kPosition, "Height", current.Height, kSmallestSize);
    options.Left = ReadSmallint(ini, kPosition, "Left", current.Left, kAnyPosition);
    options.Top = ReadSmallint(ini, kPosition, "Top", current.Top, kAnyPosition);
    options.Width = ReadSmallint(ini, kPosition, "Width", current.Width, kSmallestSize);
    options.StringGridFontName = ini.ReadString(kFonts, "StringGridFontName", current.StringGridFontName);
    options.StringGridFontSize =
        ReadSmallint(ini, kFonts, "StringGridFontSize", current.StringGridFontSize, kSmallestSize);
    options.QuestionMemoFontName =
        ini.ReadString(kFonts, "QuestionMemoFontName", current.QuestionMemoFontName);
    options.QuestionMemoFontSize =
        ReadSmallint(ini, kFonts, "QuestionMemoFontSize", current.QuestionMemoFontSize, kSmallestSize);
    options.AnswerMemoFontName = ini.ReadString(kFonts, "AnswerMemoFontName", current.AnswerMemoFontName);
    options.AnswerMemoFontSize =
        ReadSmallint(ini, kFonts, "AnswerMemoFontSize", current.AnswerMemoFontSize, kSmallestSize);
    for (int k = 0; k < kViewerColumnCount; ++k) {
        options.ColumnWidths[k] =
            ReadSmallint(ini, kGrid, kColumnWidthKeys[k], current.ColumnWidths[k], kSmallestSize);
    }
    ini.EndUpdate();
    ApplyOptions(window, options);
}

TViewerOptionsSession::TViewerOptionsSession(const TViewerWindow& window) : m_window(window)
{
    m_options.ShowHints = window.ToolbarPanel.ShowHint();
    window.Ini.BeginUpdate();
    m_options.AutomaticSaveOptions = window.Ini.ReadBool(kAutomaticSave, "Save", true);
    m_options.AutomaticLoadOptions = window.Ini.ReadBool(kAutomaticLoad, "Load", true);
    window.Ini.EndUpdate();
    CollectWindowState(window, m_options);
}

TViewerOptionsSession::~TViewerOptionsSession()
{
    if (OptionsForm && OptionsForm->Session() == this) {
        OptionsForm->AttachSession(nullptr);
    }
}

void TViewerOptionsSession::MainFormShow()
{
    // The Options window is created after the main window, so it learns the record here.
    if (OptionsForm) {
        OptionsForm->AttachSession(this);
    }
    if (m_window.Ini.ReadBool(kAutomaticLoad, "Load", true)) {
        LoadOptions(m_window, m_options);
    }
}

void TViewerOptionsSession::MainFormClose()
{
    if (m_options.AutomaticSaveOptions) {
        StoreOptions(m_window, m_options);
    }
}

void TViewerOptionsSession::OptionsCommand()
{
    if (OptionsForm && OptionsForm->ShowModal() == mrOk) {
        ApplyOptions(m_window, m_options);
    }
}

void TViewerOptionsSession::FontCommand()
{
    // Freed when the command ends, however it ends.
    auto targets = std::make_unique<TSelectFontForm>(&m_window.MainForm);
    if (targets->ShowModal() != mrOk) {
        return;
    }
    targets->Hide();
    const bool grid = targets->StringGridCheckBox->Checked();
    const bool answer = targets->AnswerFieldCheckBox->Checked();
    const bool question = targets->QuestionFieldCheckBox->Checked();
    if (!grid && !answer && !question) {
        MessageDlg("No fields selected", mtError, {mbOK});
        return;
    }
    if (!m_window.FontDialog.Execute()) {
        return;
    }
    const TFont& font = m_window.FontDialog.Font();
    if (grid) {
        m_window.Grid.SetFont(font);
    }
    if (answer) {
        m_window.AnswerMemo.SetFont(font);
    }
    if (question) {
        m_window.QuestionMemo.SetFont(font);
    }
}
