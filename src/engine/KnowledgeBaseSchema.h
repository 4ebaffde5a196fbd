#pragma once

#include "engine/TableWriter.h"

namespace engine {

// The knowledge-base table QA (file "qa.db"): Number, Topic, Keywords, Category, Ver, Q, A,
// ordered by the primary index on Number, with an index on Category for the category
// statement. The builder and the generator both write it from here.
TableSchema KnowledgeBaseSchema();

inline constexpr const char* kKnowledgeBaseFile = "qa.db";

} // namespace engine
