#pragma once

// What the save loop writes, for the loop and for the test that checks its files.
namespace saveloop {

inline constexpr int kAliases = 400;

// The eighteen option entries the main window stores, as section and key.
inline constexpr const char* kOptionEntries[][2] = {
    {"Hints", "Show"},
    {"AutomaticSaveOptions", "Save"},
    {"AutomaticLoadOptions", "Load"},
    {"Position", "Height"},
    {"Position", "Left"},
    {"Position", "Top"},
    {"Position", "Width"},
    {"Fonts", "StringGridFontName"},
    {"Fonts", "StringGridFontSize"},
    {"Fonts", "QuestionMemoFontName"},
    {"Fonts", "QuestionMemoFontSize"},
    {"Fonts", "AnswerMemoFontName"},
    {"Fonts", "AnswerMemoFontSize"},
    {"Grid", "FieldNumberWidth"},
    {"Grid", "FieldTopicWidth"},
    {"Grid", "FieldVerWidth"},
    {"Grid", "FieldKeyWordsWidth"},
    {"Grid", "FieldCategoryWidth"},
};

} // namespace saveloop
