#pragma once

#include <optional>

// The two options a Linux user expects of any program. Answers the exit code when one of them
// was given (the text is then printed on standard output); nothing otherwise. Every other
// argument is left for the window toolkit, which ignores what it does not know.
std::optional<int> AnswerInformationOption(int argc, char** argv);
