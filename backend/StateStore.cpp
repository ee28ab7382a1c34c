/*
 * Keeps the server's state behind one SQLite connection, which is brought to the current schema
 * before a store is handed out. open() and inMemory() pass the migrated handle to a Database,
 * which closes it at the end. Work then goes through a Transaction: it takes the store's mutex,
 * begins, and sends SQL through a short-lived Statement that binds the values and copies the rows
 * out. The record and series methods are thin SQL on top of execute(), query() and scalar(). A
 * Transaction that ends without commit() rolls back before the mutex is released.
 */
#include "backend/StateStore.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <stdexcept>
#include <string_view>

namespace backend {

namespace state_store {

// The schema, one step per version: a database at version N gets steps
// N+1 … in order. A step only adds (CREATE, ALTER … ADD COLUMN) or
// copies; rows are never dropped to change a table.
constexpr std::string_view kSteps[] = {
    // 1: documents, number series, accounts, sessions and codes.
    "CREATE TABLE records (kind TEXT NOT NULL, key TEXT NOT NULL, body TEXT NOT NULL, PRIMARY KEY (kind, key));"
    "CREATE TABLE series (name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "CREATE TABLE accounts (uid TEXT PRIMARY KEY, name TEXT NOT NULL, password_digest TEXT NOT NULL,"
    " mobile TEXT NOT NULL DEFAULT '', email TEXT NOT NULL DEFAULT '', personal TEXT NOT NULL DEFAULT '{}',"
    " information_in_files INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE sessions (id TEXT PRIMARY KEY, uid TEXT NOT NULL);"
    "CREATE TABLE codes (mobile TEXT NOT NULL, purpose TEXT NOT NULL, code TEXT NOT NULL,"
    " sent_at INTEGER NOT NULL, wrong_tries INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (mobile, purpose));",
    // 2: when a session began, and every code sent (the hourly allowance
    // per number counts them, also after a code was used or voided).
    "ALTER TABLE sessions ADD COLUMN created_at INTEGER NOT NULL DEFAULT 0;"
    "CREATE TABLE code_sends (mobile TEXT NOT NULL, sent_at INTEGER NOT NULL);"
    "CREATE INDEX code_sends_by_mobile ON code_sends (mobile, sent_at);"
    "CREATE INDEX accounts_by_mobile ON accounts (mobile);",
    // 3: uploaded files (a tip-off's photos), their bytes as sent.
    "CREATE TABLE uploads (id INTEGER PRIMARY KEY, content_type TEXT NOT NULL, bytes BLOB NOT NULL);",
};

// Reads the connection's latest error text, so it has to be called straight after the failing
// call, before another one on `db` replaces the message.
[[noreturn]] void fail(sqlite3* db, std::string_view what) {
    throw std::runtime_error(std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

// For SQL without parameters or wanted rows. The string may hold several statements, as the schema
// steps do; sqlite3_exec stops at the first that fails, so a caller needing all or nothing wraps
// the call in a transaction.
void run(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied first, because SQLite allocated the message and the next line frees it.
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(std::string("state database: ") + text);
    }
}

// A database just created reports 0, which makes migrate() start from the first step.
int userVersion(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) != SQLITE_OK) fail(db, "user_version");
    int version = 0;
    if (sqlite3_step(statement) == SQLITE_ROW) version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    return version;
}

void migrate(sqlite3* db) {
    const int current = static_cast<int>(std::size(kSteps));
    const int found = userVersion(db);
    // A newer schema is refused untouched, as this program has no steps that describe it.
    if (found > current) {
        throw std::runtime_error("state database: schema version " + std::to_string(found) +
                                 " is newer than this program's " + std::to_string(current));
    }
    // Step N sits at index N-1. With three steps and a database at version 1, the loop runs
    // indexes 1 and 2 and records versions 2 and 3; a database already at 3 skips the loop.
    for (int version = found; version < current; ++version) {
        run(db, "BEGIN IMMEDIATE");
        try {
            run(db, std::string(kSteps[version]).c_str());
            // SQLite keeps user_version in the database file, so it commits or rolls back together
            // with the step. A failed step therefore leaves the old number, and the next start
            // tries that step again.
            run(db, ("PRAGMA user_version = " + std::to_string(version + 1)).c_str());
            run(db, "COMMIT");
        } catch (...) {
            // Called directly rather than through run(), so that a failing rollback cannot replace
            // the exception being passed on.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

}  // namespace state_store

// Owns the connection. The header only declares this type, which keeps sqlite3.h out of the files
// that include it.
struct StateStore::Database {
    sqlite3* db = nullptr;
    ~Database() {
        if (db) sqlite3_close_v2(db);
    }
};

// A column past the end and an SQL NULL both read as empty text; look at `columns` itself where
// the difference matters.
std::string StateStore::Row::text(std::size_t column) const {
    return column < columns.size() && columns[column] ? *columns[column] : std::string();
}

// Parses the decimal text that rows() made of a number. A missing, NULL or empty column gives 0,
// while text that does not begin with a number, or one beyond 64 bits, makes std::stoll throw.
std::int64_t StateStore::Row::integer(std::size_t column) const {
    const std::string value = text(column);
    return value.empty() ? 0 : std::stoll(value);
}

int StateStore::currentSchemaVersion() { return static_cast<int>(std::size(state_store::kSteps)); }

StateStore::StateStore(std::unique_ptr<Database> database) : database_(std::move(database)) {}

// Defined here, where Database is complete, because the unique_ptr has to see its destructor.
StateStore::~StateStore() = default;

namespace state_store {

// Opens in SQLite's serialized mode and throws on failure; the returned pointer closes the handle.
std::unique_ptr<sqlite3, int (*)(sqlite3*)> openDatabase(const std::string& name, int flags) {
    sqlite3* db = nullptr;
    const int status = sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    // Takes ownership before the status is checked: SQLite usually returns a handle even when
    // opening fails. fail() reads the message from it, and the unwinding then closes it.
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> owned(db, sqlite3_close_v2);
    if (status != SQLITE_OK) fail(db, "cannot open the state database " + name);
    return owned;
}

}  // namespace state_store

std::shared_ptr<StateStore> StateStore::open(const std::filesystem::path& folder, std::string* error) {
    try {
        std::error_code made;
        std::filesystem::create_directories(folder, made);
        if (made) throw std::runtime_error("cannot make the state folder " + folder.string() + ": " + made.message());
        ::chmod(folder.c_str(), 0700);
        auto db = state_store::openDatabase((folder / kFileName).string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        // A writer waiting for another process's transaction waits, rather
        // than failing at once.
        sqlite3_busy_timeout(db.get(), 5000);
        // Set before migrate(), since SQLite cannot switch to write-ahead logging inside a
        // transaction.
        state_store::run(db.get(), "PRAGMA journal_mode = WAL");
        // Every commit reaches the disk before the request is answered.
        state_store::run(db.get(), "PRAGMA synchronous = FULL");
        state_store::migrate(db.get());
        auto database = std::make_unique<Database>();
        // Released only once the Database exists, so an exception before this point still closes
        // the connection through `db`.
        database->db = db.release();
        return std::shared_ptr<StateStore>(new StateStore(std::move(database)));
    } catch (const std::exception& failure) {
        if (error) *error = failure.what();
        return nullptr;
    }
}

// Unlike open(), this lets exceptions reach the caller instead of returning null.
std::shared_ptr<StateStore> StateStore::inMemory() {
    auto db = state_store::openDatabase(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    state_store::migrate(db.get());
    auto database = std::make_unique<Database>();
    database->db = db.release();
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<StateStore>(new StateStore(std::move(database)));
}

// Takes the same non-recursive mutex as a Transaction, so a thread must not call this while it
// holds an uncommitted one.
int StateStore::schemaVersion() {
    std::lock_guard lock(mutex_);
    return state_store::userVersion(database_->db);
}

// ---- transactions ----

StateStore::Transaction::Transaction(StateStore& store) : store_(store), lock_(store.mutex_) {
    // Runs with the mutex already held. If it throws, the destructor body does not run, but lock_
    // is already built and releases the mutex. BEGIN IMMEDIATE takes the write lock now, so
    // waiting for another process happens here and not halfway through the changes.
    state_store::run(store_.database_->db, "BEGIN IMMEDIATE");
}

StateStore::Transaction::~Transaction() {
    // Runs before lock_ is destroyed, so no other thread can use the connection until the rollback
    // is over. The result is ignored because a destructor must not throw.
    if (!done_) sqlite3_exec(store_.database_->db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void StateStore::Transaction::commit() {
    // A second commit() does nothing.
    if (done_) return;
    // If this throws, done_ stays false and the destructor rolls back.
    state_store::run(store_.database_->db, "COMMIT");
    done_ = true;
    // The store is free for the next transaction from here on.
    lock_.unlock();
}

namespace state_store {

// One prepared statement with its values bound, finalized when it goes out of scope. Only the
// first statement of `sql` is compiled, so several need several calls.
struct Statement {
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
    Statement(sqlite3* database, const std::string& sql, const std::vector<StateStore::Value>& values) : db(database) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) fail(db, "state database");
        for (std::size_t i = 0; i < values.size(); ++i) {
            // SQLite numbers parameters from 1: values[0] fills the first `?`.
            const int index = static_cast<int>(i + 1);
            const auto& value = values[i];
            if (const auto* number = std::get_if<std::int64_t>(&value)) {
                sqlite3_bind_int64(statement, index, *number);
            } else if (const auto* text = std::get_if<std::string>(&value)) {
                // SQLITE_TRANSIENT makes SQLite take its own copy, so the statement does not
                // depend on how long `values` lives.
                sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            } else if (const auto* bytes = std::get_if<StateStore::Bytes>(&value)) {
                sqlite3_bind_blob(statement, index, bytes->data.data(), static_cast<int>(bytes->data.size()),
                                  SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_null(statement, index);
            }
        }
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Steps the statement to its end, which is also what carries out an INSERT, UPDATE or DELETE.
    // An error partway throws and drops the rows gathered so far.
    std::vector<StateStore::Row> rows() {
        std::vector<StateStore::Row> result;
        for (;;) {
            const int status = sqlite3_step(statement);
            if (status == SQLITE_DONE) return result;
            if (status != SQLITE_ROW) fail(db, "state database");
            StateStore::Row row;
            const int count = sqlite3_column_count(statement);
            for (int column = 0; column < count; ++column) {
                // Asked before the value is read, because reading a number as text converts it and
                // the type is no longer defined afterwards.
                const int type = sqlite3_column_type(statement, column);
                if (type == SQLITE_NULL) {
                    row.columns.emplace_back();
                } else if (type == SQLITE_BLOB) {
                    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement, column));
                    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
                    // SQLite returns a null pointer for a zero-length BLOB; it becomes empty text
                    // here, distinct from the missing value used for NULL.
                    row.columns.emplace_back(bytes ? std::string(bytes, size) : std::string());
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                    // The text is fetched first, so that the byte count is that of its UTF-8 form.
                    // An integer 42 arrives as "42", and text with a zero byte inside keeps its
                    // full length.
                    row.columns.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column))));
                }
            }
            result.push_back(std::move(row));
        }
    }
};

}  // namespace state_store

void StateStore::Transaction::execute(const std::string& sql, const std::vector<Value>& values) {
    state_store::Statement(store_.database_->db, sql, values).rows();
}

std::vector<StateStore::Row> StateStore::Transaction::query(const std::string& sql, const std::vector<Value>& values) {
    return state_store::Statement(store_.database_->db, sql, values).rows();
}

// A NULL in that column also gives nothing, so the result alone does not tell it from a missing
// row.
std::optional<std::string> StateStore::Transaction::scalar(const std::string& sql, const std::vector<Value>& values) {
    const auto rows = query(sql, values);
    if (rows.empty() || rows.front().columns.empty() || !rows.front().columns.front()) return std::nullopt;
    return rows.front().columns.front();
}

// A SELECT leaves this count alone. After an UPDATE or DELETE that matched no row it is 0.
std::int64_t StateStore::Transaction::changes() const { return sqlite3_changes64(store_.database_->db); }

// Updating in place keeps the row's rowid, which all() and allWith() sort by. Replacing the row
// instead would move a changed document to the end of those lists.
void StateStore::Transaction::put(const std::string& kind, const std::string& key, const std::string& body) {
    execute("INSERT INTO records (kind, key, body) VALUES (?, ?, ?) "
            "ON CONFLICT (kind, key) DO UPDATE SET body = excluded.body",
            {kind, key, body});
}

std::optional<std::string> StateStore::Transaction::get(const std::string& kind, const std::string& key) {
    return scalar("SELECT body FROM records WHERE kind = ? AND key = ?", {kind, key});
}

std::vector<std::pair<std::string, std::string>> StateStore::Transaction::all(const std::string& kind) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& row : query("SELECT key, body FROM records WHERE kind = ? ORDER BY rowid", {kind})) {
        found.emplace_back(row.text(0), row.text(1));
    }
    return found;
}

// The member name becomes a JSON path: "uid" gives "$.uid", and a dot in the name would reach into
// a nested object. The value is bound as text, so a JSON number does not match it. A body of this
// kind that is not valid JSON makes the query throw.
std::vector<std::pair<std::string, std::string>> StateStore::Transaction::allWith(const std::string& kind,
                                                                               const std::string& member,
                                                                               const std::string& value) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& row : query("SELECT key, body FROM records WHERE kind = ? AND json_extract(body, ?) = ? ORDER BY rowid",
                                 {kind, "$." + member, value})) {
        found.emplace_back(row.text(0), row.text(1));
    }
    return found;
}

// Removing a key that is not there is no error; changes() then gives 0.
void StateStore::Transaction::remove(const std::string& kind, const std::string& key) {
    execute("DELETE FROM records WHERE kind = ? AND key = ?", {kind, key});
}

// With `first` 100 the calls return 100, 101, 102: `first` counts only while the series has no
// row. The increase belongs to the transaction, so a rollback gives the number back.
std::int64_t StateStore::Transaction::next(const std::string& series, std::int64_t first) {
    execute("INSERT INTO series (name, value) VALUES (?, ?) ON CONFLICT (name) DO UPDATE SET value = value + 1",
            {series, first});
    return std::stoll(scalar("SELECT value FROM series WHERE name = ?", {series}).value_or("0"));
}

}  // namespace backend
