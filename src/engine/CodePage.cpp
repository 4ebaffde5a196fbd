/*
 * Passes byte values 1 to 255 through iconv one at a time to build the table, which stays
 * untouched if the code page is not listed or iconv cannot open it.
 */
#include "engine/CodePage.h"

#include <algorithm>
#include <array>

#include <iconv.h>

namespace engine {

namespace {

// The single-byte code pages the original tables name, DOS and Windows alike. Multi-byte
// ones (932, 936, 949, 950) cannot be converted a byte at a time and are not offered.
constexpr std::array<std::uint16_t, 26> kSingleByte{437,  737,  775,  850,  852,  855,  857,  860,  861,
                                                    862,  863,  864,  865,  866,  869,  874,  1250, 1251,
                                                    1252, 1253, 1254, 1255, 1256, 1257, 1258, 28591};

// Code page 437 gives "CP437"; only 28591 gets a name of its own.
std::string ConverterName(std::uint16_t codePage)
{
    return codePage == 28591 ? "ISO-8859-1" : "CP" + std::to_string(codePage);
}

} // namespace

bool CodePageCharacters(std::uint16_t codePage, std::vector<std::string>& characters)
{
    if (std::find(kSingleByte.begin(), kSingleByte.end(), codePage) == kSingleByte.end()) {
        return false;
    }
    iconv_t converter = iconv_open("UTF-8", ConverterName(codePage).c_str());
    if (converter == iconv_t(-1)) {
        return false;
    }
    characters.assign(256, std::string());
    for (int byte = 1; byte < 256; ++byte) {
        char in = char(byte);
        char out[8] = {};
        char* inPointer = &in;
        char* outPointer = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        // Puts the converter back in its initial state, so a byte that failed does not affect the
        // next one.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == std::size_t(-1) || inLeft != 0) {
            characters[std::size_t(byte)] = "\xEF\xBF\xBD";
        } else {
            characters[std::size_t(byte)].assign(out, std::size_t(outPointer - out));
        }
    }
    // A string of one zero byte, not an empty one, so the byte keeps its length in converted text.
    characters[0] = std::string(1, '\0');
    iconv_close(converter);
    return true;
}

} // namespace engine
