/*
 * Builds the column and index lists of one table afresh at each call; the file variant starts from
 * the shared schema and sets only the table name, so both keep the same columns and indexes.
 */
#include "engine/KnowledgeBaseSchema.h"

namespace engine {

TableSchema KnowledgeBaseSchema()
{
    TableSchema schema;
    schema.Columns = {
        {"Number", fldINT32, fldstNONE, 0, 0},       {"Topic", fldZSTRING, fldstNONE, 80, 0},
        {"Keywords", fldZSTRING, fldstNONE, 125, 0}, {"Category", fldZSTRING, fldstNONE, 15, 0},
        {"Ver", fldZSTRING, fldstNONE, 5, 0},        {"Q", fldBLOB, fldstMEMO, 240, 0},
        {"A", fldBLOB, fldstMEMO, 240, 0},
    };
    schema.Indexes = {
        {"", {"Number"}, true, true},
        {"Category", {"Category"}, false, false},
    };
    return schema;
}

TableSchema KnowledgeBaseFileSchema()
{
    TableSchema schema = KnowledgeBaseSchema();
    schema.TableName = "QA";
    return schema;
}

} // namespace engine
