// vellumar-kbgen <records> <seed> <output qa.db>: a synthetic knowledge base for benchmarks.
#include "KbGenerator.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: vellumar-kbgen <records> <seed> <output .db file>\n";
        return 2;
    }
    char* end = nullptr;
    const unsigned long long records = std::strtoull(argv[1], &end, 10);
    // strtoull leaves `end` at the first character it did not use, so "100k" stops at the k and is
    // refused instead of being taken as 100.
    if (!end || *end) {
        std::cerr << "vellumar-kbgen: not a record count: " << argv[1] << "\n";
        return 2;
    }
    const unsigned long long seed = std::strtoull(argv[2], &end, 10);
    if (!end || *end) {
        std::cerr << "vellumar-kbgen: not a seed: " << argv[2] << "\n";
        return 2;
    }
    const std::string problem = kbgen::GenerateKb(argv[3], records, seed);
    // Exit status 1 is kept for a failed generation; the argument mistakes above answer 2.
    if (!problem.empty()) {
        std::cerr << "vellumar-kbgen: " << problem << "\n";
        return 1;
    }
    return 0;
}
