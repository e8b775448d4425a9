// The resource-name store on SQLite, through bound parameters only.
#include "shell/settings/ResourceNameStore.h"

#include "engine/Diagnostics.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace tarnel {

namespace {

void logFailure(const char* what, const QSqlError& error)
{
    diag(std::string(what) + error.text().toStdString());
}

} // namespace

// The connection is named after the object's address, so two live stores never share one. Whatever
// fails below leaves m_open false, and the other methods then report failure.
ResourceNameStore::ResourceNameStore(const QString& folder)
    : m_connection(QStringLiteral("tarnel-resource-names-%1").arg(quintptr(this)))
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    // SQLite creates a missing file but not a missing folder, so this comes before open().
    QDir().mkpath(folder);
    database.setDatabaseName(QDir(folder).filePath(QStringLiteral("Tarnel.sqlite")));
    // Milliseconds to wait for another program holding the file; the window waits as long.
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=250"));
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
    m_open = true;
}

ResourceNameStore::~ResourceNameStore()
{
    // The false keeps database() from trying again to open a connection that is not open. The
    // handle is a temporary, gone by the end of this statement: removeDatabase() needs every
    // handle and query on the connection to be gone first.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

// No value means the names could not be read; an empty list means that none are kept.
std::optional<QStringList> ResourceNameStore::names() const
{
    if (!m_open)
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(QStringLiteral("SELECT name FROM ResourceNameEntity WHERE name IS NOT NULL"))) {
        logFailure("Failure to fetch names: ", query.lastError());
        return std::nullopt;
    }
    QStringList names;
    while (query.next())
        names.append(query.value(0).toString());
    return names;
}

bool ResourceNameStore::add(const QString& name)
{
    const std::optional<QStringList> kept = names();
    if (!kept)
        return false;
    // The comparison is sameResourceName's, not SQL's, so the kept names are all read first. A
    // match counts as success and leaves the kept spelling as it is.
    for (const QString& other : *kept)
        if (sameResourceName(other, name))
            return true;
    QSqlQuery insert(QSqlDatabase::database(m_connection));
    insert.prepare(QStringLiteral("INSERT INTO ResourceNameEntity (name) VALUES (?)"));
    insert.addBindValue(name);
    if (!insert.exec()) {
        logFailure("Failure to save context: ", insert.lastError());
        return false;
    }
    return true;
}

bool ResourceNameStore::remove(const QString& name)
{
    if (!m_open)
        return false;
    QSqlDatabase database = QSqlDatabase::database(m_connection);
    QSqlQuery find(database);
    // The id comes along so that the row is deleted by it, whatever spelling it holds. The order
    // makes the match with the lowest id the one that goes; a call deletes at most one row.
    if (!find.exec(QStringLiteral("SELECT id, name FROM ResourceNameEntity WHERE name IS NOT NULL ORDER BY id"))) {
        logFailure("Failure to fetch names: ", find.lastError());
        return false;
    }
    while (find.next()) {
        if (!sameResourceName(find.value(1).toString(), name))
            continue;
        QSqlQuery erase(database);
        erase.prepare(QStringLiteral("DELETE FROM ResourceNameEntity WHERE id = ?"));
        erase.addBindValue(find.value(0));
        if (!erase.exec()) {
            logFailure("Failure to save context: ", erase.lastError());
            return false;
        }
        return true;
    }
    // A name that is not kept is no failure: it is absent, as asked.
    return true;
}

} // namespace tarnel
