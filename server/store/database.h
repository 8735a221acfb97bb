#pragma once

#include "sql_dialect.h"
#include "sql_query.h"

#include <QSqlDatabase>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace kovrel::server {

class StatementCache;

// Where the data lives: "sqlite:PATH" or "postgresql://user[:password]@host[:port]/dbname".
struct DatabaseAddress {
    SqlDialect::Kind kind = SqlDialect::Kind::Sqlite;
    QString path; // SQLite file
    QString host;
    int port = 5432;
    QString user;
    QString password;
    QString name;

    // Nothing, with `error` set, for a text of neither form.
    static std::optional<DatabaseAddress> Parse(const QString& text, QString* error);
    // For messages: the address without its password.
    QString Describe() const;
};

// The database of one server. QtSql connections belong to the thread that opened them, so each
// thread gets a named connection of its own, opened on its first use and closed when the thread
// ends; no QSqlDatabase is ever shared between threads.
class Database {
public:
    explicit Database(DatabaseAddress address);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the calling thread's connection and prepares the file (WAL) or checks the server;
    // false with Error() set when it cannot.
    bool Open();
    QString Error() const { return m_error; }

    // The calling thread's connection; throws StoreError when it cannot be opened.
    QSqlDatabase Connection();
    const SqlDialect& Dialect() const { return m_dialect; }
    const DatabaseAddress& Address() const { return m_address; }

    // A statement on the calling thread's connection, prepared once per connection and text.
    SqlQuery Query(const QString& sql);

    // The calling thread's connection as the database library's own handle (sqlite3* or
    // PGconn*), and the statements kept on it: for reading long row lists without QtSql.
    struct NativeConnection {
        void* handle = nullptr;
        std::weak_ptr<StatementCache> statements;
    };
    NativeConnection Native();
    // Runs a statement without parameters (DDL, transaction control) unprepared.
    void Exec(const QString& sql);

    static constexpr int kBusyTimeoutMs = 15000;
    static constexpr int kConnectTimeoutSeconds = 5;

private:
    QSqlDatabase openConnection(const QString& name);
    std::pair<QSqlDatabase, std::weak_ptr<StatementCache>> threadConnection();

    DatabaseAddress m_address;
    SqlDialect m_dialect;
    int m_instance;
    QString m_error;
    static std::atomic<int> s_instances;
};

} // namespace kovrel::server
