// A prepared SQLite statement that finalizes itself, with the binding and reading the catalogue
// uses. Values only ever reach SQL through these binds.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, const char* sql) {
    m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr);
  }
  ~SqliteStatement() { sqlite3_finalize(m_stmt); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  bool Prepared() const { return m_rc == SQLITE_OK && m_stmt; }
  SqliteStatement& Bind(int index, int64_t value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
  }
  SqliteStatement& Bind(int index, double value) {
    sqlite3_bind_double(m_stmt, index, value);
    return *this;
  }
  SqliteStatement& Bind(int index, const std::string& text) {
    sqlite3_bind_text(m_stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // Paths are bytes: a name that is not UTF-8 is kept as it is.
  SqliteStatement& BindBlob(int index, const std::string& bytes) {
    sqlite3_bind_blob(m_stmt, index, bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  // Ready to run again, with new values bound.
  void Reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
  }
  // SQLITE_ROW, SQLITE_DONE or the error.
  int Step() {
    if (!Prepared())
      return m_rc == SQLITE_OK ? SQLITE_ERROR : m_rc;
    return sqlite3_step(m_stmt);
  }
  int64_t Int(int column) const { return sqlite3_column_int64(m_stmt, column); }
  double Real(int column) const { return sqlite3_column_double(m_stmt, column); }
  std::string Text(int column) const {
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int size = sqlite3_column_bytes(m_stmt, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size))
                : std::string();
  }

 private:
  sqlite3_stmt* m_stmt = nullptr;
  int m_rc = SQLITE_OK;
};
