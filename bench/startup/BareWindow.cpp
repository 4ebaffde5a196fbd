// The least a Qt program does to show a knowledge base: open qa.db beside itself with SQLite,
// read the first rows a grid would show, and show a window with them. `measure --peer` times
// it beside Vellumar.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QString>

#include <sqlite3.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString file = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("qa.db"));
    sqlite3* db = nullptr;
    QString rows;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT Number, Topic FROM QA ORDER BY Number LIMIT 30", -1, &statement,
                               nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                rows += QString::number(sqlite3_column_int64(statement, 0)) + QLatin1Char(' ') +
                        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))) +
                        QLatin1Char('\n');
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    QLabel window(rows);
    window.setWindowTitle(QStringLiteral("Bare window - ORVANE Knowledge Base"));
    window.resize(640, 480);
    window.show();
    return app.exec();
}
