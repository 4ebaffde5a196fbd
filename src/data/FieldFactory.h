#pragma once

#include "data/Field.h"
#include "engine/FieldDescriptor.h"

// The field type of an engine column: ftUnknown for a column the data-access classes cannot
// show (a lock-info or unknown column), which gets no field.
TFieldType FieldTypeOfColumn(const engine::FieldDescriptor& column);

// The size a field of that type keeps from the column: characters, bytes or decimals.
int FieldSizeOfColumn(const engine::FieldDescriptor& column);

// A new field of the class for `type`, owned by `owner`; nullptr for ftUnknown.
TField* CreateField(TComponent* owner, TFieldType type);
