/*
 * Turns the engine's status codes into text for the user. StatusText looks a code up in a fixed
 * table and builds a generic sentence when the code is not there. ErrorMessage starts from that
 * text and appends the detail kept by CurrentError(), but only while that record belongs to the
 * status asked about.
 */
#include "engine/Status.h"

#include "engine/ErrorState.h"

#include <array>
#include <cstdio>
#include <utility>

namespace engine {

namespace {

// The engine's message table: German, as the platform's own messages are in this build.
constexpr std::array<std::pair<Status, const char*>, 32> kMessages{{
    {kOk, "Kein Fehler."},
    {kInvalidHandle, "Ungültiges Handle für diese Funktion."},
    {kInvalidParameter, "Ungültiger Parameter."},
    {kOutOfMemory, "Nicht genügend Speicher für diese Operation."},
    {kNotSupported, "Diese Funktion wird nicht unterstützt."},
    {kInternalError, "Interner Fehler der Datenbank-Engine."},
    {kBeginOfFile, "Anfang der Tabelle erreicht."},
    {kEndOfFile, "Ende der Tabelle erreicht."},
    {kRecordNotFound, "Datensatz nicht gefunden."},
    {kNoCurrentRecord, "Kein aktueller Datensatz."},
    {kConfigDamaged, "Die Konfigurationsdatei ist beschädigt oder nicht lesbar."},
    {kConfigWriteFailed, "Die Konfigurationsdatei kann nicht geschrieben werden."},
    {kConfigFileNotFound, "Konfigurationsdatei nicht gefunden."},
    {kNodeNotFound, "Eintrag in der Konfiguration nicht gefunden."},
    {kInvalidNodePath, "Ungültiger Pfad in der Konfiguration."},
    {kAliasNotFound, "Unbekannter Alias."},
    {kUnknownDriver, "Unbekannter Treibertyp."},
    {kDirectoryNotFound, "Verzeichnis nicht gefunden."},
    {kTableNotFound, "Tabelle existiert nicht."},
    {kNotATable, "Die Datei ist keine Tabelle."},
    {kTableCorrupt, "Die Tabelle ist beschädigt."},
    {kIndexNotFound, "Index nicht gefunden."},
    {kFieldNotFound, "Feld nicht gefunden."},
    {kFileAccess, "Zugriff auf die Datei nicht möglich."},
    {kReadOnly, "Schreibzugriff verweigert: Tabelle ist schreibgeschützt."},
    {kFileExists, "Die Datei existiert bereits."},
    {kKeyViolation, "Schlüsselverletzung."},
    {kInvalidFieldValue, "Ungültiger Feldwert."},
    {kSqlError, "Fehler in der SQL-Anweisung."},
    {kSqlNotReadOnly, "Die SQL-Anweisung würde Daten ändern; nur lesende Anweisungen sind erlaubt."},
    {kSqlMultipleStatements, "Es ist nur eine SQL-Anweisung erlaubt."},
    {kSqlUnboundParameters, "Die SQL-Anweisung enthält Parameter ohne Wert."},
}};

} // namespace

std::string StatusText(Status status)
{
    // The first match wins and kOk stands first. The array's declared size has to grow with its
    // entries: too small does not compile, too large leaves empty pairs with code 0 and a null
    // text.
    for (const auto& [code, text] : kMessages) {
        if (code == status) {
            return text;
        }
    }
    // The longest result, with the five digits of 65535, takes 53 characters and the terminator,
    // so it is not cut. The code appears in decimal: 0x2604 reads as 9732.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "Unbekannter Fehler der Datenbank-Engine (Code %u).",
                  unsigned(status));
    return buffer;
}

std::string ErrorMessage(Status status)
{
    const LastError& last = CurrentError();
    std::string message = StatusText(status);
    // Comparing the codes keeps the detail of some other failure out of this message.
    if (status != kOk && last.StatusCode == status && !last.Detail.empty()) {
        message += '\n';
        message += last.Detail;
    }
    return message;
}

} // namespace engine
