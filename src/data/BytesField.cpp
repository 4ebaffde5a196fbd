/*
 * Stores text as Latin-1 bytes and reads it back one character per byte, while the display shows
 * only the type's name in brackets.
 */
#include "data/BytesField.h"

TBytesField::TBytesField(TComponent* owner) : TBytesField(owner, ftBytes)
{
}

TBytesField::TBytesField(TComponent* owner, TFieldType type) : TField(owner, type, 16)
{
}

void TBytesField::SetAsString(const String& value)
{
    const QByteArray bytes = value.toLatin1();
    SetValue(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

String TBytesField::ValueText(const engine::FieldValue&, bool) const
{
    return QStringLiteral("(") + FieldTypeName(DataType()) + QStringLiteral(")");
}

String TBytesField::GetAsString() const
{
    const engine::FieldValue value = Value();
    // A value that holds no string, such as a blank one, gives empty text.
    if (const auto* bytes = std::get_if<std::string>(&value)) {
        return String::fromLatin1(bytes->data(), static_cast<qsizetype>(bytes->size()));
    }
    return String();
}
