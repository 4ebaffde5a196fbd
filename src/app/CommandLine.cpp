/*
 * Looks through the arguments for --version or --help, prints the answer to standard output and
 * returns exit code 0. The first of the two decides, other arguments are passed over, and an empty
 * result means that neither was given.
 */
#include "CommandLine.h"

#include <cstdio>
#include <string_view>

std::optional<int> AnswerInformationOption(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        // A null entry is read as empty text, since a string_view must not be built from a null
        // pointer.
        const std::string_view argument = argv[i] ? argv[i] : "";
        if (argument == "--version") {
            std::fputs("Vellumar " VELLUMAR_VERSION "\n", stdout);
            return 0;
        }
        if (argument == "--help") {
            std::fputs("Usage: vellumar [--help | --version]\n"
                       "\n"
                       "Vellumar " VELLUMAR_VERSION ", reader for the ORVANE Knowledge Base.\n"
                       "It opens the knowledge base qa.db that lies beside the program file.\n"
                       "\n"
                       "  --help     print this text and exit\n"
                       "  --version  print the version and exit\n"
                       "\n"
                       "Options are kept in vellumar.INI beside the program, or in\n"
                       "$XDG_CONFIG_HOME/vellumar/ (~/.config/vellumar/) when that folder cannot\n"
                       "be written.\n",
                       stdout);
            return 0;
        }
    }
    return std::nullopt;
}
