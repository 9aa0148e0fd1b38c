#pragma once

#include <string>

/// `text` as an SQL string literal: enclosed in single quotes, every quote inside doubled, so
/// that no text can end the literal early.
std::string sql_quote(const std::string& text);

/// `name` as an SQL identifier: as it is when it is a plain one (letters, digits and
/// underscores, not starting with a digit), else enclosed in double quotes with every double
/// quote inside doubled. A station's table name with a minus sign ("obTempDay_-1") then still
/// names its table instead of breaking the statement.
std::string sql_identifier(const std::string& name);
