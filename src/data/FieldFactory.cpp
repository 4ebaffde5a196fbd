/*
 * Turns an engine column descriptor into a field in two steps: the column's native type and
 * subtype select a TFieldType, and that value selects the class to construct. The size lookup goes
 * through the same type mapping, so the two agree on what a column is. No state is kept between
 * calls, and a column without a match yields ftUnknown, size 0 and no field.
 */
#include "data/FieldFactory.h"

#include "data/BCDField.h"
#include "data/BlobField.h"
#include "data/BooleanField.h"
#include "data/BytesField.h"
#include "data/CurrencyField.h"
#include "data/DateField.h"
#include "data/DateTimeField.h"
#include "data/FloatField.h"
#include "data/GraphicField.h"
#include "data/IntegerField.h"
#include "data/MemoField.h"
#include "data/SmallintField.h"
#include "data/StringField.h"
#include "data/TimeField.h"
#include "data/VarBytesField.h"
#include "data/WordField.h"
#include "engine/FieldTypes.h"

// The subtype matters for fldBLOB and fldFLOAT alone: fldFLOAT with fldstMONEY becomes ftCurrency,
// while fldFLOATIEEE becomes ftFloat whatever its subtype.
TFieldType FieldTypeOfColumn(const engine::FieldDescriptor& column)
{
    switch (column.FieldType) {
    case engine::fldZSTRING:
        return ftString;
    case engine::fldDATE:
        return ftDate;
    case engine::fldBLOB:
        switch (column.SubType) {
        case engine::fldstMEMO:
        case engine::fldstFMTMEMO:
            return ftMemo;
        case engine::fldstGRAPHIC:
            return ftGraphic;
        // A blob subtype without a case above still gets a field, as a plain blob.
        default:
            return ftBlob;
        }
    case engine::fldBOOL:
        return ftBoolean;
    case engine::fldINT16:
        return ftSmallint;
    case engine::fldINT32:
        return ftInteger;
    case engine::fldUINT16:
        return ftWord;
    // An unsigned 32-bit value does not fit an integer field; a float holds every one exactly.
    case engine::fldUINT32:
    case engine::fldFLOATIEEE:
        return ftFloat;
    case engine::fldFLOAT:
        return column.SubType == engine::fldstMONEY ? ftCurrency : ftFloat;
    case engine::fldBCD:
        return ftBCD;
    case engine::fldBYTES:
        return ftBytes;
    case engine::fldVARBYTES:
        return ftVarBytes;
    case engine::fldTIME:
        return ftTime;
    case engine::fldTIMESTAMP:
        return ftDateTime;
    default:
        return ftUnknown;
    }
}

int FieldSizeOfColumn(const engine::FieldDescriptor& column)
{
    switch (FieldTypeOfColumn(column)) {
    case ftString:
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftMemo:
    case ftGraphic:
        return column.Units1;
    // Decimals come from Units2, not Units1: a BCD column with Units1 20 and Units2 4 has size 4.
    case ftBCD:
        return column.Units2;
    default:
        return 0;
    }
}

TField* CreateField(TComponent* owner, TFieldType type)
{
    switch (type) {
    case ftString:
        return new TStringField(owner);
    case ftSmallint:
        return new TSmallintField(owner);
    case ftInteger:
        return new TIntegerField(owner);
    case ftWord:
        return new TWordField(owner);
    case ftBoolean:
        return new TBooleanField(owner);
    case ftFloat:
        return new TFloatField(owner);
    case ftCurrency:
        return new TCurrencyField(owner);
    case ftBCD:
        return new TBCDField(owner);
    case ftDate:
        return new TDateField(owner);
    case ftTime:
        return new TTimeField(owner);
    case ftDateTime:
        return new TDateTimeField(owner);
    case ftBytes:
        return new TBytesField(owner);
    case ftVarBytes:
        return new TVarBytesField(owner);
    case ftBlob:
        return new TBlobField(owner);
    case ftMemo:
        return new TMemoField(owner);
    case ftGraphic:
        return new TGraphicField(owner);
    // Listed in place of a default label, so a compiler that checks enum switches can report a
    // type added without a class here. Callers must be ready for the nullptr.
    case ftUnknown:
        break;
    }
    return nullptr;
}
