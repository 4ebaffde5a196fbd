#pragma once

#include "system/String.h"

// The toolbar's pictures, registered once as named pictures; each answers its resource name.
namespace mainglyphs {
String Exit();
String About();
String Copy();
String TopicSearch();
String AnswerSearch();
String Font();
String Options();
} // namespace mainglyphs
