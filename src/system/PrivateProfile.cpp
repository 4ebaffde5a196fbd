#include "system/PrivateProfile.h"

#include "system/FileReplace.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <optional>
#include <vector>

namespace {

// Bigger files are not settings files; reading them could exhaust memory.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

QByteArray TrimBlanks(QByteArrayView bytes)
{
    qsizetype from = 0;
    qsizetype to = bytes.size();
    while (from < to && IsBlank(bytes[from])) {
        ++from;
    }
    while (to > from && IsBlank(bytes[to - 1])) {
        --to;
    }
    return bytes.sliced(from, to - from).toByteArray();
}

// Settings written by this program are UTF-8; files from elsewhere may be in a single-byte
// code page, which Latin-1 reads without losing a byte.
QString Decode(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError()) {
        return QString::fromLatin1(bytes);
    }
    return text;
}

enum class LineKind
{
    Other,
    Section,
    Entry
};

struct Line
{
    QByteArray raw;    // without its line break
    QByteArray ending; // "\n", "\r\n", "\r", or empty on a last line without one
    LineKind kind{LineKind::Other};
    QString name; // section name or key
    QByteArray keyBytes;
    QByteArray value;
};

Line ParseLine(const QByteArray& raw)
{
    Line line;
    line.raw = raw;
    const QByteArray trimmed = TrimBlanks(raw);
    if (trimmed.isEmpty() || trimmed.startsWith(';')) {
        return line;
    }
    if (trimmed.startsWith('[')) {
        // A header that lost its "]" still starts a section, so its keys are not taken for
        // the previous section's.
        const qsizetype close = trimmed.indexOf(']');
        line.kind = LineKind::Section;
        line.name =
            Decode(TrimBlanks(QByteArrayView(trimmed).sliced(1, (close < 0 ? trimmed.size() : close) - 1)));
        return line;
    }
    const qsizetype equals = trimmed.indexOf('=');
    if (equals <= 0) {
        return line;
    }
    line.kind = LineKind::Entry;
    line.keyBytes = TrimBlanks(QByteArrayView(trimmed).first(equals));
    line.name = Decode(line.keyBytes);
    line.value = TrimBlanks(QByteArrayView(trimmed).sliced(equals + 1));
    return line;
}

struct Profile
{
    std::vector<Line> lines;
    // The break for lines the writer adds: the file's first one, so a file keeps its form.
    QByteArray lineBreak{"\n"};
};

std::optional<QByteArray> ReadBytes(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) {
        return std::nullopt;
    }
    // Memory for what the file holds: read(kMaxFileSize) would reserve the whole limit. Read in
    // pieces, so that a device or a file still growing stops at the limit too.
    QByteArray bytes;
    bytes.reserve(file.size());
    char piece[64 * 1024];
    while (bytes.size() <= kMaxFileSize) {
        const qint64 n = file.read(piece, sizeof piece);
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            return bytes;
        }
        bytes.append(piece, n);
    }
    return std::nullopt;
}

// Lines end with LF, CR LF or a lone CR (files from Unix, DOS and old Mac editors), and a file
// may mix them; each line keeps the break it came with.
Profile Parse(const QByteArray& bytes)
{
    Profile profile;
    bool breakSeen = false;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') {
            ++end;
        }
        qsizetype next = end;
        if (next < bytes.size()) {
            next += bytes[next] == '\r' && next + 1 < bytes.size() && bytes[next + 1] == '\n' ? 2 : 1;
        }
        Line line = ParseLine(bytes.mid(start, end - start));
        line.ending = bytes.mid(end, next - end);
        if (!breakSeen && !line.ending.isEmpty()) {
            profile.lineBreak = line.ending;
            breakSeen = true;
        }
        profile.lines.push_back(std::move(line));
        start = next;
    }
    return profile;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first header of `section`, or -1.
int FindSection(const Profile& profile, const QString& section)
{
    for (size_t i = 0; i < profile.lines.size(); ++i) {
        if (profile.lines[i].kind == LineKind::Section && SameName(profile.lines[i].name, section)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Index one past the section's last line (its next header or the end of the file).
int SectionEnd(const Profile& profile, int header)
{
    size_t i = static_cast<size_t>(header) + 1;
    while (i < profile.lines.size() && profile.lines[i].kind != LineKind::Section) {
        ++i;
    }
    return static_cast<int>(i);
}

int FindKey(const Profile& profile, int header, const QString& key)
{
    const int end = SectionEnd(profile, header);
    for (int i = header + 1; i < end; ++i) {
        if (profile.lines[i].kind == LineKind::Entry && SameName(profile.lines[i].name, key)) {
            return i;
        }
    }
    return -1;
}

QString Unquote(QString value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.mid(1, value.size() - 2);
    }
    return value;
}

QString Trimmed(const QString& name)
{
    return name.trimmed();
}

} // namespace

int GetPrivateProfileString(const String& section, const String& key, const String& defaultValue,
                            String& value, int size, const String& fileName)
{
    const int limit = size > 0 ? size - 1 : 0;
    value = defaultValue.left(limit);
    const std::optional<QByteArray> bytes = ReadBytes(fileName);
    if (!bytes) {
        return 0;
    }
    const Profile profile = Parse(*bytes);
    const int header = FindSection(profile, Trimmed(section));
    if (header < 0) {
        return 0;
    }
    const int line = FindKey(profile, header, Trimmed(key));
    if (line < 0) {
        return 0;
    }
    const QString found = Unquote(Decode(profile.lines[line].value)).left(limit);
    if (found.isEmpty()) {
        return 0;
    }
    value = found;
    return static_cast<int>(found.size());
}

namespace {

// Sets the key in the parsed file; false when a name cannot be stored in the format.
bool SetEntry(Profile& profile, const String& section, const String& key, const String& value)
{
    const QString sectionName = Trimmed(section);
    const QString keyName = Trimmed(key);
    auto hasBreak = [](const QString& s) { return s.contains(u'\n') || s.contains(u'\r'); };
    if (keyName.isEmpty() || keyName.contains(u'=') || keyName.startsWith(u'[') || keyName.startsWith(u';') ||
        sectionName.contains(u']') || hasBreak(sectionName) || hasBreak(keyName)) {
        return false;
    }
    QString flatValue = value;
    flatValue.replace(QLatin1String("\r\n"), QLatin1String(" "));
    flatValue.replace(u'\r', u' ');
    flatValue.replace(u'\n', u' ');

    // A line the writer adds ends with the file's break, and so does a last line it follows.
    auto newLine = [&profile](const QByteArray& raw) {
        Line line = ParseLine(raw);
        line.ending = profile.lineBreak;
        return line;
    };
    auto insertLines = [&profile](int at, std::initializer_list<Line> lines) {
        if (at > 0 && profile.lines[at - 1].ending.isEmpty()) {
            profile.lines[at - 1].ending = profile.lineBreak;
        }
        profile.lines.insert(profile.lines.begin() + at, lines);
    };

    const int header = FindSection(profile, sectionName);
    const QByteArray entryText = keyName.toUtf8() + "=" + flatValue.toUtf8();
    if (header < 0) {
        const int end = static_cast<int>(profile.lines.size());
        if (!profile.lines.empty() && !TrimBlanks(profile.lines.back().raw).isEmpty()) {
            insertLines(end, {newLine({}), newLine("[" + sectionName.toUtf8() + "]"), newLine(entryText)});
        } else {
            insertLines(end, {newLine("[" + sectionName.toUtf8() + "]"), newLine(entryText)});
        }
    } else if (const int line = FindKey(profile, header, keyName); line >= 0) {
        Line& entry = profile.lines[line];
        // Keep the spelling of the key already in the file, and the line's own break.
        const QByteArray ending = entry.ending;
        entry = ParseLine(entry.keyBytes + "=" + flatValue.toUtf8());
        entry.ending = ending;
    } else {
        int insertAt = SectionEnd(profile, header);
        while (insertAt > header + 1 && TrimBlanks(profile.lines[insertAt - 1].raw).isEmpty()) {
            --insertAt;
        }
        insertLines(insertAt, {newLine(entryText)});
    }
    return true;
}

} // namespace

bool WritePrivateProfileString(const String& section, const String& key, const String& value,
                               const String& fileName)
{
    return WritePrivateProfileStrings({{section, key, value}}, fileName);
}

bool WritePrivateProfileStrings(const std::vector<PrivateProfileEntry>& entries, const String& fileName)
{
    const QFileInfo info(fileName);
    if (info.exists() && (!info.isFile() || !info.isWritable())) {
        return false;
    }
    Profile profile;
    if (info.exists()) {
        const std::optional<QByteArray> bytes = ReadBytes(fileName);
        if (!bytes) {
            // Rewriting a file we could not read would lose what is in it.
            return false;
        }
        profile = Parse(*bytes);
    }
    for (const PrivateProfileEntry& entry : entries) {
        if (!SetEntry(profile, entry.Section, entry.Key, entry.Value)) {
            return false;
        }
    }

    QByteArray text;
    for (const Line& line : profile.lines) {
        text += line.raw;
        text += line.ending;
    }
    return ReplaceFileContents(QFile::encodeName(fileName).toStdString(),
                               std::string_view(text.data(), text.size())) == 0;
}
