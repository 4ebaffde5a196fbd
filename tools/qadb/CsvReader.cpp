/*
 * Walks the text once, byte by byte, collecting a field, then a record's fields, and hands over
 * each record as soon as it ends. Records before a quoting mistake have therefore already reached
 * the callback when the error is returned. Quoted fields are read by an inner loop in which
 * separators and line breaks are plain text.
 */
#include "CsvReader.h"

namespace qadb {

std::string ReadSeparatedRecords(const std::string& text, char separator,
                                 const std::function<void(std::vector<std::string>& fields, long line)>& record)
{
    std::vector<std::string> fields;
    std::string field;
    long line = 1;
    long recordLine = 1;
    std::size_t i = 0;
    // A byte order mark is not part of the first field's name.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        i = 3;
    }
    // Set once the current field has content or a closed quoted part, so a quote opens a field
    // only at its very start.
    bool fieldStarted = false;
    const auto endRecord = [&] {
        fields.push_back(std::move(field));
        field.clear();
        // A blank line is no record.
        if (!(fields.size() == 1 && fields[0].empty())) {
            record(fields, recordLine);
        }
        fields.clear();
        fieldStarted = false;
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' && !fieldStarted) {
            const long quoteLine = line;
            ++i;
            for (;;) {
                if (i >= text.size()) {
                    return "line " + std::to_string(quoteLine) + ": the quoted field that starts here never ends";
                }
                if (text[i] == '"') {
                    // A doubled quote stands for one: "a""b" in quotes reads as a"b.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (text[i] == '\n') {
                    ++line;
                }
                field += text[i++];
            }
            if (i < text.size() && text[i] != separator && text[i] != '\n' && text[i] != '\r') {
                return "line " + std::to_string(line) + ": text after the closing quote of a field";
            }
            fieldStarted = true;
            continue;
        }
        if (c == separator) {
            fields.push_back(std::move(field));
            field.clear();
            fieldStarted = false;
            ++i;
            continue;
        }
        // Dropped, because the "\n" that follows ends the record; a "\r" on its own stays in the
        // field.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c == '\n') {
            endRecord();
            ++line;
            recordLine = line;
            ++i;
            continue;
        }
        if (c == '"') {
            return "line " + std::to_string(line) + ": a quote inside a field that does not start with one";
        }
        field += c;
        fieldStarted = true;
        ++i;
    }
    // A last line without a line break is still a record; after a final "\n" nothing is pending.
    if (fieldStarted || !fields.empty()) {
        endRecord();
    }
    return {};
}

} // namespace qadb
