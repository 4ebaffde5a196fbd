// vellumar-qadb: builds the knowledge base qa.db from the user's own data.
#include "Import.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// Printed verbatim by --help. The options and kinds listed here are matched by hand in main's
// argument loop, so a change to one needs the same change in the other.
constexpr const char* kHelp = R"(Usage: vellumar-qadb [OPTION]... SOURCE OUTPUT

Builds the knowledge base OUTPUT (normally qa.db) in the format Vellumar reads, from SOURCE:
  - a folder of .kb files (the readable source format of the sample knowledge base);
  - a CSV or TSV file whose first line names the seven fields Number, Topic, Keywords,
    Category, Ver, Q and A in any order (RFC 4180 quoting; UTF-8 unless --code-page is given);
  - a table in the original file-table format (a .db file with its .mb memo file beside it);
  - an SQLite file with a table that has the seven columns, whatever their declared types.
The kind of SOURCE is told from its contents; --format names it instead.

Every record is checked: Number must be a whole number, unique, within 32 bits; Topic,
Keywords, Category and Ver hold at most 80, 125, 15 and 5 characters; Q and A any length.
Nothing is cut: a value that does not fit is reported with its file, line or record and
field. OUTPUT is written only when every record is right, and atomically: an existing file is
replaced by the complete new one or left as it was.

Options:
  --format KIND      kb, csv, tsv, original or sqlite
  --code-page N      the code page of a CSV or TSV file's texts, e.g. 1252 or 850
  --table NAME       the table of an SQLite SOURCE (default: QA, or the only table)
  --dry-run          check SOURCE and report, write nothing (OUTPUT may then be left out)
  --help             show this text

Exit status: 0 when OUTPUT was written (or, with --dry-run, would be), 1 when something in
SOURCE is wrong, 2 for a wrong command line.

To replace the knowledge base of an installed Vellumar, see docs/knowledge-base.md.
)";

// Returns the exit status for a wrong command line, so main can report and leave in a single
// return statement. The text goes to stderr, which keeps stdout for the help and the success line.
int Usage(const std::string& problem)
{
    std::cerr << "vellumar-qadb: " << problem << "\nTry 'vellumar-qadb --help'.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    qadb::ImportOptions options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        // Takes the option's value by advancing the loop's own i, so the value is not read again
        // as an argument. With "--format csv in out", i goes from 1 to 2 here and the loop
        // continues at 3 with "in". When nothing follows, i stays put and the answer is null.
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (argument == "--help" || argument == "-h") {
            std::cout << kHelp;
            return 0;
        }
        if (argument == "--dry-run") {
            options.DryRun = true;
        } else if (argument == "--format") {
            const char* kind = value();
            // A missing value becomes an empty text, which matches no kind and so ends in the same
            // message as an unknown one.
            const std::string k = kind ? kind : "";
            if (k == "kb") {
                options.Format = qadb::SourceFormat::Kb;
            } else if (k == "csv") {
                options.Format = qadb::SourceFormat::Csv;
            } else if (k == "tsv") {
                options.Format = qadb::SourceFormat::Tsv;
            } else if (k == "original") {
                options.Format = qadb::SourceFormat::Original;
            } else if (k == "sqlite") {
                options.Format = qadb::SourceFormat::Sqlite;
            } else {
                return Usage("--format takes kb, csv, tsv, original or sqlite");
            }
        } else if (argument == "--code-page") {
            const char* number = value();
            char* end = nullptr;
            const long codePage = number ? std::strtol(number, &end, 10) : 0;
            // The null test must come first: without a value strtol is not called and end is still
            // null. "1252x" fails because end stops at the x, and an empty text fails as 0. The
            // upper bound keeps the cast to 16 bits from losing anything.
            if (!number || *end != '\0' || codePage <= 0 || codePage > 65535) {
                return Usage("--code-page takes a code page number such as 1252");
            }
            options.CodePage = std::uint16_t(codePage);
        } else if (argument == "--table") {
            const char* name = value();
            if (!name) {
                return Usage("--table takes a table name");
            }
            options.Table = name;
        } else if (argument.size() > 1 && argument[0] == '-') {
            return Usage("unknown option " + argument);
        } else {
            // Options may stand before, between or after these; only their own order counts,
            // SOURCE first. A lone "-" also lands here, since an option needs at least two
            // characters.
            positional.push_back(argument);
        }
    }
    // Checked only after the loop because --dry-run may follow the paths. One path is enough for a
    // dry run; none, or more than two, is refused either way.
    if (positional.size() != 2 && !(options.DryRun && positional.size() == 1)) {
        return Usage("give SOURCE and OUTPUT");
    }
    options.Source = positional[0];
    if (positional.size() == 2) {
        options.Output = positional[1];
    }
    const qadb::ImportResult result = qadb::Import(options);
    for (const std::string& problem : result.Problems) {
        std::cerr << problem << "\n";
    }
    // The problem list alone decides between status 1 and 0; the record count is not consulted.
    if (!result.Problems.empty()) {
        std::cerr << "vellumar-qadb: " << (options.DryRun ? "checked" : "nothing written;") << " "
                  << result.Problems.size() << " problem(s) in " << options.Source.string() << "\n";
        return 1;
    }
    // Gives, for example, "wrote 12 records to qa.db", or "checked 12 records of data.csv" for a
    // dry run, where an OUTPUT that was given is not mentioned.
    std::cout << (options.DryRun ? "checked " : "wrote ") << result.Records << " records"
              << (options.DryRun ? std::string(" of ") + options.Source.string()
                                 : std::string(" to ") + options.Output.string())
              << "\n";
    return 0;
}
