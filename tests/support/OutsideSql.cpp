// Another program on a knowledge base, for the tests of how the engine shares a file: it runs
// the statements it reads from its input, one a line, on its own connection and answers each
// with SQLite's result code on a line of its own. "!flush" writes the open transaction's
// changed pages into the file without committing (sqlite3_db_cacheflush), as a writer whose
// cache spills does.
#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FILE\n";
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::cout << "cannot open" << std::endl;
        return 1;
    }
    std::string line;
    while (std::getline(std::cin, line)) {
        const int rc = line == "!flush" ? sqlite3_db_cacheflush(db)
                                        : sqlite3_exec(db, line.c_str(), nullptr, nullptr, nullptr);
        std::cout << rc << std::endl;
    }
    sqlite3_close_v2(db);
    return 0;
}
