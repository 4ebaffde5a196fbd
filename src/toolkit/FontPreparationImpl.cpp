#include "toolkit/FontPreparationImpl.h"

#include "toolkit/GraphicsImpl.h"

#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace {

// Asks the kernel to read the file ahead; the call returns at once and the reading goes on
// beside the program.
void ReadAhead(const FcChar8* file)
{
    const int fd = ::open(reinterpret_cast<const char*>(file), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::posix_fadvise(fd, 0, 0, POSIX_FADV_WILLNEED);
        ::close(fd);
    }
}

void ReadAheadFamily(const std::string& family)
{
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    if (pattern && objects &&
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()))) {
        if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
            for (int i = 0; i < fonts->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch) {
                    ReadAhead(file);
                }
            }
            FcFontSetDestroy(fonts);
        }
    }
    if (objects) {
        FcObjectSetDestroy(objects);
    }
    if (pattern) {
        FcPatternDestroy(pattern);
    }
}

// The face Qt's own widgets take when nothing names one: the desktop's sans-serif.
void ReadAheadDefaultFace()
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
    if (!pattern) {
        return;
    }
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            ReadAhead(file);
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
}

} // namespace

std::jthread PrepareFonts()
{
    // Every face of the family the windows' fonts are drawn in, and Qt's own default face.
    return std::jthread([family = DefaultFontFamily().toStdString()] {
        if (!FcInit()) {
            return;
        }
        ReadAheadDefaultFace();
        ReadAheadFamily(family);
    });
}
