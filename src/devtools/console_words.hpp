#pragma once
// How the developer console reads its command lines: the characters its field keeps, the words of
// a line, and whole and decimal numbers read from words the forgiving way the console promises.
#include <string>
#include <string_view>
#include <vector>

namespace game {

// ASCII letters, digits, the blank, the underscore, the minus sign and the decimal point.
bool is_console_character(char32_t c);

// Split at every single blank: a leading blank or two blanks in a row give empty words.
std::vector<std::string> split_console_words(std::string_view line);

// The word's digits in order, other characters skipped, negative when a minus sign comes before the
// first digit, stopping at a decimal point; 0 without digits. Held within the range of an int, so a
// long run of digits never overflows.
int read_whole_number(std::string_view word);

// The decimal number the word begins with; 0 when it begins with none or reads as no finite number.
double read_decimal(std::string_view word);

}  // namespace game
