/*
 * Turns text into the bytes the engine stores and back, with the field's type choosing the same
 * encoding in both directions, while the display texts are built from the type's name alone.
 */
#include "data/BlobField.h"

TBlobField::TBlobField(TComponent* owner) : TBlobField(owner, ftBlob)
{
}

TBlobField::TBlobField(TComponent* owner, TFieldType type) : TField(owner, type)
{
}

void TBlobField::SetAsString(const String& value)
{
    // Memo text is stored as UTF-8, other blobs byte for byte.
    if (DataType() == ftMemo) {
        SetValue(value.toStdString());
    } else {
        // Latin-1 gives one byte per character up to U+00FF; characters beyond that do not
        // survive.
        const QByteArray bytes = value.toLatin1();
        SetValue(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }
}

String TBlobField::ValueText(const engine::FieldValue&, bool) const
{
    return QStringLiteral("(") + FieldTypeName(DataType()).toUpper() + QStringLiteral(")");
}

String TBlobField::BlankText(bool) const
{
    return QStringLiteral("(") + FieldTypeName(DataType()) + QStringLiteral(")");
}

String TBlobField::GetAsString() const
{
    const engine::FieldValue value = Value();
    const auto* bytes = std::get_if<std::string>(&value);
    // A blank value holds no string and so reads as empty text.
    if (!bytes) {
        return String();
    }
    return DataType() == ftMemo ? String::fromStdString(*bytes)
                                : String::fromLatin1(bytes->data(), static_cast<qsizetype>(bytes->size()));
}
