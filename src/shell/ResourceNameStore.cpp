// The resource-name store on SQLite, through bound parameters only.
#include "shell/ResourceNameStore.h"

#include "engine/Diagnostics.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace tarnel {

namespace {

// Keeps a list of resource names in an SQLite file through a named Qt connection. The constructor
// opens the file and creates the table, and m_open records that both worked; reading, adding and
// removing check it first, so a store that failed to open logs the error and then acts as an empty
// list. Each method looks the connection up again by name instead of holding a handle.
void logFailure(const char* what, const QSqlError& error)
{
    diag(std::string(what) + error.text().toStdString());
}

} // namespace

ResourceNameStore::ResourceNameStore(const QString& folder)
    : m_connection(QStringLiteral("tarnel-resource-names-%1").arg(quintptr(this)))
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    QDir().mkpath(folder);
    database.setDatabaseName(QDir(folder).filePath(QStringLiteral("Tarnel.sqlite")));
    if (!database.open()) {
        logFailure("Unresolved error ", database.lastError());
        return;
    }
    QSqlQuery create(database);
    if (!create.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS ResourceNameEntity (id INTEGER PRIMARY KEY, name TEXT)"))) {
        logFailure("Unresolved error ", create.lastError());
        return;
    }
    // Reached only when the file is open and the table exists.
    m_open = true;
}

ResourceNameStore::~ResourceNameStore()
{
    // The false keeps the lookup from reopening the database just to close it.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QStringList ResourceNameStore::names() const
{
    QStringList names;
    if (!m_open)
        return names;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(QStringLiteral("SELECT name FROM ResourceNameEntity WHERE name IS NOT NULL")))
        logFailure("Failure to fetch names: ", query.lastError());
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

void ResourceNameStore::add(const QString& name)
{
    if (!m_open)
        return;
    // Compared in code with sameResourceName, the test remove() uses too, since the table itself
    // has no unique constraint.
    for (const QString& kept : names())
        if (sameResourceName(kept, name))
            return;
    QSqlQuery insert(QSqlDatabase::database(m_connection));
    insert.prepare(QStringLiteral("INSERT INTO ResourceNameEntity (name) VALUES (?)"));
    insert.addBindValue(name);
    if (!insert.exec())
        logFailure("Failure to save context: ", insert.lastError());
}

void ResourceNameStore::remove(const QString& name)
{
    if (!m_open)
        return;
    QSqlDatabase database = QSqlDatabase::database(m_connection);
    QSqlQuery find(database);
    if (!find.exec(QStringLiteral("SELECT id, name FROM ResourceNameEntity WHERE name IS NOT NULL ORDER BY id")))
        logFailure("Failure to fetch names: ", find.lastError());
    while (find.next()) {
        if (!sameResourceName(find.value(1).toString(), name))
            continue;
        QSqlQuery erase(database);
        erase.prepare(QStringLiteral("DELETE FROM ResourceNameEntity WHERE id = ?"));
        erase.addBindValue(find.value(0));
        if (!erase.exec())
            logFailure("Failure to save context: ", erase.lastError());
        // Only the match with the lowest id goes; returning here also means the query is not
        // stepped further after its table changed.
        return;
    }
}

} // namespace tarnel
