#pragma once

#include "engine/TableWriter.h"

namespace engine {

// The knowledge-base table QA (file "qa.db"): Number, Topic, Keywords, Category, Ver, Q, A,
// ordered by the primary index on Number, with an index on Category for the category
// statement. The builder and the generator both write it from here.
TableSchema KnowledgeBaseSchema();

// The same with the table named QA whatever the file is called, as the tools write it, so that
// a file written as kb1m.db serves as qa.db once it bears that name.
TableSchema KnowledgeBaseFileSchema();

inline constexpr const char* kKnowledgeBaseFile = "qa.db";

} // namespace engine
