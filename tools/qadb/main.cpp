// Build step: vellumar-qadb <data folder> <qa.db to write>
#include "QaDbBuilder.h"

#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: vellumar-qadb <data folder> <output qa.db>\n";
        return 2;
    }
    const std::string problem = qadb::BuildQaDb(argv[1], argv[2]);
    if (!problem.empty()) {
        std::cerr << "vellumar-qadb: " << problem << "\n";
        return 1;
    }
    return 0;
}
