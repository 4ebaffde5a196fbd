#pragma once

#include <cstdint>

namespace engine {

// Logical field types. The codes are the ones the table-information dialog names, so they
// must not change.
enum FieldType : std::uint16_t
{
    fldUNKNOWN = 0,
    fldZSTRING = 1, // text of at most Units1 characters
    fldDATE = 2,    // day number, 1 January of year 1 = day 1
    fldBLOB = 3,    // large value read on demand; its kind is the sub-type
    fldBOOL = 4,
    fldINT16 = 5,
    fldINT32 = 6,
    fldFLOAT = 7,      // sub-type fldstMONEY for currency
    fldBCD = 8,        // decimal; Units1 = precision, Units2 = scale
    fldBYTES = 9,      // fixed length of Units1 bytes
    fldTIME = 10,      // fraction of a day
    fldTIMESTAMP = 11, // day number plus the time of day as the fraction
    fldUINT16 = 12,
    fldUINT32 = 13,
    fldFLOATIEEE = 14,
    fldVARBYTES = 15,
    fldLOCKINFO = 16,
};

enum FieldSubType : std::uint16_t
{
    fldstNONE = 0,
    fldstMONEY = 21,
    fldstMEMO = 22,
    fldstBINARY = 23,
    fldstFMTMEMO = 24,
    fldstOLEOBJ = 25,
    fldstGRAPHIC = 26,
    fldstDBSOLEOBJ = 27,
    fldstTYPEDBINARY = 28,
};

} // namespace engine
