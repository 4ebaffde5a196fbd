#include "QaDbBuilder.h"

#include "Import.h"

namespace qadb {

std::string BuildQaDb(const std::filesystem::path& dataFolder, const std::filesystem::path& output)
{
    ImportOptions options;
    options.Source = dataFolder;
    options.Output = output;
    options.Format = SourceFormat::Kb;
    const ImportResult result = Import(options);
    std::string problems;
    for (const std::string& problem : result.Problems) {
        problems += (problems.empty() ? "" : "\n") + problem;
    }
    return problems;
}

} // namespace qadb
