/*
 * Parses the whole source folder into memory first and only then creates the output, so a mistake
 * in the source is reported before the writer is touched. Records are appended in the order they
 * were parsed. The first failing step ends the run and its text becomes the answer.
 */
#include "QaDbBuilder.h"

#include "KbSource.h"

#include "engine/KnowledgeBaseSchema.h"
#include "engine/TableWriter.h"

namespace qadb {

std::string BuildQaDb(const std::filesystem::path& dataFolder, const std::filesystem::path& output)
{
    std::vector<kbsource::KbRecord> records;
    try {
        records = kbsource::ParseKbDirectory(dataFolder);
    } catch (const kbsource::KbParseError& error) {
        return error.what();
    }
    engine::TableWriter writer;
    if (const engine::Status status = writer.Create(output.string(), engine::KnowledgeBaseFileSchema());
        status != engine::kOk) {
        return engine::ErrorMessage(status);
    }
    for (const kbsource::KbRecord& record : records) {
        // The values are matched by position, so their order must follow the columns of
        // KnowledgeBaseFileSchema.
        const engine::Status status =
            writer.Append({std::int64_t(record.Number), record.Topic, record.Keywords, record.Category,
                           record.Ver, record.Q, record.A});
        if (status != engine::kOk) {
            return record.File + ":" + std::to_string(record.Line) + ": " + engine::ErrorMessage(status);
        }
    }
    if (const engine::Status status = writer.Finish(); status != engine::kOk) {
        return engine::ErrorMessage(status);
    }
    return {};
}

} // namespace qadb
