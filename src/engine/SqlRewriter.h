#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Finds the table references of a statement (the names after FROM and JOIN and in a FROM
// list) and lets the caller map each to a table file. A mapped reference is written as
// "schema"."table" with the original name kept as its alias, so that `"qa.db".Topic` and
// `QA.Topic` keep working. Text in quotes, comments and everything else pass unchanged.
class SqlRewriter
{
public:
    struct Table
    {
        std::string Schema;    // the name the file is attached under
        std::string TableName; // the table inside the file
    };
    // Answers the table for a reference name (quotes removed), or nothing when the name is
    // not a table file of the database; it is then left for SQLite to judge.
    using Resolver = std::function<std::optional<Table>(const std::string& name)>;

    // What a plain "SELECT * FROM <one table> [alias] [WHERE ...] [ORDER BY ...]" allows: its
    // rows can be listed by rowid alone and each read back by its rowid.
    struct Shape
    {
        bool SingleTable{false};
        std::string KeysetSql; // the statement selecting only the table's rowid
        Table Source;
        // When the WHERE clause is a single `<column> LIKE '<text>'` and nothing follows it:
        // the column's name as written (without quotes or qualifier) and the pattern's text.
        std::string LikeColumn;
        std::string LikePattern;
    };

    static std::string Rewrite(const std::string& sql, const Resolver& resolve, Shape* shape = nullptr);
};

} // namespace engine
