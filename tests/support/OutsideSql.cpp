// Another program on a knowledge base, for the tests of how the engine shares a file: it runs
// the statements it reads from its input, one a line, on its own connection and answers each
// with SQLite's result code on a line of its own. "!flush" writes the open transaction's
// changed pages into the file without committing (sqlite3_db_cacheflush), as a writer whose
// cache spills does; "!sleep N" waits N milliseconds.
#include <sqlite3.h>

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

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
        int rc = SQLITE_OK;
        if (line == "!flush") {
            rc = sqlite3_db_cacheflush(db);
        } else if (line.rfind("!sleep ", 0) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(line.substr(7))));
        } else {
            rc = sqlite3_exec(db, line.c_str(), nullptr, nullptr, nullptr);
        }
        std::cout << rc << std::endl;
    }
    sqlite3_close_v2(db);
    return 0;
}
