#pragma once

#include <string>

/// `text` as an SQL string literal: enclosed in single quotes, every quote inside doubled, so
/// that no text can end the literal early.
std::string sql_quote(const std::string& text);
