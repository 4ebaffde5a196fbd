#pragma once

#include "system/String.h"

#include <array>
#include <cstdint>

class TControl;
class TDBGrid;
class TFontDialog;
class TForm;
class TIni;

// The grid columns whose display widths are kept: as many as the knowledge-base table shows.
inline constexpr int kViewerColumnCount = 5;

// The viewer's options between the window and the INI file. Numbers are kept in 16 bits, as
// the file's readers have always expected.
struct TViewerOptions
{
    bool ShowHints{true};
    bool AutomaticSaveOptions{true};
    bool AutomaticLoadOptions{true};
    std::int16_t Height{0};
    std::int16_t Left{0};
    std::int16_t Top{0};
    std::int16_t Width{0};
    String StringGridFontName;
    std::int16_t StringGridFontSize{0};
    String QuestionMemoFontName;
    std::int16_t QuestionMemoFontSize{0};
    String AnswerMemoFontName;
    std::int16_t AnswerMemoFontSize{0};
    // Display widths in characters of the grid's columns 1 to 5, whichever fields they show.
    std::array<std::int16_t, kViewerColumnCount> ColumnWidths{};
};

// What the options are taken from and given to: parts of the main window. The Options window
// is the one created at start-up (OptionsForm), when it exists.
struct TViewerWindow
{
    TForm& MainForm;
    TControl& ToolbarPanel; // its tooltip setting is what its buttons follow
    TDBGrid& Grid;
    TControl& QuestionMemo;
    TControl& AnswerMemo;
    TFontDialog& FontDialog;
    TIni& Ini;
};

// Window state (and the Options window's boxes as they stand) into the record. Columns the
// grid does not show at the moment keep their recorded widths.
void CollectOptions(const TViewerWindow& window, TViewerOptions& options);
// The record onto the window: tooltips, the Options window's boxes, bounds, fonts, widths.
void ApplyOptions(const TViewerWindow& window, const TViewerOptions& options);
// CollectOptions, then all 18 entries into the INI file. When any of them cannot be written,
// one error message box names the file, so options are not lost without a word.
void StoreOptions(const TViewerWindow& window, TViewerOptions& options);
// All 18 entries from the INI file, each defaulting to the window's current state (and storing
// that default where the entry is missing or unreadable), then ApplyOptions. A number outside
// 16 bits, or a size below 1, counts as unreadable.
void LoadOptions(const TViewerWindow& window, TViewerOptions& options);

// The main window's options record for as long as the main window keeps it, with the steps its
// handlers run. From the main window's first show on, the Options window shows and changes
// this record.
class TViewerOptionsSession
{
public:
    // Allocates the record from the window's state, and the two automatic-saving and -loading
    // flags from the INI file, so that the Options window and the close handler see what the
    // user chose last time even when nothing is loaded.
    explicit TViewerOptionsSession(const TViewerWindow& window);
    ~TViewerOptionsSession();
    TViewerOptionsSession(const TViewerOptionsSession&) = delete;
    TViewerOptionsSession& operator=(const TViewerOptionsSession&) = delete;

    const TViewerWindow& Window() const { return m_window; }
    TViewerOptions& Options() { return m_options; }
    const TViewerOptions& Options() const { return m_options; }

    // Main window shown: attaches the Options window to this record, then LoadOptions when the
    // INI file's "AutomaticLoadOptions" / "Load" (true when missing) says so.
    void MainFormShow();
    // Main window closing: StoreOptions when the record says so. The record goes with the
    // session.
    void MainFormClose();
    // The Options window, modally; OK applies the whole record.
    void OptionsCommand();
    // Asks for the targets, then a font for them; "No fields selected" when none is ticked.
    void FontCommand();

private:
    TViewerWindow m_window;
    TViewerOptions m_options;
};
