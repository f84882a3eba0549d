#pragma once
// Reading back what can still be read from a store file that was set aside as damaged.
// Works on copies beside it, so the file set aside stays exactly as it was found.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Store.hpp"

struct sqlite3_stmt;

namespace eng::internal {

using StoreRow = std::pair<std::string, StoreValue>;

// A row's kind column: an int, a float (its 32-bit pattern as an integer), or text.
constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindText = 2;

// The value of a (key, kind, value) row, or nothing when it is of no known kind.
std::optional<StoreValue> RowValue(sqlite3_stmt* row);

// Every row that can still be read from `aside` (with its -wal when there is one): the file's
// first bytes are mended in the copy when they are damaged, and the table's definition too.
// When the log and the file disagree, the copy that passes the integrity check wins.
std::vector<StoreRow> RecoverRows(const std::filesystem::path& aside);

}  // namespace eng::internal
