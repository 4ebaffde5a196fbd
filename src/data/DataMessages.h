/*
 * Holds the German message templates and button hints of the data layer as compile-time narrow
 * strings. Code that raises an error passes a template with its arguments, so the placeholder
 * numbers form a contract with the callers. Several texts contain umlauts, so whatever converts
 * them to String has to decode the source encoding and not plain ASCII.
 */
#pragma once

// The data-access layer's own texts. They are the platform's messages, which this build shows
// in German; `%1`, `%2` ... are filled in with String::arg.
namespace datamessages {
inline constexpr const char* kFieldNotFound = "Feld '%1' nicht gefunden";
// BindFields passes the field name, then the declared type, then the type found in the table.
// Exchanging %2 and %3 would reverse the message's meaning.
inline constexpr const char* kFieldTypeMismatch =
    "Typ für Feld '%1' stimmt nicht überein, erwartet: %2, tatsächlich: %3";
inline constexpr const char* kFieldAccessError = "Auf Feld '%1' kann nicht als Typ %2 zugegriffen werden";
inline constexpr const char* kFieldRequired = "Feld '%1' muss einen Wert haben";
inline constexpr const char* kNotIndexField = "Feld '%1' ist nicht indiziert und kann nicht geändert werden";
// Raised for writes to read-only or calculated fields, and also for writes to an ordinary field
// while calculated fields are being computed.
inline constexpr const char* kFieldReadOnly = "Feld '%1' kann nicht geändert werden";
// Here the rejected value is %1 and the field is %2, unlike the field messages above, where the
// field comes first.
inline constexpr const char* kFieldRangeError =
    "%1 ist kein gültiger Wert für Feld '%2'. Der erlaubte Bereich ist %3 bis %4";
inline constexpr const char* kInvalidIntegerValue = "'%1' ist kein gültiger Integerwert für Feld '%2'";
inline constexpr const char* kInvalidFloatValue = "'%1' ist kein gültiger Gleitkommawert für Feld '%2'";
inline constexpr const char* kInvalidBoolValue = "'%1' ist kein gültiger Boolescher Wert für Feld '%2'";
inline constexpr const char* kInvalidDateTimeValue =
    "'%1' ist kein gültiger Datums- oder Zeitwert für Feld '%2'";
inline constexpr const char* kDuplicateFieldName = "Doppelter Feldname '%1'";
// Raised by the base dataset's OpenCursor, so it appears for a dataset class that supplies no
// cursor.
inline constexpr const char* kHandleError = "Fehler beim Erzeugen des Cursor-Handles";
inline constexpr const char* kDataSetOpen = "Operation bei geöffneter Datenmenge nicht möglich";
// SetFieldData also uses this for a field that is not in the dataset's list.
inline constexpr const char* kDataSetClosed = "Operation bei geschlossener Datenmenge nicht möglich";
inline constexpr const char* kDataSetReadOnly =
    "Eine schreibgeschützte Datenmenge kann nicht geändert werden";
inline constexpr const char* kDataSetEmpty = "Operation bei leerer Datenmenge nicht möglich";
// Post and SetFieldData raise this when no edit or insert is in progress.
inline constexpr const char* kNotEditing = "Datenmenge ist nicht im Bearbeitungs- oder Einfügemodus";
inline constexpr const char* kNotBrowsing = "Datenmenge ist nicht im Anzeigemodus";
inline constexpr const char* kNoTableName = "Eigenschaft TableName fehlt";
inline constexpr const char* kNoSQLStatement = "Keine SQL-Anweisung vorhanden";
inline constexpr const char* kNoFieldIndexes = "Kein Index aktiv";
inline constexpr const char* kInvalidBookmark = "Ungültiges Lesezeichen";
inline constexpr const char* kCircularDataLink = "Zirkuläre Datenverbindungen sind nicht erlaubt";
inline constexpr const char* kDeleteRecordQuestion = "Datensatz löschen?";

// The navigator's standard hints, by button.
inline constexpr const char* kFirstRecord = "Erster Datensatz";
inline constexpr const char* kPriorRecord = "Vorheriger Datensatz";
inline constexpr const char* kNextRecord = "Nächster Datensatz";
inline constexpr const char* kLastRecord = "Letzter Datensatz";
inline constexpr const char* kInsertRecord = "Datensatz einfügen";
inline constexpr const char* kDeleteRecord = "Datensatz löschen";
inline constexpr const char* kEditRecord = "Datensatz bearbeiten";
inline constexpr const char* kPostEdit = "Nachbearbeiten";
inline constexpr const char* kCancelEdit = "Bearbeiten abbrechen";
inline constexpr const char* kRefreshRecord = "Daten aktualisieren";
} // namespace datamessages
