#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace backend {

// What the servers keep (accounts, sessions, codes, posts, comments,
// favourites, arrangements, orders, the payment ledger, deposits), in one
// SQLite database: `state.sqlite` in the state folder (write-ahead log,
// synchronous commits), or in memory for a server that keeps nothing past
// its life (tests). Every change a request makes is one transaction, so a
// request either happened whole or not at all, also when the program is
// killed while it writes.
//
// The tables carry a schema version (SQLite's user_version); opening an
// older database applies the missing steps in order, each in a transaction
// of its own, and keeps every row.
//
// One connection serves every thread: a Transaction holds the store's lock
// from its start to its end, so requests never interleave their changes.
class StateStore {
public:
    // Bytes kept as they are (a BLOB), such as an uploaded picture.
    struct Bytes {
        std::string data;
    };
    using Value = std::variant<std::nullptr_t, std::int64_t, std::string, Bytes>;
    struct Row {
        std::vector<std::optional<std::string>> columns;
        std::string text(std::size_t column) const;
        std::int64_t integer(std::size_t column) const;
    };

    // The store of `folder` (made, mode 0700, when missing); nothing, with
    // the reason in `error`, when it cannot be opened or migrated.
    static std::shared_ptr<StateStore> open(const std::filesystem::path& folder, std::string* error = nullptr);
    // A fresh store that lives in memory only.
    static std::shared_ptr<StateStore> inMemory();
    // The database file's name in the state folder.
    static constexpr const char* kFileName = "state.sqlite";
    // The schema version this program writes.
    static int currentSchemaVersion();

    ~StateStore();
    StateStore(const StateStore&) = delete;
    StateStore& operator=(const StateStore&) = delete;

    // One request's changes: begun at construction (the store's lock taken,
    // BEGIN IMMEDIATE), kept by commit(), rolled back when it ends without
    // one (a refused request, an exception). Statements throw
    // std::runtime_error on an SQLite error. After commit() the store is
    // free again and the transaction takes no further statements.
    class Transaction {
    public:
        explicit Transaction(StateStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        void execute(const std::string& sql, const std::vector<Value>& values = {});
        std::vector<Row> query(const std::string& sql, const std::vector<Value>& values = {});
        // The first row's first column; nothing when there is no row.
        std::optional<std::string> scalar(const std::string& sql, const std::vector<Value>& values = {});
        // Rows changed by the last statement.
        std::int64_t changes() const;
        void commit();

        // The kept documents: one JSON text per kind and key, listed in the
        // order they were first put.
        void put(const std::string& kind, const std::string& key, const std::string& body);
        std::optional<std::string> get(const std::string& kind, const std::string& key);
        std::vector<std::pair<std::string, std::string>> all(const std::string& kind);
        // The documents of a kind whose top-level text member `member` is
        // `value` (an owner's orders), in the order they were first put.
        std::vector<std::pair<std::string, std::string>> allWith(const std::string& kind, const std::string& member,
                                                                 const std::string& value);
        void remove(const std::string& kind, const std::string& key);
        // The next number of a named series, starting at `first`.
        std::int64_t next(const std::string& series, std::int64_t first);

    private:
        StateStore& store_;
        std::unique_lock<std::mutex> lock_;
        bool done_ = false;
    };

    // The schema version of the open database.
    int schemaVersion();

private:
    struct Database;
    explicit StateStore(std::unique_ptr<Database> database);
    std::mutex mutex_;
    std::unique_ptr<Database> database_;
};

}  // namespace backend
