/*
 * Builds a Paradox table in one pass: the field list becomes a pxlib field array, the document is
 * created and given its encodings and memo file, then each row is packed into one reused record
 * buffer and appended. Failures that are checked release the document before they throw. The
 * header is patched last, through a stream of its own, because pxlib must have closed the file by
 * then.
 */
#include "support/PxlibWriter.h"

// pxlib's header has no C++ linkage of its own.
extern "C" {
#include <paradox.h>
}

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include <iconv.h>

namespace testsupport {

namespace {

// pxlib recodes alpha fields but stores memo bytes as given.
std::string ToCodePage1252(const std::string& utf8)
{
    // Code page 1252 has one byte per character and UTF-8 at least one, so a buffer of the input's
    // size is enough, even without the 8 spare bytes.
    iconv_t converter = iconv_open("CP1252", "UTF-8");
    std::string out(utf8.size() + 8, '\0');
    char* in = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* target = out.data();
    std::size_t outLeft = out.size();
    iconv(converter, &in, &inLeft, &target, &outLeft);
    iconv_close(converter);
    // iconv counts outLeft down as it writes. A two-byte "é" gets a buffer of 10, leaves 9 and so
    // gives a result of one byte.
    out.resize(out.size() - outLeft);
    return out;
}

} // namespace

void WriteWithPxlib(const std::filesystem::path& dbFile, const std::vector<PxField>& fields,
                    const std::vector<std::vector<engine::FieldValue>>& rows)
{
    pxdoc_t* doc = PX_new();
    // pxlib takes the field array and its names over and frees them with the document.
    auto* pxFields = static_cast<pxfield_t*>(std::malloc(fields.size() * sizeof(pxfield_t)));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        pxFields[i].px_fname = strdup(fields[i].Name.c_str());
        pxFields[i].px_ftype = char(fields[i].Code);
        pxFields[i].px_flen = fields[i].Size;
        pxFields[i].px_fdc = 0;
    }
    // No file is open until this succeeds, so a failure here only deletes the document, while the
    // later ones close it first.
    if (PX_create_file(doc, pxFields, int(fields.size()), dbFile.c_str(), pxfFileTypIndexDB) < 0) {
        PX_delete(doc);
        throw std::runtime_error("pxlib cannot create " + dbFile.string());
    }
    PX_set_parameter(doc, "targetencoding", "CP1252");
    PX_set_parameter(doc, "inputencoding", "UTF-8");
    if (PX_set_blob_file(doc, ParadoxWriter::MemoFileFor(dbFile).c_str()) < 0) {
        PX_close(doc);
        PX_delete(doc);
        throw std::runtime_error("pxlib cannot create the memo file of " + dbFile.string());
    }
    std::vector<char> record(std::size_t(PX_get_recordsize(doc)));
    for (const auto& row : rows) {
        // The rows share this buffer. A null field is skipped below and keeps these zero bytes,
        // which is how Paradox stores a blank.
        std::fill(record.begin(), record.end(), 0);
        int offset = 0;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const PxField& field = fields[i];
            // A row needs a value for each field, in field order.
            const engine::FieldValue& value = row[i];
            char* at = record.data() + offset;
            // The offset moves on before the null test, so a skipped field still takes up its
            // width: after sizes 4 and 20 the third field starts at 24.
            offset += field.Size;
            if (std::holds_alternative<std::monostate>(value)) {
                continue;
            }
            if (field.Code == pxfLong) {
                PX_put_data_long(doc, at, field.Size, int(std::get<std::int64_t>(value)));
            } else if (field.Code == pxfAlpha) {
                std::string text = std::get<std::string>(value);
                PX_put_data_alpha(doc, at, field.Size, text.data());
            } else if (field.Code == pxfMemoBLOb) {
                std::string text = ToCodePage1252(std::get<std::string>(value));
                PX_put_data_blob(doc, at, field.Size, text.data(), int(text.size()));
            } else {
                PX_close(doc);
                PX_delete(doc);
                throw std::runtime_error("a field type the pxlib fixture does not write");
            }
        }
        if (PX_put_record(doc, record.data()) < 0) {
            PX_close(doc);
            PX_delete(doc);
            throw std::runtime_error("pxlib cannot write a record of " + dbFile.string());
        }
    }
    PX_close(doc);
    PX_delete(doc);
    // pxlib writes no key field count; the records were given in the order of the first
    // field, which the header now names as the table's key.
    std::fstream header(dbFile, std::ios::in | std::ios::out | std::ios::binary);
    // The stream is open for reading too, because out alone would empty the file; put then
    // overwrites a single byte.
    header.seekp(0x23);
    header.put(1);
}

} // namespace testsupport
